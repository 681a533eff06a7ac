#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "reading/lines/line_end_bits.hpp"
#include "reading/lines/line_reader.hpp"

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

// Modern print-outs: CR LF, a lone CR and a lone LF each end a line; the mark and the cap stay.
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
  line_reader lines(c.bytes, classic_run_lines(rules), chunk);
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

TEST(LineReader, ModernRulesEndALineAtEveryLineEndForm) {
  for (const LineCase& c : modern_line_cases)
    for (std::size_t chunk : {1u, 2u, 3u, 65536u}) expect_lines(c, line_rules::modern, chunk);
}

TEST(LineReader, TwoPiecesOfMemoryAreReadAsOne) {
  line_reader lines("ab", classic_run_lines(line_rules::modern), 1, "c\nd\n");
  EXPECT_EQ(lines.next(), "abc");
  EXPECT_EQ(lines.next(), "d");
  EXPECT_EQ(lines.at_end(), true);
}

TEST(LineReader, EmptyDataAreAtTheirEndAtOnce) {
  for (const std::string& bytes : {""s, "\x1A"s, "\x1A\r\nabc\r\n"s}) {
    line_reader lines(bytes, classic_run_lines(line_rules::classic), 128);
    EXPECT_EQ(lines.at_end(), true);
    EXPECT_FALSE(lines.next().has_value());
    EXPECT_EQ(lines.stop(), line_stop::end_of_data);
  }
}

// Lines are numbered as a person counts them: a line cut at 255 bytes goes on in the next read
// on the same line, and the last line cut is told.
TEST(LineReader, NumbersLinesAsTheyStandInThePrintOut) {
  const std::string bytes = "one\n" + std::string(300, 'x') + "\nthree\n";
  line_reader lines(bytes, classic_run_lines(line_rules::modern), 7);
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
  line_reader lines("a\r\nb\r\nc\r\nd\r\n", classic_run_lines(line_rules::classic), 2);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(lines.next().has_value());
  EXPECT_EQ(lines.opening_lines(), "a\nb\nc\n");
}

TEST(LineReader, TheFirstBlockIsThereUntilTheNextIsRead) {
  line_reader lines("abc\ndef\n", classic_run_lines(line_rules::modern), 4);
  EXPECT_EQ(lines.first_block(), "abc\n");
  EXPECT_EQ(lines.next(), "abc");
  EXPECT_EQ(lines.next(), "def");
  EXPECT_EQ(lines.first_block(), "");
}

TEST(LineReader, WhatIsUnreadIsTheRestOfTheBlockAndOfTheMemory) {
  line_reader lines("abcdef", classic_run_lines(line_rules::modern), 4);
  const unread_input rest = lines.unread();
  EXPECT_EQ(rest.block, "abcd");
  EXPECT_EQ(rest.memory, "ef");
  EXPECT_FALSE(rest.ended);
}

// The lines of `bytes` by the rules as the header states them, one byte after another: what the
// reader, which walks from line end to line end on the bits of a block, must give.
struct expected_line {
  std::string bytes;
  std::uint64_t number = 0;
  std::uint64_t offset = 0;
};

// One line from `at`, as far as the rules take it: whether a line end closed it.
bool line_by_the_rules(const std::string& bytes, std::size_t& at, line_rules rules, std::string& line,
                       std::size_t longest) {
  const bool modern = rules == line_rules::modern;
  while (line.size() < longest && at < bytes.size()) {
    const char c = bytes[at++];
    if (modern && c == '\n') return true;
    const bool text_carriage_return = !modern && !line.empty() && line.back() == '\n';
    if (c == '\r' && !text_carriage_return) {
      // The line feeds that belong to the line end: one by the modern rules, every one by the classic.
      for (int feeds = 0; at < bytes.size() && bytes[at] == '\n' && (!modern || feeds < 1); ++feeds) ++at;
      return true;
    }
    line += c;
  }
  return false;
}

std::vector<expected_line> lines_by_the_rules(const std::string& all, line_rules rules,
                                              std::size_t longest = longest_line) {
  const std::string bytes = all.substr(0, all.find('\x1A'));
  std::vector<expected_line> lines;
  std::uint64_t ends = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    expected_line line{"", ends + 1, at};
    if (line_by_the_rules(bytes, at, rules, line.bytes, longest)) ++ends;
    lines.push_back(line);
  }
  return lines;
}

// Bytes with many line ends of every form, 1Ah now and then, and lines around the 255-byte cap.
std::string random_print_out_bytes(std::mt19937& random, std::size_t size) {
  std::string bytes;
  std::uniform_int_distribution<int> pick(0, 99);
  while (bytes.size() < size) {
    const int p = pick(random);
    if (p < 12) bytes += '\n';
    else if (p < 22) bytes += '\r';
    else if (p < 24) bytes.append(std::size_t{250} + static_cast<std::size_t>(pick(random) % 12), 'w');
    else if (p == 24 && pick(random) < 10) bytes += '\x1A';
    else bytes += static_cast<char>('a' + p % 26);
  }
  return bytes;
}

// What the reader gives of `bytes` read `chunk` bytes a block against the expected lines: the
// first difference in words, or nothing.
std::string first_difference(const std::string& bytes, line_form form, std::size_t chunk,
                             const std::vector<expected_line>& expected) {
  line_reader lines(bytes, form, chunk);
  std::uint64_t last_cut = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const expected_line& line = expected[i];
    const std::optional<std::string_view> got = lines.next();
    const std::string where = "line " + std::to_string(i) + ": ";
    if (!got) return where + "none";
    if (*got != line.bytes) return where + "bytes " + std::string(*got);
    if (lines.line_number() != line.number) return where + "number " + std::to_string(lines.line_number());
    if (lines.last_line_offset() != line.offset)
      return where + "offset " + std::to_string(lines.last_line_offset());
    if (form.lengths == line_lengths::cut_at_255 && line.bytes.size() == longest_line &&
        lines.line_ends_taken() < line.number)
      last_cut = line.number;
    if (lines.last_cut_line() != last_cut) return where + "cut line " + std::to_string(lines.last_cut_line());
  }
  if (lines.next().has_value()) return "a line after the last";
  if (lines.stop() != line_stop::end_of_data) return "no end of the data after the last line";
  return {};
}

TEST(LineReader, BlocksOfEverySizeGiveTheLinesOfTheRules) {
  std::mt19937 random(24);
  for (std::size_t round = 0; round < 60; ++round) {
    const std::string bytes = random_print_out_bytes(random, 200 + 97 * round);
    for (const line_rules rules : {line_rules::classic, line_rules::modern}) {
      const std::vector<expected_line> expected = lines_by_the_rules(bytes, rules);
      for (const std::size_t chunk : {1u, 2u, 3u, 63u, 64u, 65u, 255u, 256u, 4096u, 65536u})
        EXPECT_EQ(first_difference(bytes, classic_run_lines(rules), chunk, expected), "")
            << "round " << round << " chunk " << chunk << (rules == line_rules::modern ? " modern" : " classic");
    }
  }
}

// The same bytes read by the file mode: no line is cut, however long.
TEST(LineReader, TheFileModeGivesTheWholeLinesOfTheRules) {
  std::mt19937 random(25);
  for (std::size_t round = 0; round < 60; ++round) {
    const std::string bytes = random_print_out_bytes(random, 200 + 97 * round);
    for (const line_rules rules : {line_rules::classic, line_rules::modern}) {
      const std::vector<expected_line> expected = lines_by_the_rules(bytes, rules, bytes.size());
      for (const std::size_t chunk : {1u, 2u, 3u, 63u, 64u, 65u, 255u, 256u, 4096u, 65536u})
        EXPECT_EQ(first_difference(bytes, file_mode_lines(rules), chunk, expected), "")
            << "round " << round << " chunk " << chunk << (rules == line_rules::modern ? " modern" : " classic");
    }
  }
}

// The file mode's lines: whole at any length, of a line longer than 64 KiB its first 64 KiB kept and
// the rest passed over (the line then told as cut); the rules' line ends as in the classic run.
struct whole_case {
  std::string bytes;
  std::vector<std::string> lines;
  std::uint64_t cut_line;
};

TEST(LineReader, TheFileModeReadsLinesWhole) {
  const std::string kept(longest_kept_line, 'k');
  const std::vector<whole_case> cases = {
      {std::string(254, 'x') + "\r\nnext\r\n", {std::string(254, 'x'), "next"}, 0},
      {std::string(255, 'x') + "\r\nnext\r\n", {std::string(255, 'x'), "next"}, 0},
      {std::string(256, 'x') + "\r\nnext\r\n", {std::string(256, 'x'), "next"}, 0},
      {std::string(511, 'x') + "\rnext\r", {std::string(511, 'x'), "next"}, 0},
      {kept + "\r\nnext\r\n", {kept, "next"}, 0},
      {"one\r\n" + kept + "passed over\r\nnext\r\n", {"one", kept, "next"}, 2},
      {kept + "to the end", {kept}, 1},
  };
  for (const whole_case& c : cases) {
    for (const line_rules rules : {line_rules::classic, line_rules::modern}) {
      for (const std::size_t chunk : {1u, 3u, 64u, 65536u, 200000u}) {
        SCOPED_TRACE(::testing::Message() << c.bytes.size() << " bytes, chunk " << chunk);
        line_reader lines(c.bytes, file_mode_lines(rules), chunk);
        for (const std::string& expected : c.lines) EXPECT_EQ(lines.next(), expected);
        EXPECT_FALSE(lines.next().has_value());
        EXPECT_EQ(lines.last_cut_line(), c.cut_line);
        EXPECT_EQ(lines.line_ends_taken(), c.lines.size() - (c.bytes.ends_with("end") ? 1 : 0));
      }
    }
  }
  // What is passed over of a long line keeps its rules: by the classic ones, an LF in it is text,
  // and so is a CR right after that LF.
  const std::string classic_text = kept + "a\n\rb\rnext\r";
  line_reader lines(classic_text, file_mode_lines(line_rules::classic), 4096);
  EXPECT_EQ(lines.next(), kept);
  EXPECT_EQ(lines.next(), "next");
  EXPECT_EQ(lines.line_number(), 2u);
}

// The file mode's first reader of a print-out passes over a UTF-8 mark at its first byte, however
// small its blocks, and counts the offsets from after it; it tells one of UTF-16 and reads no line.
TEST(LineReader, TheFileModeLooksForAByteOrderMarkAtTheFirstByte) {
  for (const std::size_t chunk : {1u, 2u, 3u, 4u, 65536u}) {
    SCOPED_TRACE(chunk);
    line_reader lines("\xEF\xBB\xBFone\ntwo\n", print_out_start_lines(line_rules::modern), chunk);
    EXPECT_FALSE(lines.utf16_marked().has_value());
    EXPECT_EQ(lines.next(), "one");
    EXPECT_EQ(lines.next(), "two");
    EXPECT_EQ(lines.last_line_offset(), 4u);
    for (const auto& [mark, order] :
         {std::pair{"\xFF\xFE"s, utf16_order::little_endian}, std::pair{"\xFE\xFF"s, utf16_order::big_endian}}) {
      // A 1Ah byte is no mark in UTF-16: its bytes are all there for the text's reader.
      const std::string text = mark + "\x1A\x01x\0"s;
      line_reader marked(text, print_out_start_lines(line_rules::modern), chunk);
      EXPECT_EQ(marked.utf16_marked(), order);
      const unread_input rest = marked.unread();
      EXPECT_EQ(std::string(rest.block) + std::string(rest.memory), text.substr(2));
      EXPECT_FALSE(rest.ended);
    }
  }
  // Elsewhere the mark is text, and every other reader takes it as bytes.
  line_reader later("one\n\xEF\xBB\xBFtwo\n", print_out_start_lines(line_rules::modern), 3);
  EXPECT_EQ(later.next(), "one");
  EXPECT_EQ(later.next(), "\xEF\xBB\xBFtwo");
  line_reader classic_run("\xEF\xBB\xBFone\r\n", classic_run_lines(line_rules::classic), 64);
  EXPECT_EQ(classic_run.next(), "\xEF\xBB\xBFone");
  line_reader batch("\xEF\xBB\xBFone\r\n", file_mode_lines(line_rules::modern), 64);
  EXPECT_EQ(batch.next(), "\xEF\xBB\xBFone");
}

// The first of `rounds` random stretches of 64 bytes (many of them CR and LF) on which the vector
// form's bits differ from the plain form's; -1 when there is none.
int first_stretch_of_other_bits(int rounds) {
  std::mt19937 random(64);
  std::uniform_int_distribution<int> byte(0, 255);
  unsigned char bytes[64];
  for (int round = 0; round < rounds; ++round) {
    for (unsigned char& b : bytes) {
      const int p = byte(random);
      b = p < 40 ? 0x0D : (p < 80 ? 0x0A : static_cast<unsigned char>(byte(random)));
    }
    for (const bool line_feeds : {false, true})
      if (line_end_bits(bytes, line_feeds) != line_end_bits_plain(bytes, line_feeds)) return round;
  }
  return -1;
}

// The bytes that may end a line, 64 at a time: the vector form gives the plain form's bits.
TEST(LineEndBits, TheVectorFormGivesThePlainFormsBits) {
  EXPECT_EQ(first_stretch_of_other_bits(20000), -1);
  // A stretch shorter than a word: the bits after it are 0.
  const std::string tail = "a\rb\nc";
  std::uint64_t word = ~std::uint64_t{0};
  line_end_words(reinterpret_cast<const unsigned char*>(tail.data()), tail.size(), true, &word);
  EXPECT_EQ(word, (std::uint64_t{1} << 1) | (std::uint64_t{1} << 3));
  line_end_words(reinterpret_cast<const unsigned char*>(tail.data()), tail.size(), false, &word);
  EXPECT_EQ(word, std::uint64_t{1} << 1);
}

}  // namespace
}  // namespace tornevix
