// The burn rate as --burn-rate gives it, in SI, its bands checked, and the tabs of bands and cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "table/propellant_tabs.hpp"

namespace tornevix {
namespace {

TEST(PropellantTabs, BurnRatesAreTwoOrFourNumbers) {
  const std::optional<given_burn_rate> two = read_burn_rate("8.875,0.619");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->a, 8.875);
  EXPECT_EQ(two->n, 0.619);
  EXPECT_FALSE(two->lowest_pressure);
  const std::optional<given_burn_rate> four = read_burn_rate("5.13e-5,-0.314,0,1.5");
  ASSERT_TRUE(four);
  EXPECT_EQ(four->a, 5.13e-5);
  EXPECT_EQ(four->n, -0.314);
  EXPECT_EQ(four->lowest_pressure, 0.0);
  EXPECT_EQ(four->highest_pressure, 1.5);
  for (const char* refused : {"", "8.875", "8.875,", "8.875,0.619,1", "8.875,0.619,1,2,3", "8,875,0,619,5", "a,b",
                              "8.875,0.619,2,1", "8.875,0.619,1,1", "8.875,0.619,-1,2", "inf,0.5", "1,nan",
                              " 8.875,0.619", "8.875 ,0.619", "+8.875,0.619"})
    EXPECT_FALSE(read_burn_rate(refused)) << refused;
}

// a (m/s at Pa^n) = A x metres per unit x (pascals per unit)^-n; the bounds in Pa.
TEST(PropellantTabs, BandsInSiUnits) {
  const given_burn_rate nakka{10.708, 0.625, 0.807, 1.503};
  const burn_rate_band mm = in_si_units(nakka, burn_rate_unit::mm_mpa);
  EXPECT_NEAR(mm.a / (10.708e-3 * 1.7782794100389228e-4), 1.0, 1e-15);  // 1e6^-0.625
  EXPECT_EQ(mm.n, 0.625);
  EXPECT_EQ(mm.lowest_pa, 0.807 * 1e6);
  EXPECT_EQ(mm.highest_pa, 1.503 * 1e6);
  const burn_rate_band psi = in_si_units({0.0665, 0.319, std::nullopt, std::nullopt}, burn_rate_unit::in_psi);
  EXPECT_NEAR(psi.a / (0.0665 * 0.0254 * 0.059636540809257114), 1.0, 1e-15);  // 6894.757^-0.319
  EXPECT_EQ(psi.lowest_pa, 0.0);
  EXPECT_EQ(psi.highest_pa, 7e7);
  const burn_rate_band si = in_si_units({5.13e-5, 0.22, 1e5, 2e6}, burn_rate_unit::si);
  EXPECT_EQ(si.a, 5.13e-5);
  EXPECT_EQ(si.lowest_pa, 1e5);
  EXPECT_EQ(si.highest_pa, 2e6);
}

TEST(PropellantTabs, BandsMustMeetEndToStart) {
  const auto band = [](double low, double high, std::size_t given) {
    return burn_rate_band{1e-5, 0.5, low, high, given};
  };
  std::vector<burn_rate_band> met = {band(2, 5, 0), band(0, 2, 1), band(5, 7, 2)};
  EXPECT_EQ(sort_and_check_bands(met).failure, band_failure::none);
  EXPECT_EQ(met[0].given, 1u);
  EXPECT_EQ(met[2].given, 2u);
  std::vector<burn_rate_band> overlap = {band(0, 3, 0), band(2, 5, 1)};
  const band_check overlapping = sort_and_check_bands(overlap);
  EXPECT_EQ(overlapping.failure, band_failure::overlap);
  EXPECT_EQ(overlapping.first, 0u);
  EXPECT_EQ(overlapping.second, 1u);
  std::vector<burn_rate_band> gap = {band(3, 5, 0), band(0, 2, 1)};
  const band_check gapped = sort_and_check_bands(gap);
  EXPECT_EQ(gapped.failure, band_failure::gap);
  EXPECT_EQ(gapped.first, 1u);
  EXPECT_EQ(gapped.second, 0u);
}

double as_is(double pa) { return pa; }

// Bands 0 to 10 and 10 to 20 Pa, cases at 4, 8 and 16 Pa: the cases meet at 6 and 12, so the
// pieces are 0-6 (the first case), 6-10 and 10-12 (the second, in each band), 12-20 (the third).
TEST(PropellantTabs, ATabForEachPieceOfOneBandAndOneCase) {
  const std::vector<burn_rate_band> bands = {{1e-5, 0.5, 0, 10, 0}, {2e-5, 0.3, 10, 20, 1}};
  const std::vector<tab_case> cases = {{4, 1.1, 1500, 39}, {8, 1.2, 1600, 38}, {16, 1.3, 1700, 37}};
  const std::vector<propellant_tab> tabs = propellant_tabs(bands, cases, as_is);
  struct expected {
    double low, high, a, k;
    std::size_t case_index;
  };
  const std::vector<expected> wanted = {
      {0, 6, 1e-5, 1.1, 0}, {6, 10, 1e-5, 1.2, 1}, {10, 12, 2e-5, 1.2, 1}, {12, 20, 2e-5, 1.3, 2}};
  ASSERT_EQ(tabs.size(), wanted.size());
  for (std::size_t t = 0; t < tabs.size(); ++t) {
    EXPECT_EQ(tabs[t].lowest_pa, wanted[t].low) << t;
    EXPECT_EQ(tabs[t].highest_pa, wanted[t].high) << t;
    EXPECT_EQ(tabs[t].a, wanted[t].a) << t;
    EXPECT_EQ(tabs[t].k, wanted[t].k) << t;
    EXPECT_EQ(tabs[t].case_index, wanted[t].case_index) << t;
  }
  // A case boundary on a band's edge makes no piece of no width; cases beyond the bands give the
  // pieces next to them.
  const std::vector<tab_case> on_edge = {{5, 1.1, 1500, 39}, {15, 1.2, 1600, 38}, {90, 1.3, 1700, 37}};
  const std::vector<propellant_tab> edged = propellant_tabs(bands, on_edge, as_is);
  ASSERT_EQ(edged.size(), 2u);
  EXPECT_EQ(edged[0].case_index, 0u);
  EXPECT_EQ(edged[1].case_index, 1u);
  EXPECT_EQ(edged[1].highest_pa, 20.0);
  // One case: one tab for each band.
  EXPECT_EQ(propellant_tabs(bands, {{50, 1.1, 1500, 39}}, as_is).size(), 2u);
}

}  // namespace
}  // namespace tornevix
