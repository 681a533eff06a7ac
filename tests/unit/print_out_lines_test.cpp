// The single lines of the modern print-out beyond the 41 values: the total weight, the gram atoms,
// an ingredient line's fields after its name, the molar heats and the moles of gas and condensed
// products. The lines are real ones from the published print-outs and the examples, each then
// spoilt in the ways that matter.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reading/blocks/gram_atoms_lines.hpp"
#include "reading/blocks/heat_and_moles_lines.hpp"
#include "reading/blocks/ingredient_fields.hpp"
#include "reading/blocks/total_weight_line.hpp"
#include "support/published_print_outs.hpp"

namespace tornevix {
namespace {

// Hands text to the print-out's line readers and compares the results with literal values, first
// one line at a time and at the end over whole print-outs. Most tests walk a table and stream the
// line or file name into the check, so a failure names its row. A reading carries a failure kind
// beside its values: other_line for text that is not the reader's kind, malformed when it is but
// its fields are wrong, out_of_range for a number too large for a float. The gram atoms list keeps
// state between calls, so it must be started before lines are fed to it.
TEST(TotalWeightLine, ReadsTheGrams) {
  struct Case {
    std::string_view line;
    float grams;
    line_failure failure;
  };
  // The loop deduces an initializer_list from the braces, so each row has to be spelt Case{...};
  // the rows stay alive until the loop ends.
  for (const Case& c : {
           // Once the opening words match, a missing number, a wrong unit or a word too many is
           // malformed. WEIGHTS with an S is another line, so the words must end where the label
           // ends. 1e39 is well formed but exceeds the largest float, about 3.4e38.
           Case{"THE TOTAL PROPELLANT WEIGHT IS  100,0000 GRAMS", 100.0f, line_failure::none},
           Case{"THE TOTAL PROPELLANT WEIGHT IS  100,0000 GRAMS\r", 100.0f, line_failure::none},
           Case{" THE TOTAL PROPELLANT WEIGHT IS 87.25 GRAMS  ", 87.25f, line_failure::none},
           Case{"THE TOTAL PROPELLANT WEIGHT IS  100,0000", 0.0f, line_failure::malformed},
           Case{"THE TOTAL PROPELLANT WEIGHT IS  GRAMS", 0.0f, line_failure::malformed},
           Case{"THE TOTAL PROPELLANT WEIGHT IS", 0.0f, line_failure::malformed},
           Case{"THE TOTAL PROPELLANT WEIGHT IS  100,0000 GRAMS OF", 0.0f, line_failure::malformed},
           Case{"THE TOTAL PROPELLANT WEIGHT IS  100,0000 LB", 0.0f, line_failure::malformed},
           Case{"THE TOTAL PROPELLANT WEIGHT IS  1e39 GRAMS", 0.0f, line_failure::out_of_range},
           Case{"THE PROPELLANT DENSITY IS  0,00001 LB/CU-IN OR   0,0003 GM/CC", 0.0f, line_failure::other_line},
           Case{"THE TOTAL PROPELLANT WEIGHTS  100,0000 GRAMS", 0.0f, line_failure::other_line},
           Case{"", 0.0f, line_failure::other_line},
       }) {
    const total_weight_reading got = read_total_weight_line(c.line);
    EXPECT_EQ(got.failure, c.failure) << c.line;
    // The comparison is exact: 87.25 must give the very float of the literal. The failing rows
    // also hold the reader to leaving 0 in grams, not a half-read number.
    EXPECT_EQ(got.grams, c.grams) << c.line;
  }
}

TEST(HeatAndMolesLines, ReadBothLayoutsOfTheLabelledPairs) {
  struct Case {
    std::string_view line;
    bool heats;  // which reader: the molar heats' or the moles'
    // The second number means the total for the molar heats and the condensed products for the
    // moles, hence the neutral name.
    float gas, other;
    line_failure failure;
  };
  // A failed reading must return 0 for both numbers, even if the first was readable: 4,252
  // followed by 0,0O0, with a letter O, gives 0 and 0, not 4.252 and 0.
  for (const Case& c : {
           // Blanks around the equals sign are free: the rows have it set apart, joined to the
           // label, and joined to the first number. The sign itself is required.
           Case{"SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL =    10,385    10,388 ", true, 10.385f, 10.388f,
                line_failure::none},
           Case{"SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL =     9,124     9,124 \r", true, 9.124f, 9.124f,
                line_failure::none},
           Case{" SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL=   9.6100  11.0200", true, 9.61f, 11.02f,
                line_failure::none},
           Case{"NUMBER MOLS GAS AND CONDENSED =     4,252    0,000", false, 4.252f, 0.0f, line_failure::none},
           Case{"NUMBER MOLS GAS AND CONDENSED =     2,509    0,316", false, 2.509f, 0.316f, line_failure::none},
           Case{" NUMBER MOLS GAS AND CONDENSED=   2,5110   0,3211", false, 2.511f, 0.3211f, line_failure::none},
           Case{"NUMBER MOLS GAS AND CONDENSED =2,509 0,316", false, 2.509f, 0.316f, line_failure::none},
           // No equals sign, one number, three, a word that is not a number, one beyond the range.
           Case{"SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL    10,385    10,388", true, 0, 0,
                line_failure::malformed},
           Case{"SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL =    10,385", true, 0, 0, line_failure::malformed},
           Case{"NUMBER MOLS GAS AND CONDENSED =     4,252    0,000  1", false, 0, 0, line_failure::malformed},
           Case{"NUMBER MOLS GAS AND CONDENSED =     4,252    0,0O0", false, 0, 0, line_failure::malformed},
           Case{"NUMBER MOLS GAS AND CONDENSED =     4e39    0,000", false, 0, 0, line_failure::out_of_range},
           // Each reader refuses the other's line.
           Case{"NUMBER MOLS GAS AND CONDENSED =     4,252    0,000", true, 0, 0, line_failure::other_line},
           Case{"SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL =    10,385    10,388", false, 0, 0,
                line_failure::other_line},
           Case{"", true, 0, 0, line_failure::other_line},
       }) {
    // Both readers return the same type, which lets one table serve them and lets a row send a
    // line to the wrong reader on purpose.
    const number_pair_reading got =
        c.heats ? read_molar_heats_line(c.line) : read_gas_and_condensed_moles_line(c.line);
    EXPECT_EQ(got.failure, c.failure) << c.line;
    EXPECT_EQ(got.gas, c.gas) << c.line;
    EXPECT_EQ(got.other, c.other) << c.line;
  }
}

TEST(GramAtomsLines, HeadingAndElementLines) {
  // The match is on the whole wording, not its beginning: the refused heading below shares
  // everything up to PRESENT IN. Blanks at either end and a trailing CR do not count.
  EXPECT_TRUE(is_gram_atoms_heading("NUMBER OF GRAM ATOMS OF EACH ELEMENT PRESENT IN INGREDIENTS"));
  EXPECT_TRUE(is_gram_atoms_heading(" NUMBER OF GRAM ATOMS OF EACH ELEMENT PRESENT IN INGREDIENTS  \r"));
  // The heading of another layout, whose block is not one element per line.
  EXPECT_FALSE(is_gram_atoms_heading("NUMBER OF GRAM ATOMS OF EACH ELEMENT PRESENT IN 100 GRAMS OF PROPELLANT"));

  struct Case {
    std::string_view line;
    float gram_atoms;
    std::string_view symbol;
    line_failure failure;
  };
  // These lines have no label, so the leading number is what identifies them. A spoilt number such
  // as 4,4a3072 therefore makes it another line, whereas in the labelled moles line above a spoilt
  // number is malformed. After a good number, the rest must be one symbol of one or two letters:
  // H2, CLX and H C are all malformed.
  for (const Case& c : {
           // The symbol keeps the letter case of the line: AL and SI stay in capitals, while Al
           // stays as written.
           Case{"    4,423072 H ", 4.423072f, "H", line_failure::none},
           Case{"    0,679166 CL", 0.679166f, "CL", line_failure::none},
           Case{"    0,337109 SI\r", 0.337109f, "SI", line_failure::none},
           Case{"    0.5 Al", 0.5f, "Al", line_failure::none},
           Case{"    4,423072", 0, "", line_failure::malformed},
           Case{"    4,423072 H2", 0, "", line_failure::malformed},
           Case{"    4,423072 CLX", 0, "", line_failure::malformed},
           Case{"    4,423072 H C", 0, "", line_failure::malformed},
           Case{"    4,4a3072 H", 0, "", line_failure::other_line},
           Case{"    4e39 H", 0, "", line_failure::out_of_range},
           Case{"  C   0.70452   H   3.36120", 0, "", line_failure::other_line},
           Case{" ", 0, "", line_failure::other_line},
       }) {
    const gram_atoms_line_reading got = read_gram_atoms_line(c.line);
    EXPECT_EQ(got.failure, c.failure) << c.line;
    EXPECT_EQ(got.element.gram_atoms, c.gram_atoms) << c.line;
    // On failure the symbol must be empty as well, so no row can leave a number without its
    // element or the reverse.
    EXPECT_EQ(got.element.symbol(), c.symbol) << c.line;
  }
}

TEST(GramAtomsList, PassesOverTheBlankLineAfterTheHeadingAndEndsAtTheNext) {
  gram_atoms_list list;
  start_gram_atoms_list(list);
  const std::vector<std::string_view> lines = {
      " ", "    2,689677 H ", "    1,152719 C ", "    0,642877 N ", "    3,081349 O ", "    0,642877 K "};
  // The first of the six lines is blank and must still answer more: a blank line ends the list
  // once an element has been taken, not before.
  for (std::string_view line : lines) EXPECT_EQ(feed_gram_atoms_list(list, line), list_feed::more) << line;
  EXPECT_EQ(feed_gram_atoms_list(list, " "), list_feed::ended);
  EXPECT_EQ(feed_gram_atoms_list(list, "    9,0 H "), list_feed::ended);  // it takes no more
  // Six lines less the leading blank give five elements. The count also proves that the 9,0 H fed
  // after the end was not stored. It is an ASSERT because the checks below index the list.
  ASSERT_EQ(list.elements.size(), 5u);
  EXPECT_EQ(list.elements[0].symbol(), "H");
  EXPECT_EQ(list.elements[0].gram_atoms, 2.689677f);
  EXPECT_EQ(list.elements[4].symbol(), "K");

  // Started again, it is empty; a line that is neither blank nor an element's fails it.
  start_gram_atoms_list(list);
  // Starting again must clear the elements of the previous block, or two blocks read with one list
  // object would run together.
  EXPECT_TRUE(list.elements.empty());
  EXPECT_EQ(feed_gram_atoms_list(list, "    4,423072 H "), list_feed::more);
  EXPECT_EQ(feed_gram_atoms_list(
                list, "****************************CHAMBER RESULTS FOLLOW   *****************************"),
            list_feed::failed);
  // The list passes on the line reader's own reason, so a caller can tell a foreign line from a
  // spoilt element line.
  EXPECT_EQ(list.failure, line_failure::other_line);
  // Failure is sticky: a blank line would end a healthy list that has an element, but here it must
  // not turn failed into ended. Another start is what clears it, as the next lines show.
  EXPECT_EQ(feed_gram_atoms_list(list, " "), list_feed::failed);
  start_gram_atoms_list(list);
  EXPECT_EQ(feed_gram_atoms_list(list, "    4,423072 H2"), list_feed::failed);
  EXPECT_EQ(list.failure, line_failure::malformed);
}

TEST(IngredientFields, ReadTheFieldsAfterTheNameInEveryLayout) {
  struct Case {
    std::string_view line;
    float weight, heat, density;
    // The composition is kept as text, trimmed at both ends but with its inner blanks untouched,
    // so the expected strings repeat the line's spacing exactly.
    std::string_view composition;
  };
  // Names contain blanks, as in POLYBUTADIENE/ACRYLONITRILE CO, so splitting at blanks cannot tell
  // where a name ends; the columns do. That name fills columns 9 to 38 and its weight starts in
  // column 43, while the generated layout starts the weight in 41. A reader that skipped a column
  // more would lose the 6 of 68.00000.
  for (const Case& c : {
           // The published print-outs.
           Case{"      0 POTASSIUM NITRATE                 65,000   -1167  0,00001   1 N    3 O    1 K  ", 65.0f,
                -1167.0f, 0.00001f, "1 N    3 O    1 K"},
           Case{"      0 POLYBUTADIENE/ACRYLONITRILE CO    16,400     314  0,00001 653 C  854 H   19 O   72 N  ",
                16.4f, 314.0f, 0.00001f, "653 C  854 H   19 O   72 N"},
           Case{"      0 AMMONIUM PERCHLORATE              79,800    -601  0,00001   1 CL   4 H    1 N    4 O  ",
                79.8f, -601.0f, 0.00001f, "1 CL   4 H    1 N    4 O"},
           Case{"      0 CARBON BLACK                       0,200       0  0,00001   1 C  \r", 0.2f, 0.0f,
                0.00001f, "1 C"},
           Case{"      0 ALUMINUM (PURE CRYSTALINE)        15,000       0  0,00001   1 AL ", 15.0f, 0.0f,
                0.00001f, "1 AL"},
           // The examples' layout, with points and with commas.
           Case{"    139 AMMONIUM PERCHLORATE             66.000   -602.0  0.07040  1CL 4H 1N 4O", 66.0f, -602.0f,
                0.0704f, "1CL 4H 1N 4O"},
           Case{"    704 POTASSIUM NITRATE                65,000  -1169,0  0,07629  1K 1N 3O", 65.0f, -1169.0f,
                0.07629f, "1K 1N 3O"},
           // The generated fixtures' layout: the weight begins in column 41 itself.
           Case{"      0 AMMONIUM PERCHLORATE            68.00000  -602.00  1.9500   1.000N  4.000H  1.000CL "
                "4.000O",
                68.0f, -602.0f, 1.95f, "1.000N  4.000H  1.000CL 4.000O"},
           // No composition.
           Case{"      0 NOTHING                            1,000       0  0,00001", 1.0f, 0.0f, 0.00001f, ""},
       }) {
    const ingredient_fields_reading got = read_ingredient_fields(c.line);
    // An ASSERT leaves the whole test at the first row that fails to read, so the rows after it
    // are not tried.
    ASSERT_EQ(got.failure, line_failure::none) << c.line;
    EXPECT_EQ(got.weight, c.weight) << c.line;
    EXPECT_EQ(got.heat_of_formation, c.heat) << c.line;
    EXPECT_EQ(got.density, c.density) << c.line;
    EXPECT_EQ(got.composition, c.composition) << c.line;
  }
}

TEST(IngredientFields, RefuseLinesThatAreNotIngredientLinesAndSpoiltFields) {
  struct Case {
    std::string_view line;
    line_failure failure;
  };
  // The start of the line decides between the two refusals. The code must be a number ending in
  // column 7 with a blank in column 8: 0A and 00NAME break this and are other lines, as is a line
  // too short to reach the weight. Once that holds, a missing or unreadable weight, heat or
  // density is malformed.
  for (const Case& c : {
           Case{"        POLYMER", line_failure::other_line},  // a name carried on
           Case{"        POLYMER                            1,000       0  0,00001   1 C",
                line_failure::other_line},
           Case{"   Code                                   WEIGHT     D-H  DENS     COMPOSITION",
                line_failure::other_line},
           Case{"      0 SHORT", line_failure::other_line},
           Case{"     0A NAME                              1,000       0  0,00001   1 C",
                line_failure::other_line},
           Case{"      00NAME                              1,000       0  0,00001   1 C",
                line_failure::other_line},
           Case{"", line_failure::other_line},
           Case{"      0 SORBITOL                          35,000", line_failure::malformed},
           Case{"      0 SORBITOL                          35,000   -1776", line_failure::malformed},
           Case{"      0 SORBITOL                          35,000   -17x6  0,00001   6 C",
                line_failure::malformed},
           Case{"      0 SORBITOL                          35,000   -1776  DENS", line_failure::malformed},
           Case{"      0 SORBITOL                          35,000   -1776  1e39   6 C",
                line_failure::out_of_range},
       }) {
    // Just the failure kind is compared here; the values of a refused ingredient line are not
    // checked.
    EXPECT_EQ(read_ingredient_fields(c.line).failure, c.failure) << c.line;
  }
}

// Puts a CR before each LF, so "a\nb\n" grows from 4 bytes to 6. It expects text with bare LF
// ends: an existing CR LF would come out with two CRs.
std::string with_crlf(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// The published print-outs read whole, line by line: the lines of each kind are found where they
// stand, and read to the print-out's numbers.
TEST(PublishedPrintOutLines, EveryLineOfTheseKindsIsRead) {
  struct Case {
    std::string_view file;
    std::vector<std::string_view> compositions;
    std::vector<std::string_view> symbols;
    // Belongs to the first entry of symbols, which is H in all three print-outs.
    float first_gram_atoms;
    // Index 0 is the gas; index 1 is the total for the heats and the condensed products for the
    // moles.
    float chamber_heats[2], exhaust_heats[2], exhaust_moles[2];
    std::size_t chamber_products;
  };
  for (const Case& c : {
           Case{"02 KNSB.txt",
                {"1 N    3 O    1 K", "6 C   14 H    6 O"},
                {"H", "C", "N", "O", "K"},
                2.689677f,
                {10.303f, 14.721f},
                {9.465f, 13.623f},
                {2.497f, 0.321f},
                16},
           Case{"20 PBAN APCP - Starter.txt",
                {"1 CL   4 H    1 N    4 O", "653 C  854 H   19 O   72 N", "24 H   16 C    4 O", "1 C"},
                {"H", "C", "N", "O", "CL"},
                4.423072f,
                {10.385f, 10.388f},
                {9.124f, 9.124f},
                {4.241f, 0.0f},
                21},
           Case{"31 Silicone AN-APCP - SILROC.txt",
                {"4 H    2 N    3 O", "1 CL   4 H    1 N    4 O", "6 H    2 C    1 O    1 SI", "1 AL"},
                {"H", "C", "N", "O", "AL", "SI", "CL"},
                4.702323f,
                {9.184f, 12.29f},
                {8.43f, 11.646f},
                {3.695f, 0.244f},
                36},
       }) {
    for (const bool crlf : {false, true}) {  // as published (LF), and with CR LF line ends
      // The bytes are fetched anew on each pass, so the CR LF pass starts from the published text.
      // Both passes must meet the same expectations, which shows that line ends do not affect the
      // readings.
      std::string bytes = testing::published_print_out_bytes(c.file);
      ASSERT_FALSE(bytes.empty()) << c.file;
      if (crlf) bytes = with_crlf(bytes);
      const std::vector<testing::published_case> cases = testing::scan_published_print_out(bytes);
      // The size checks that stop the test come before each indexing: one case here, then the
      // ingredients and the gram atoms against their expected lists.
      ASSERT_EQ(cases.size(), 1u) << c.file;
      const testing::published_case& got = cases[0];
      EXPECT_EQ(got.total_weight_g, 100.0f) << c.file;
      ASSERT_EQ(got.ingredients.size(), c.compositions.size()) << c.file;
      for (std::size_t k = 0; k < c.compositions.size(); ++k) {
        EXPECT_EQ(got.ingredients[k].composition, c.compositions[k]) << c.file;
        EXPECT_EQ(got.ingredients[k].density, 0.00001f) << c.file;
      }
      // Ended, not more: the list was closed inside the print-out instead of being left open when
      // the text ran out.
      EXPECT_EQ(got.gram_atoms_state, list_feed::ended) << c.file;
      ASSERT_EQ(got.gram_atoms.size(), c.symbols.size()) << c.file;
      for (std::size_t k = 0; k < c.symbols.size(); ++k)
        EXPECT_EQ(got.gram_atoms[k].symbol(), c.symbols[k]) << c.file;
      EXPECT_EQ(got.gram_atoms[0].gram_atoms, c.first_gram_atoms) << c.file;
      // These readings may be absent, so their presence is checked before they are dereferenced
      // below. The chamber's moles are left out because no expectation here uses them.
      ASSERT_TRUE(got.chamber.molar_heats && got.exhaust.molar_heats && got.exhaust.moles) << c.file;
      EXPECT_EQ(got.chamber.molar_heats->gas, c.chamber_heats[0]) << c.file;
      EXPECT_EQ(got.chamber.molar_heats->other, c.chamber_heats[1]) << c.file;
      EXPECT_EQ(got.exhaust.molar_heats->gas, c.exhaust_heats[0]) << c.file;
      EXPECT_EQ(got.exhaust.molar_heats->other, c.exhaust_heats[1]) << c.file;
      EXPECT_EQ(got.exhaust.moles->gas, c.exhaust_moles[0]) << c.file;
      EXPECT_EQ(got.exhaust.moles->other, c.exhaust_moles[1]) << c.file;
      // The ingredients' weights add up to the total weight.
      double weights = 0.0;
      for (const ingredient_fields_reading& ingredient : got.ingredients) weights += ingredient.weight;
      // The weights are floats, so 79.8 is already off by a few millionths. With at most four
      // ingredients the errors stay far below 1e-4, while a misread last printed digit, 0.001,
      // would still fail.
      EXPECT_NEAR(weights, 100.0, 1e-4) << c.file;
      EXPECT_EQ(got.chamber.products.size(), c.chamber_products) << c.file;
    }
  }
}

}  // namespace
}  // namespace tornevix
