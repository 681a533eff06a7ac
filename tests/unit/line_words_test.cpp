/*
 * Pins down how one line of a print-out is taken apart into words, labels and numbers. The taking
 * calls move the front of the caller's view past what they took, so successive calls on one view
 * walk along the line and their order matters. For a word that should be a number, one function
 * judges its form alone, while another gives its value together with the kind of failure.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "reading/lines/line_words.hpp"

namespace tornevix {
namespace {

TEST(LineWords, TakesBlankSeparatedWordsAndPassesOverALineEndCr) {
  std::string_view rest = "  1,216682e+000 H2O    HCl\r";
  EXPECT_EQ(take_word(rest), "1,216682e+000");
  EXPECT_EQ(take_word(rest), "H2O");
  EXPECT_EQ(take_word(rest), "HCl");
  // The end of the line gives an empty word however often it is asked for, so a caller may loop
  // until the word is empty.
  EXPECT_EQ(take_word(rest), "");
  EXPECT_EQ(take_word(rest), "");
  std::string_view tabbed = "a\tb c";  // only the blank separates words
  EXPECT_EQ(take_word(tabbed), "a\tb");
}

TEST(LineWords, BlankLinesAndOuterBlanks) {
  for (std::string_view blank : {"", " ", "    ", "\r", "  \r"}) EXPECT_TRUE(is_blank_line(blank)) << blank;
  // At most one closing CR is passed over: of two, the first stays as text and the line is not
  // blank.
  for (std::string_view not_blank : {"\t", " x ", "\r\r"}) EXPECT_FALSE(is_blank_line(not_blank)) << not_blank;
  EXPECT_EQ(without_outer_blanks("  1 CL   4 H  \r"), "1 CL   4 H");
  EXPECT_EQ(without_carriage_return("x\r"), "x");
  EXPECT_EQ(without_carriage_return("x\r\r"), "x\r");
}

TEST(LineWords, LabelsStandAfterBlanksAndEndAtAWordBoundary) {
  std::string_view rest = "  NUMBER MOLS GAS AND CONDENSED=   3.4820";
  ASSERT_TRUE(take_label(rest, "NUMBER MOLS GAS AND CONDENSED"));
  // Blanks before a label are skipped but those after it stay in the view, as the three before
  // 3.4820 show.
  ASSERT_TRUE(take_label(rest, "="));
  EXPECT_EQ(rest, "   3.4820");
  std::string_view longer = "THE TOTAL PROPELLANT WEIGHT ISN'T";
  EXPECT_TRUE(take_label(longer, "THE TOTAL PROPELLANT WEIGHT ISN"));
  // The digit 1 right after the S continues the word, so the label is refused, whereas the
  // apostrophe above ended it.
  std::string_view joined = "THE TOTAL PROPELLANT WEIGHT IS100";
  EXPECT_FALSE(take_label(joined, "THE TOTAL PROPELLANT WEIGHT IS"));
  EXPECT_EQ(joined, "THE TOTAL PROPELLANT WEIGHT IS100");  // unmoved
  // A label ending in a sign needs no boundary: the 9 may follow the = directly.
  std::string_view equals_then_digit = "=9.61";
  EXPECT_TRUE(take_label(equals_then_digit, "="));
  std::string_view empty = "";
  EXPECT_FALSE(take_label(empty, "X"));
}

TEST(LineWords, NumberFormsOfThePrintOuts) {
  struct Case {
    std::string_view word;
    bool is_number;
  };
  // A comma or a point may mark the decimals, but only one in a word, with a digit on at least one
  // side. Eighteen digits pass and nineteen do not.
  for (const Case& c : {Case{"100,0000", true},
                        Case{"-1167", true},
                        Case{"1,216682e+000", true},
                        Case{"2,08917E-06", true},
                        Case{"1E-06", true},
                        Case{"0.07040", true},
                        Case{"+3", true},
                        Case{".5", true},
                        Case{",5", true},
                        Case{"5.", true},
                        Case{"123456789012345678", true},
                        Case{"1234567890123456789", false},  // more digits than the decoding takes
                        Case{"2.1034-3", false},             // an exponent without its letter
                        Case{"1,5,0", false},
                        Case{"1.5.0", false},
                        Case{"12a", false},
                        Case{"1e", false},
                        Case{"1e+", false},
                        Case{"1D-06", false},
                        Case{"-", false},
                        Case{",", false},
                        Case{"", false},
                        Case{"e5", false},
                        Case{"H2O", false},
                        Case{"1e-0x", false}})
    EXPECT_EQ(has_number_form(c.word), c.is_number) << c.word;
}

TEST(LineWords, NumberWordsAreDecodedAsTheToolDecodes) {
  struct Case {
    std::string_view word;
    float value;
    line_failure failure;
  };
  // The largest float is about 3.4028e38, so 3.4e38 is read and 3.5e38 is out of range. Too small
  // a number is no failure but 0, and zero digits stay 0 under any exponent.
  for (const Case& c : {
           Case{"100,0000", 100.0f, line_failure::none},
           Case{"1,216682e+000", 1.216682f, line_failure::none},
           Case{"2,08917E-06", 2.08917e-06f, line_failure::none},
           Case{"-1776", -1776.0f, line_failure::none},
           Case{"0,00001", 0.00001f, line_failure::none},
           Case{"3.4e38", 3.4e38f, line_failure::none},
           Case{"3.5e38", 0.0f, line_failure::out_of_range},
           Case{"1e400", 0.0f, line_failure::out_of_range},  // beyond the decoding's exponents
           Case{"1e99999", 0.0f, line_failure::out_of_range},
           Case{"0e400", 0.0f, line_failure::none},
           Case{"1e-400", 0.0f, line_failure::none},  // below the single range: 0
           Case{"2.1034-3", 0.0f, line_failure::malformed},
           Case{"", 0.0f, line_failure::malformed},
       }) {
    const number_word got = read_number_word(c.word);
    EXPECT_EQ(got.failure, c.failure) << c.word;
    // Compared exactly, and for failed words too: their value must be 0, which only the failure
    // tells from a 0 that was read.
    EXPECT_EQ(got.value, c.value) << c.word;
  }
}

}  // namespace
}  // namespace tornevix
