// --layout=auto reads on past the first 64 KiB to the first ingredient heading line or "THE MOL"
// line, wherever it stands; a forced layout that fails on a print-out that looks like the other
// one is told with a hint to let the tool find the layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The table without its SOURCE column.
std::string without_sources(const std::string& table) {
  std::string rest;
  for (std::size_t at = 0; at < table.size();) {
    const std::size_t end = table.find('\n', at);
    rest += table.substr(table.find('\t', at), end + 1 - table.find('\t', at));
    at = end + 1;
  }
  return rest;
}

const std::filesystem::path modern_fixture =
    std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "several_cases_lf.txt";

// 3000 lines (about 150 KB) before the first case: no marker in the first 64 KiB.
std::string long_preamble() {
  std::string lines;
  for (int line = 1; line <= 3000; ++line)
    lines += "preamble line " + std::to_string(line) + " of the notes before the first case\n";
  return lines;
}

TEST(LayoutDetection, ModernHeadingsPastTheFirst64KiB) {
  scratch_directory where;
  const std::string fixture = file_bytes(modern_fixture);
  where.write("plain.txt", fixture);
  where.write("late.txt", long_preamble() + fixture);
  for (const char* jobs : {"1", "4"}) {
    const tool_run plain = run_in(where, {"plain.txt", "--columns=all", "-j", jobs});
    const tool_run late = run_in(where, {"late.txt", "--columns=all", "-j", jobs});
    EXPECT_EQ(late.exit_status, 0) << late.errors;
    EXPECT_EQ(late.errors, "");
    // Every column, the run number read from the line before each heading among them.
    EXPECT_EQ(without_sources(late.console), without_sources(plain.console)) << jobs;
  }
  // A broken case is told on its line, counted from the print-out's first line.
  std::string broken = fixture;
  broken.replace(broken.find("   3450.12"), 10, "   1E39.12");
  where.write("late broken.txt", long_preamble() + broken);
  const std::string line = std::to_string(
      3000 + std::count(broken.begin(), broken.begin() + static_cast<std::ptrdiff_t>(broken.find("1E39")), '\n') +
      1);
  for (const char* jobs : {"1", "4"}) {
    const tool_run run = run_in(where, {"late broken.txt", "-j", jobs});
    EXPECT_EQ(run.exit_status, 6);
    EXPECT_EQ(run.errors,
              "tornevix: late broken.txt:" + line + ": a value beyond single precision: 1E39.12 (failure 6)\n")
        << jobs;
  }
}

TEST(LayoutDetection, TheMolLinePastTheFirst64KiB) {
  scratch_directory where;
  const std::string example = file_bytes(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT");
  // The first case's species, between its chamber line and its THE MOL line, run past 64 KiB.
  std::string species;
  for (int line = 0; line < 4000; ++line) species += " SPECIES " + std::to_string(line) + " CO 0.1 CO2 0.2\r\n";
  std::string late = example;
  late.insert(late.find("THE MOL"), species);
  where.write("late.txt", late);
  where.write("PRINT.TXT", late);
  const tool_run classic_run = run_in(where, {});
  ASSERT_TRUE(classic_run.results.has_value());
  const tool_run run = run_in(where, {"late.txt", "--numbers=wide"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(std::count(run.console.begin(), run.console.end(), '\n'),
            std::count(classic_run.results->begin(), classic_run.results->end(), '\n'));
  EXPECT_NE(run.console.find("\nlate.txt\t4\t"), std::string::npos) << run.console;
  // From standard input too.
  run_options piped;
  piped.arguments = {"-", "--numbers=wide"};
  piped.standard_input_file = "late.txt";
  const tool_run from_input = run_tool_in(where, piped);
  EXPECT_EQ(without_sources(from_input.console), without_sources(run.console));
}

TEST(LayoutDetection, NoMarkerAnywhereOrABinaryFileHoldsNoCase) {
  scratch_directory where;
  where.write("notes.txt", long_preamble() + long_preamble());
  // A NUL byte past the first 64 KiB, before a THE MOL line: a binary file.
  where.write("binary.dat", long_preamble() + std::string("\0\x01\x02", 3) + "\nTHE MOL\n" + long_preamble());
  const tool_run run = run_in(where, {"notes.txt", "binary.dat"});
  EXPECT_EQ(run.exit_status, 62);
  EXPECT_EQ(run.errors,
            "tornevix: notes.txt: no case found: is this a print-out? (failure 62)\n"
            "tornevix: binary.dat: no case found: is this a print-out? (failure 62)\n");
}

TEST(LayoutDetection, AForcedLayoutThatFailsOnTheOtherOneGetsAHint) {
  scratch_directory where;
  where.write("today.txt", file_bytes(modern_fixture));
  where.write("classic.txt", file_bytes(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT"));
  const tool_run as_classic = run_in(where, {"--layout=classic", "today.txt"});
  EXPECT_NE(as_classic.exit_status, 0);
  EXPECT_NE(as_classic.errors.find("\ntornevix: today.txt: it looks like a print-out of today's layout: try "
                                   "--layout=auto\n"),
            std::string::npos)
      << as_classic.errors;
  const tool_run as_modern = run_in(where, {"--layout=modern", "classic.txt"});
  EXPECT_EQ(as_modern.exit_status, 62);
  EXPECT_EQ(as_modern.errors,
            "tornevix: classic.txt: no case found: is this a print-out? (failure 62)\n"
            "tornevix: classic.txt: it looks like a print-out of the classic layout: try --layout=auto\n");
  // A forced layout that reads its print-out gets no hint.
  const tool_run right = run_in(where, {"--layout=modern", "today.txt"});
  EXPECT_EQ(right.exit_status, 0);
  EXPECT_EQ(right.errors, "");
}

}  // namespace
}  // namespace tornevix::testing
