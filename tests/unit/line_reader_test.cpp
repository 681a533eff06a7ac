#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/line_reader.hpp"

namespace tornevix {
namespace {

using namespace std::string_literals;

// A print-out's bytes, the lines they give, and after each line whether the data are at their
// end ('E') or not ('-').
struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;
  std::string at_end_after;
};

const std::vector<LineCase> classic_line_cases = {
    {"abc\r\ndef\r\n", {"abc", "def"}, "-E"},
    {"abc\r\n\n\ndef\r\n", {"abc", "def"}, "-E"},  // extra LF bytes vanish
    {"abc\rdef", {"abc", "def"}, "-E"},            // lone CR, no final line end
    {"\r\n\r\n", {"", ""}, "-E"},
    {"abc\ndef\r\n", {"abc\ndef"}, "E"},          // LF alone is text
    {"abc\n\r\ndef\r\n", {"abc\n\r\ndef"}, "E"},  // CR right after a text LF too
    {"abc\r\n\x1Axyz\r\n", {"abc"}, "E"},         // nothing after the mark
    {"abc\x1A", {"abc"}, "E"},
    {"a\r\r\nb", {"a", "", "b"}, "--E"},
    {"\n\r", {"\n\r"}, "E"},
    {"\r", {""}, "E"},
    {"x\r\n\n\n", {"x"}, "E"},                      // dropped LFs up to the end
    {"\0\t\x80\xFF\r\n"s, {"\0\t\x80\xFF"s}, "E"},  // every other byte passes
    {std::string(254, 'x') + "\r\nnext\r\n", {std::string(254, 'x'), "next"}, "-E"},
    {std::string(255, 'x') + "\r\nnext\r\n", {std::string(255, 'x'), "", "next"}, "--E"},
    {std::string(300, 'y'), {std::string(255, 'y'), std::string(45, 'y')}, "-E"},
};

// Today's print-outs: CR LF, a lone CR and a lone LF each end a line; the mark and the cap stay.
const std::vector<LineCase> modern_line_cases = {
    {"abc\r\ndef\r\n", {"abc", "def"}, "-E"},
    {"abc\ndef\n", {"abc", "def"}, "-E"},         // LF alone ends a line
    {"abc\r\n\ndef", {"abc", "", "def"}, "--E"},  // CR LF LF: an empty line
    {"abc\rdef\r", {"abc", "def"}, "-E"},
    {"a\n\rb", {"a", "", "b"}, "--E"},  // LF, then a lone CR
    {"a\r\r\nb", {"a", "", "b"}, "--E"},
    {"\n\n", {"", ""}, "-E"},
    {"abc\n\x1Axyz\n", {"abc"}, "E"},
    {std::string(255, 'x') + "\nnext\n", {std::string(255, 'x'), "", "next"}, "--E"},
    {std::string(300, 'y') + "\n", {std::string(255, 'y'), std::string(45, 'y')}, "-E"},
};

// Every case read from blocks of several sizes, so that block edges fall everywhere; the end of
// the data is met again and again, never consumed.
void expect_lines(const LineCase& c, line_rules rules, std::size_t chunk) {
  SCOPED_TRACE(::testing::Message() << "case " << ::testing::PrintToString(c.bytes) << " chunk " << chunk);
  line_reader lines(c.bytes, rules, chunk);
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    const std::optional<std::string_view> line = lines.next();
    ASSERT_TRUE(line.has_value()) << "line " << i;
    EXPECT_EQ(std::string(*line), c.lines[i]) << "line " << i;
    EXPECT_EQ(lines.at_end(), c.at_end_after[i] == 'E') << "after line " << i;
  }
  EXPECT_FALSE(lines.next().has_value());
  EXPECT_EQ(lines.stop(), line_stop::end_of_data);
  EXPECT_EQ(lines.at_end(), true);
  EXPECT_FALSE(lines.next().has_value());
}

TEST(LineReader, SplitsLinesByTheClassicRules) {
  for (const LineCase& c : classic_line_cases)
    for (std::size_t chunk : {1u, 2u, 3u, 128u, 65536u}) expect_lines(c, line_rules::classic, chunk);
}

TEST(LineReader, TodaysRulesEndALineAtEveryLineEndForm) {
  for (const LineCase& c : modern_line_cases)
    for (std::size_t chunk : {1u, 2u, 3u, 65536u}) expect_lines(c, line_rules::modern, chunk);
}

TEST(LineReader, TwoPiecesOfMemoryAreReadAsOne) {
  line_reader lines("ab", line_rules::modern, 1, "c\nd\n");
  EXPECT_EQ(lines.next(), "abc");
  EXPECT_EQ(lines.next(), "d");
  EXPECT_EQ(lines.at_end(), true);
}

TEST(LineReader, EmptyDataAreAtTheirEndAtOnce) {
  for (const std::string& bytes : {""s, "\x1A"s, "\x1A\r\nabc\r\n"s}) {
    line_reader lines(bytes, line_rules::classic, 128);
    EXPECT_EQ(lines.at_end(), true);
    EXPECT_FALSE(lines.next().has_value());
    EXPECT_EQ(lines.stop(), line_stop::end_of_data);
  }
}

// Lines are numbered as a person counts them: a line cut at 255 bytes goes on in the next read
// on the same line, and the last line cut is told.
TEST(LineReader, NumbersLinesAsTheyStandInThePrintOut) {
  const std::string bytes = "one\n" + std::string(300, 'x') + "\nthree\n";
  line_reader lines(bytes, line_rules::modern, 7);
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> number_and_offset{
      {1, 0}, {2, 4}, {2, 259}, {3, 305}};
  for (const auto& [number, offset] : number_and_offset) {
    ASSERT_TRUE(lines.next().has_value());
    EXPECT_EQ(lines.line_number(), number);
    EXPECT_EQ(lines.last_line_offset(), offset);
  }
  EXPECT_EQ(lines.last_cut_line(), 2u);
  EXPECT_EQ(lines.line_ends_taken(), 3u);
}

TEST(LineReader, KeepsTheFirstThreeLinesForALookAtTheLayout) {
  line_reader lines("a\r\nb\r\nc\r\nd\r\n", line_rules::classic, 2);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(lines.next().has_value());
  EXPECT_EQ(lines.opening_lines(), "a\nb\nc\n");
}

TEST(LineReader, TheFirstBlockIsThereUntilTheNextIsRead) {
  line_reader lines("abc\ndef\n", line_rules::modern, 4);
  EXPECT_EQ(lines.first_block(), "abc\n");
  EXPECT_EQ(lines.next(), "abc");
  EXPECT_EQ(lines.next(), "def");
  EXPECT_EQ(lines.first_block(), "");
}

TEST(LineReader, WhatIsUnreadIsTheRestOfTheBlockAndOfTheMemory) {
  line_reader lines("abcdef", line_rules::modern, 4);
  const unread_input rest = lines.unread();
  EXPECT_EQ(rest.block, "abcd");
  EXPECT_EQ(rest.memory, "ef");
  EXPECT_FALSE(rest.ended);
}

}  // namespace
}  // namespace tornevix
