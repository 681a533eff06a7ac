// The product lists of the modern print-out, line by line and as whole lists: real lines of the
// published print-outs and the examples with every quirk (both number forms, both decimal marks,
// the condensed marks, a name of 8 characters, the last line's repeats), and spoilt ones.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reading/blocks/product_list_lines.hpp"
#include "support/published_print_outs.hpp"

namespace tornevix {
namespace {

struct expected_entry {
  float moles;
  std::string_view name;
  bool condensed;
};

void expect_entries(const std::vector<product_entry>& got, const std::vector<expected_entry>& expected,
                    std::string_view where) {
  ASSERT_EQ(got.size(), expected.size()) << where;
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].moles, expected[k].moles) << where << " entry " << k;
    EXPECT_EQ(got[k].name(), expected[k].name) << where << " entry " << k;
    EXPECT_EQ(got[k].condensed(), expected[k].condensed) << where << " entry " << k;
  }
}

TEST(ProductLine, RealLinesOfEveryForm) {
  struct Case {
    std::string_view line;
    std::vector<expected_entry> entries;
  };
  const std::vector<Case> cases = {
      // A full line: e-001 numbers, decimal commas.
      {" 9,275804e-001 H2O        4,784085e-001 CO         4,112148e-001 H2         3,586506e-001 CO2       ",
       {{0.9275804f, "H2O", false},
        {0.4784085f, "CO", false},
        {0.4112148f, "H2", false},
        {0.3586506f, "CO2", false}}},
      // A solid ('*') and a liquid ('&').
      {" 3,213151e-001 N2         3,155600e-001 K2CO3*     1,118525e-002 KHO        4,185029e-004 K         ",
       {{0.3213151f, "N2", false},
        {0.31556f, "K2CO3*", true},
        {0.01118525f, "KHO", false},
        {4.185029e-4f, "K", false}}},
      {" 7,669131e-001 H2O        5,774230e-001 H2         5,190446e-001 CO2        3,214069e-001 K2CO3&    ",
       {{0.7669131f, "H2O", false},
        {0.577423f, "H2", false},
        {0.5190446f, "CO2", false},
        {0.3214069f, "K2CO3&", true}}},
      // e+000, and names in their own letter case.
      {" 1,216682e+000 H2O        1,005131e+000 CO         6,717631e-001 HCl        6,513678e-001 H2        ",
       {{1.216682f, "H2O", false},
        {1.005131f, "CO", false},
        {0.6717631f, "HCl", false},
        {0.6513678f, "H2", false}}},
      // A name of 8 characters, cut by the print-out (Al6Si2O13*, whose mark is lost with it).
      {" 1,701192e-001 HCl        1,517633e-001 SiO2&      9,265330e-002 Al6Si2O1   3,197869e-002 CO2       ",
       {{0.1701192f, "HCl", false},
        {0.1517633f, "SiO2&", true},
        {0.0926533f, "Al6Si2O1", false},
        {0.03197869f, "CO2", false}}},
      {" 1,000000e-006 Al2SiO5&   1,000000e-006 Al2SiO5&   1,000000e-006 SiC&       1,000000e-006 SiO2&     ",
       {{1e-6f, "Al2SiO5&", true}, {1e-6f, "Al2SiO5&", true}, {1e-6f, "SiC&", true}, {1e-6f, "SiO2&", true}}},
      // Last lines in the other number form (E-05), one entry and repeats (the line keeps them all).
      {"  3,83461E-05 KHO       ", {{3.83461e-5f, "KHO", false}}},
      {"  2,08917E-06 CNHO        2,08917E-06 CNHO      ",
       {{2.08917e-6f, "CNHO", false}, {2.08917e-6f, "CNHO", false}}},
      {"        1E-06 Al2O3&            1E-06 Al2O3&            1E-06 Al2O3&    ",
       {{1e-6f, "Al2O3&", true}, {1e-6f, "Al2O3&", true}, {1e-6f, "Al2O3&", true}}},
      // The examples' layout: decimal points, 12 columns an entry, a CR left at the end.
      {" 0.83521 CO          0.02311 CO2         1.01234 H2          0.51120 H2O\r",
       {{0.83521f, "CO", false}, {0.02311f, "CO2", false}, {1.01234f, "H2", false}, {0.5112f, "H2O", false}}},
      {" 0,41220 CO          0,52814 CO2", {{0.4122f, "CO", false}, {0.52814f, "CO2", false}}},
  };
  for (const Case& c : cases) {
    const product_line_reading got = read_product_line(c.line);
    ASSERT_EQ(got.failure, line_failure::none) << c.line;
    expect_entries(std::vector<product_entry>(got.entries.begin(), got.entries.begin() + got.count), c.entries,
                   c.line);
  }
  const product_line_reading cut = read_product_line(cases[4].line);
  EXPECT_TRUE(cut.entries[2].may_be_cut());
  EXPECT_FALSE(cut.entries[1].may_be_cut());
}

TEST(ProductLine, RefusesOtherLinesAndSpoiltOnes) {
  struct Case {
    std::string_view line;
    line_failure failure;
  };
  for (const Case& c : {
           Case{"", line_failure::other_line},
           Case{"   ", line_failure::other_line},
           Case{"THE MOLECULAR WEIGHT OF THE MIXTURE IS    35,402", line_failure::other_line},
           Case{"NUMBER MOLS GAS AND CONDENSED =     2,509    0,316", line_failure::other_line},
           Case{"H2O 1,0e-001", line_failure::other_line},
           Case{" 1,0e-001", line_failure::malformed},  // a number without its name
           Case{" 1,0e-001 H2O        2,0e-001", line_failure::malformed},
           Case{" 1,0e-001 H2O        2,0e-001 3,0e-001", line_failure::malformed},  // a number for a name
           Case{" 1,0e-001 Al6Si2O13*", line_failure::malformed},                    // longer than the name field
           Case{" 1,0e-001 *", line_failure::malformed},
           Case{" 1,0e-001 H2O  2,0e-001 CO  3,0e-001 H2  4,0e-001 N2  5,0e-001 O2", line_failure::malformed},
           Case{" 1,0e-001 H2O  2,0e-001 CO  3,0e-0x1 H2", line_failure::malformed},
           Case{"  0.27233 N2         0.33356 AL2O3*     0.05612 HCL        2.1034-3 CL",
                line_failure::malformed},
           Case{" 1,0e+039 H2O", line_failure::out_of_range},
       }) {
    const product_line_reading got = read_product_line(c.line);
    EXPECT_EQ(got.failure, c.failure) << c.line;
    EXPECT_EQ(got.count, 0u) << c.line;
  }
}

list_feed feed_all(product_list& list, const std::vector<std::string_view>& lines) {
  list_feed state = list_feed::more;
  for (std::string_view line : lines) state = feed_product_list(list, line);
  return state;
}

TEST(ProductList, TheLastLinesRepeatsAreOneProduct) {
  product_list list;
  start_product_list(list);
  EXPECT_EQ(
      feed_all(
          list,
          {"",
           " 4,801533e-003 HO         2,946227e-004 NO         4,868463e-005 NH3        4,710848e-005 O         ",
           "  2,08917E-06 CNHO        2,08917E-06 CNHO      ", ""}),
      list_feed::ended);
  expect_entries(list.products,
                 {{4.801533e-3f, "HO", false},
                  {2.946227e-4f, "NO", false},
                  {4.868463e-5f, "NH3", false},
                  {4.710848e-5f, "O", false},
                  {2.08917e-6f, "CNHO", false}},
                 "two on the last line");

  start_product_list(list);
  EXPECT_EQ(
      feed_all(
          list,
          {" 1,000000e-006 Al2SiO5&   1,000000e-006 Al2SiO5&   1,000000e-006 SiC&       1,000000e-006 SiO2&     ",
           "        1E-06 Al2O3&            1E-06 Al2O3&            1E-06 Al2O3&    ", " "}),
      list_feed::ended);
  // The full line's equal neighbours are two species; the last line's three are one.
  expect_entries(list.products,
                 {{1e-6f, "Al2SiO5&", true},
                  {1e-6f, "Al2SiO5&", true},
                  {1e-6f, "SiC&", true},
                  {1e-6f, "SiO2&", true},
                  {1e-6f, "Al2O3&", true}},
                 "three on the last line");
}

TEST(ProductList, KeepsWhatIsNoRepeat) {
  struct Case {
    std::string_view last_line;
    std::vector<expected_entry> entries;
  };
  for (const Case& c : {
           // A full last line keeps equal neighbours.
           Case{" 1,0e-006 NHO2     1,0e-006 NHO2     1,0e-006 CN2      1,0e-006 CN2",
                {{1e-6f, "NHO2", false}, {1e-6f, "NHO2", false}, {1e-6f, "CN2", false}, {1e-6f, "CN2", false}}},
           // Equal names with other numbers, and equal entries that are not neighbours.
           Case{"  2,08917E-06 CNHO        2,08918E-06 CNHO",
                {{2.08917e-6f, "CNHO", false}, {2.08918e-6f, "CNHO", false}}},
           Case{"  1E-06 A   2E-06 B   1E-06 A", {{1e-6f, "A", false}, {2e-6f, "B", false}, {1e-6f, "A", false}}},
           // Equal numbers, other names.
           Case{"  1E-06 Al&   1E-06 Al*", {{1e-6f, "Al&", true}, {1e-6f, "Al*", true}}},
       }) {
    product_list list;
    start_product_list(list);
    EXPECT_EQ(feed_all(list, {c.last_line, ""}), list_feed::ended) << c.last_line;
    expect_entries(list.products, c.entries, c.last_line);
  }
}

TEST(ProductList, BlankLinesBeforeTheFirstAndLinesAfterTheEnd) {
  product_list list;
  start_product_list(list);
  EXPECT_EQ(feed_product_list(list, ""), list_feed::more);
  EXPECT_EQ(feed_product_list(list, " "), list_feed::more);
  EXPECT_EQ(feed_product_list(list, "  3,83461E-05 KHO       "), list_feed::more);
  EXPECT_EQ(feed_product_list(list, "\r"), list_feed::ended);
  EXPECT_EQ(feed_product_list(list, " 1,0e-001 H2O"), list_feed::ended);  // it takes no more
  expect_entries(list.products, {{3.83461e-5f, "KHO", false}}, "one product");

  // A line that is neither blank nor products fails the list, and it stays failed.
  start_product_list(list);
  EXPECT_EQ(feed_product_list(list, " 1,0e-001 H2O"), list_feed::more);
  EXPECT_EQ(feed_product_list(list, "THE MOLECULAR WEIGHT OF THE MIXTURE IS    35,402"), list_feed::failed);
  EXPECT_EQ(list.failure, line_failure::other_line);
  EXPECT_EQ(feed_product_list(list, ""), list_feed::failed);
  start_product_list(list);
  EXPECT_EQ(feed_product_list(list, " 1,0e-001 Al6Si2O13*"), list_feed::failed);
  EXPECT_EQ(list.failure, line_failure::malformed);
  end_product_list(list);
  EXPECT_EQ(list.state, list_feed::failed);
}

TEST(ProductList, EndedByTheCallerDropsTheRepeatsToo) {
  product_list list;
  start_product_list(list);
  end_product_list(list);  // no products yet: nothing ends
  EXPECT_EQ(list.state, list_feed::more);
  EXPECT_EQ(feed_product_list(list, "  2,08917E-06 CNHO        2,08917E-06 CNHO      "), list_feed::more);
  end_product_list(list);
  EXPECT_EQ(list.state, list_feed::ended);
  expect_entries(list.products, {{2.08917e-6f, "CNHO", false}}, "ended by the caller");
  end_product_list(list);
  EXPECT_EQ(list.products.size(), 1u);
}

// The published print-outs' lists, read whole: their lengths, and their moles against the moles
// of gas and of condensed products that the print-out states above each list.
TEST(ProductList, ThePublishedListsAgreeWithTheirMolesLines) {
  struct Case {
    std::string_view file;
    std::size_t chamber_products, exhaust_products;
    std::string_view chamber_last, exhaust_last;
  };
  for (const Case& c :
       {Case{"02 KNSB.txt", 16, 9, "KH", "KHO"}, Case{"20 PBAN APCP - Starter.txt", 21, 8, "CNHO", "CH4"},
        Case{"31 Silicone AN-APCP - SILROC.txt", 36, 149, "AlH", "Al2O3&"}}) {
    const std::string bytes = testing::published_print_out_bytes(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    const std::vector<testing::published_case> cases = testing::scan_published_print_out(bytes);
    ASSERT_EQ(cases.size(), 1u) << c.file;
    for (const testing::published_section* section : {&cases[0].chamber, &cases[0].exhaust}) {
      const bool chamber = section == &cases[0].chamber;
      const std::string where = std::string(c.file) + (chamber ? " chamber" : " exhaust");
      ASSERT_EQ(section->products_state, list_feed::ended) << where;
      ASSERT_EQ(section->products.size(), chamber ? c.chamber_products : c.exhaust_products) << where;
      EXPECT_EQ(section->products.back().name(), chamber ? c.chamber_last : c.exhaust_last) << where;
      ASSERT_TRUE(section->moles.has_value()) << where;
      // The moles of gas and of condensed products, as the moles line writes them to 3 decimals.
      // The one cut name of these lists (Al6Si2O1, from Al6Si2O13*) lost its condensed mark with
      // its last characters: the moles line counts it as condensed.
      double gas = 0.0, condensed = 0.0;
      for (const product_entry& product : section->products)
        (product.condensed() || product.may_be_cut() ? condensed : gas) += product.moles;
      EXPECT_NEAR(gas, section->moles->gas, 0.0006) << where;
      EXPECT_NEAR(condensed, section->moles->other, 0.0006) << where;
    }
  }
}

}  // namespace
}  // namespace tornevix
