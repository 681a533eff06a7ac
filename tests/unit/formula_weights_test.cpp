/*
 * Checks how a chemical formula is read into a molar weight, and how one element's weight is
 * looked up. Two tests run lists of formulas through formula_weight: one expects a weight and no
 * failure, the other a kind of failure and a weight of zero. The third asks the element lookup
 * directly, where an unknown symbol gives an empty optional instead of a failure kind.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "table/formula_weights.hpp"

namespace tornevix {
namespace {

// Worked out by hand from the table's weights (H 1.0080, C 12.011, N 14.007, O 15.999, Al 26.982,
// Si 28.085, Cl 35.45, K 39.098).
TEST(FormulaWeight, SumsTheStandardAtomicWeightsOfTheSymbols) {
  struct Case {
    std::string_view formula;
    double grams_per_mole;
  };
  for (const Case& c : {
           // A single trailing * or & adds nothing to the weight: K2CO3 is 2 * 39.098 + 12.011 + 3
           // * 15.999 = 138.204 with either mark or with none.
           Case{"H2O", 18.015},     Case{"Al2O3", 101.961},      Case{"K2CO3", 138.204},
           Case{"K2CO3*", 138.204}, Case{"K2CO3&", 138.204},     Case{"Al2O3&", 101.961},
           Case{"HCl", 36.458},     Case{"COCl", 63.46},         Case{"CNHO", 43.025},
           Case{"Cl2", 70.9},       Case{"SiO2*", 60.083},       Case{"NH4Cl&", 53.489},
           Case{"SiC4H12", 88.225}, Case{"Al2SiO5&", 162.044},   Case{"NH4O4Cl&", 117.485},
           Case{"K2H2O2", 112.21},  Case{"Al6Si2O13*", 426.049}, Case{"C", 12.011},
           Case{"Al*", 26.982},     Case{"Co", 58.933},          Case{"CO", 28.01},  // letter case matters
       }) {
    const formula_weight_reading got = formula_weight(c.formula);
    EXPECT_EQ(got.failure, formula_failure::none) << c.formula;
    EXPECT_NEAR(got.grams_per_mole, c.grams_per_mole, 1e-9) << c.formula;
  }
}

TEST(FormulaWeight, FailsOnWhatIsNoFormulaOfKnownElements) {
  struct Case {
    std::string_view formula;
    formula_failure failure;
  };
  for (const Case& c : {
           // A count must lie between 1 and 9999, so H0, O00 and C10000 fail. A mark may stand
           // only once and at the very end, which rules out H2O** and H2*O.
           Case{"", formula_failure::malformed},
           Case{"*", formula_failure::malformed},
           Case{"&", formula_failure::malformed},
           Case{"H2o", formula_failure::malformed},
           Case{"h2O", formula_failure::malformed},
           Case{"2H", formula_failure::malformed},
           Case{"H0", formula_failure::malformed},
           Case{"O00", formula_failure::malformed},
           Case{"H2O+", formula_failure::malformed},
           Case{"(CH2)2", formula_failure::malformed},
           Case{"H2O**", formula_failure::malformed},
           Case{"H2*O", formula_failure::malformed},
           Case{"C10000", formula_failure::malformed},
           Case{"H 2O", formula_failure::malformed},
           Case{"HCL", formula_failure::unknown_element},  // capitals only: L is no element
           Case{"AL2O3*", formula_failure::unknown_element},
           Case{"Xx2", formula_failure::unknown_element},
           Case{"E", formula_failure::unknown_element},
       }) {
    const formula_weight_reading got = formula_weight(c.formula);
    EXPECT_EQ(got.failure, c.failure) << c.formula;
    // HCL begins with two known elements, yet the weight must be exactly zero: a partial sum may
    // not come back with a failure.
    EXPECT_EQ(got.grams_per_mole, 0.0) << c.formula;
  }
  EXPECT_EQ(formula_weight("C9999").failure, formula_failure::none);
  // The sum is near 120098, so the tolerance is wider than the 1e-9 used for the small formulas.
  EXPECT_NEAR(formula_weight("C9999").grams_per_mole, 9999 * 12.011, 1e-6);
}

TEST(StandardAtomicWeight, TakesSymbolsInTheirOwnLetterCase) {
  EXPECT_EQ(standard_atomic_weight("Cl"), 35.45);
  EXPECT_EQ(standard_atomic_weight("Pb"), 207.2);
  EXPECT_EQ(standard_atomic_weight("Bi"), 208.98);
  EXPECT_EQ(standard_atomic_weight("CL"), std::nullopt);
  EXPECT_EQ(standard_atomic_weight("cl"), std::nullopt);
  EXPECT_EQ(standard_atomic_weight(""), std::nullopt);
}

}  // namespace
}  // namespace tornevix
