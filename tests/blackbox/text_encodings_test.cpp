// Print-outs saved by an editor in another text form than plain bytes: with a UTF-8 byte-order
// mark, or as UTF-16 with its mark in either byte order. The file mode reads each as the same
// print-out in UTF-8 (the same table, the same messages and lines), from a file or a pipe, on one
// thread or several; UTF-16 that is not valid is told with its line. The classic run takes every
// byte as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/text_forms.hpp"

namespace tornevix::testing {
namespace {

using namespace std::string_literals;

// The 41 values of modern_case (3 to 43) in the shortest form, tab-separated.
const std::string value_fields = [] {
  std::string fields;
  for (int value = 3; value <= 43; ++value) fields.append(value == 3 ? "" : "\t").append(std::to_string(value));
  return fields;
}();

// How a print-out reaches the tool: as a named file or on standard input, with -j 1 or -j 8.
struct way {
  const char* name;
  bool piped;
  const char* jobs;
};
const std::vector<way> ways = {
    {"file, -j 1", false, "1"}, {"file, -j 8", false, "8"}, {"pipe, -j 1", true, "1"}, {"pipe, -j 8", true, "8"}};

tool_run read_as(const std::string& bytes, const way& how, const std::vector<std::string>& options = {}) {
  scratch_directory where;
  where.write("print-out.txt", bytes);
  run_options run;
  run.arguments = options;
  run.arguments.insert(run.arguments.end(), {"-j", how.jobs, how.piped ? "-" : "print-out.txt"});
  if (how.piped) run.standard_input_file = "print-out.txt";
  return run_tool_in(where, run);
}

void expect_same_run(const tool_run& got, const tool_run& expected) {
  EXPECT_EQ(got.exit_status, expected.exit_status);
  EXPECT_EQ(got.errors, expected.errors);
  EXPECT_TRUE(got.console == expected.console) << "the table differs";
}

// Case k of a sweep, after its "Run k of N" line; its ingredients named as `oxidizer` and `fuel`.
std::string sweep_case(int k, int of, const std::string& oxidizer, const std::string& fuel) {
  return " Run " + std::to_string(k) + " of " + std::to_string(of) + "\r\n" +
         modern_case({ingredient("1", oxidizer, std::to_string(60 + k % 20)), ingredient("2", fuel, "30")});
}

std::string small_sweep() {
  std::string bytes;
  for (int k = 1; k <= 3; ++k) bytes += sweep_case(k, 3, "OXIDIZER", "FUEL");
  return bytes;
}

TEST(TextEncodings, AUtf8ByteOrderMarkIsReadPast) {
  std::string broken = small_sweep();
  broken.replace(broken.rfind("   25 26 27 28 29 30 31 32 33"), 29, "   25 26 27");
  struct print_out {
    const char* name;
    std::string bytes;
  };
  const std::vector<print_out> print_outs = {
      {"one case", modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")})},
      {"a sweep, its first run line first", small_sweep()},
      {"a sweep whose last case breaks", broken},
      {"the classic layout", print_out_of({case_block{}, case_block{}})},
  };
  for (const print_out& p : print_outs) {
    SCOPED_TRACE(p.name);
    for (const way& how : ways) {
      SCOPED_TRACE(how.name);
      expect_same_run(read_as(utf8_byte_order_mark + p.bytes, how, {"--columns=all"}),
                      read_as(p.bytes, how, {"--columns=all"}));
    }
  }
  // The first case of a sweep keeps its run number.
  const tool_run sweep = read_as(utf8_byte_order_mark + small_sweep(), ways[0], {"--columns=mixture"});
  EXPECT_EQ(sweep.exit_status, 0) << sweep.errors;
  EXPECT_EQ(sweep.console,
            "SOURCE\tCASE\tRUN\tTOTAL WEIGHT\tSHARE OXIDIZER\tSHARE FUEL\n"
            "print-out.txt\t1\t1\t\t\t\nprint-out.txt\t2\t2\t\t\t\nprint-out.txt\t3\t3\t\t\t\n");
}

// The classic run reads the print-out's bytes as they are, a mark included, as it always has:
// the heading line that a mark stands before is no heading.
TEST(TextEncodings, TheClassicRunTakesAMarkAsBytes) {
  const std::string one_case = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  const tool_run plain = run_tool_on(one_case, {.arguments = {"--layout=modern"}});
  EXPECT_EQ(plain.exit_status, 0);
  const tool_run marked = run_tool_on(utf8_byte_order_mark + one_case, {.arguments = {"--layout=modern"}});
  EXPECT_EQ(marked.exit_status, 62);
  EXPECT_EQ(marked.results, "");
  const tool_run utf16 = run_tool_on(utf16_file_of(one_case, false), {.arguments = {"--layout=modern"}});
  EXPECT_EQ(utf16.exit_status, 62);
}

// A sweep of 2000 cases (several batches), its names holding letters beyond ASCII: one whose
// UTF-16 holds a 1Ah byte (U+011A), a euro sign, and a letter beyond the first 65536 (a surrogate
// pair); one case broken in the middle, and a U+001A ending the data before the last cases.
std::string sweep_beyond_ascii() {
  std::string bytes;
  for (int k = 1; k <= 2000; ++k) {
    std::string one = sweep_case(k, 2000,
                                 "\xC4\x9A"
                                 "THYL NITRATE",
                                 "\xE2\x82\xAC FUEL \xF0\x9D\x9B\xBC");
    if (k == 777) one.replace(one.rfind("   25 26 27 28 29 30 31 32 33"), 29, "   25 26 27");
    if (k == 1990) one += "\x1A trailing notes\r\n";
    bytes += one;
  }
  return bytes;
}

TEST(TextEncodings, Utf16IsReadAsItsUtf8Form) {
  const std::vector<std::string> options = {"--columns=amounts,mixture,performance"};
  const std::string text = sweep_beyond_ascii();
  const tool_run utf8 = read_as(text, ways[0], options);
  ASSERT_EQ(utf8.exit_status, 5);
  EXPECT_EQ(utf8.errors,
            "tornevix: print-out.txt:14762: 3 values on the frozen performance line of case 777, 9 expected "
            "(failure 5)\n"
            "tornevix: print-out.txt:37811: warning: a 1Ah byte ends the data here; 5297 bytes after it are not "
            "read\n");
  EXPECT_EQ(utf8.console.substr(0, utf8.console.find('\n', utf8.console.find('\n') + 1)),
            "SOURCE\tCASE\t\xC4\x9A"
            "THYL NITRATE\t\xE2\x82\xAC FUEL \xF0\x9D\x9B\xBC\tRUN\tTOTAL WEIGHT\t"
            "SHARE \xC4\x9A"
            "THYL NITRATE\tSHARE \xE2\x82\xAC FUEL \xF0\x9D\x9B\xBC\t" +
                heading_fields + "\nprint-out.txt\t1\t61\t30\t1\t\t\t\t" + value_fields);
  // Also: 100 KB of notes before 300 cases, past the first block, where the search for the layout
  // reads on; and 1500 blocks of the classic layout.
  std::string notes;
  while (notes.size() < 100000) notes += " NOTES OF THE RUN, NEITHER A HEADING NOR A WEIGHT LINE\r\n";
  std::vector<case_block> blocks(1500);
  blocks[700].frozen_line = "   25 26";
  for (int k = 1; k <= 300; ++k) notes += sweep_case(k, 300, "OXIDIZER", "FUEL");
  const std::vector<std::string> texts = {text, notes, print_out_of(blocks)};
  for (const std::string& one : texts) {
    SCOPED_TRACE(one.substr(0, 60));
    for (const bool big_endian : {false, true}) {
      for (const way& how : ways) {
        SCOPED_TRACE(std::string(big_endian ? "big-endian, " : "little-endian, ") + how.name);
        expect_same_run(read_as(utf16_file_of(one, big_endian), how, options), read_as(one, how, options));
      }
    }
  }
}

// UTF-16 that is not valid ends the text where it stands: it is told on its line, with the rows
// of the cases before it, the same on every way of reading.
TEST(TextEncodings, TextThatIsNoUtf16IsToldWithItsLine) {
  std::string text;
  for (int k = 1; k <= 1500; ++k) text += sweep_case(k, 1500, "OXIDIZER", "FUEL");
  const std::string units = utf16_units_of(text, false);
  const std::string classic = print_out_of(std::vector<case_block>(1500));
  const std::string classic_units = utf16_units_of(classic, false);
  // Where in the UTF-16 bytes of `of` the text of `line` (from 1) begins.
  const auto at_line = [](const std::string& of, std::size_t line) {
    std::size_t at = 0;
    for (std::size_t l = 1; l < line; ++l) at = of.find("\r\n", at) + 2;
    return 2 * at;
  };
  struct fault {
    const char* name;
    std::string bytes;  // after the mark
    std::uint64_t line;
    const char* words;
    int rows;  // the cases before it
    bool classic = false;
  };
  const std::vector<fault> faults = {
      // Line 20001 is inside case 1053 (its T(K) heading of the exhaust), line 20 the run line of case 2.
      {"a high surrogate inside a case",
       units.substr(0, at_line(text, 20001) + 8) + unit_bytes(0xD83D, false) + "A\0"s +
           units.substr(at_line(text, 20001) + 8),
       20001, "a surrogate without its pair", 1052},
      {"a low surrogate between two cases",
       units.substr(0, at_line(text, 20) + 4) + unit_bytes(0xDE00, false) + units.substr(at_line(text, 20) + 4),
       20, "a surrogate without its pair", 1},
      {"a high surrogate before any case", units.substr(0, 4) + unit_bytes(0xDBFF, false) + units.substr(4), 1,
       "a surrogate without its pair", 0},
      {"a high surrogate at the end", units + unit_bytes(0xD800, false), 28501, "a surrogate without its pair",
       1500},
      {"an odd number of bytes", units + "x", 28501, "an odd number of bytes (the last is half a character)",
       1500},
      // Line 29985 is inside block 1000 of the classic layout (the chamber's T(K) heading).
      {"a low surrogate inside a classic block",
       classic_units.substr(0, at_line(classic, 29985)) + unit_bytes(0xDC00, false) +
           classic_units.substr(at_line(classic, 29985)),
       29985, "a surrogate without its pair", 999, true},
  };
  for (const fault& f : faults) {
    SCOPED_TRACE(f.name);
    const std::string file = unit_bytes(0xFEFF, false) + f.bytes;
    for (const way& how : ways) {
      SCOPED_TRACE(how.name);
      const tool_run run = read_as(file, how);
      EXPECT_EQ(run.exit_status, 5);
      const std::string source = how.piped ? "-" : "print-out.txt";
      EXPECT_EQ(run.errors, "tornevix: " + source + ":" + std::to_string(f.line) +
                                ": not valid UTF-16 text: " + f.words + " (failure 5)\n");
      std::string rows;
      for (int k = 1; k <= f.rows; ++k)
        rows += source + "\t" + std::to_string(k) + "\t" + (f.classic ? "70" : std::to_string(60 + k % 20)) +
                "\t30\t" + value_fields + "\n";
      const std::string ingredients = f.rows == 0 ? "" : "OXIDIZER\tFUEL\t";
      EXPECT_TRUE(run.console == "SOURCE\tCASE\t" + ingredients + heading_fields + "\n" + rows)
          << run.console.substr(0, 300);
    }
  }
}

}  // namespace
}  // namespace tornevix::testing
