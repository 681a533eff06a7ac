// Modern print-outs (--layout=modern), decimal commas in and out, and the hint a classic run
// gives when it fails on such a print-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

const std::string modern = "--layout=modern";
const std::string hint =
    "\nHint: PRINT.TXT looks like a print-out of today's layout; run tornevix --layout=modern to read it.\n";

std::string fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

tool_run run_with(const std::string& print_out, std::vector<std::string> arguments) {
  run_options options;
  options.arguments = std::move(arguments);
  return run_tool_on(print_out, options);
}

// A fixture print-out, the arguments, its golden results file, and how the run ends: 0 for
// "DONE", else the failure number and location of the report.
struct golden_case {
  const char* print_out;
  std::vector<std::string> arguments;
  const char* results;
  int failure = 0;
  int location = 0;
};

TEST(ModernLayout, FixturePrintOutsGiveTheirGoldenResultsFiles) {
  const std::vector<golden_case> cases = {
      {"single_case.txt", {modern}, "single_case.expected"},
      {"several_cases_crlf.txt", {modern}, "several_cases_crlf.expected"},
      {"several_cases_lf.txt", {modern}, "several_cases_lf.expected"},
      {"continued_name.txt", {modern}, "continued_name.expected"},
      {"decimal_commas.txt", {modern}, "decimal_commas.expected"},
      {"decimal_commas.txt", {modern, "--decimal-comma"}, "decimal_commas.comma.expected"},
      {"decimal_commas.txt", {"--decimal-comma", modern}, "decimal_commas.comma.expected"},
      {"optional_sections.txt", {modern}, "optional_sections.expected"},
      // The data end inside the second case's exhaust section, before its molecular weight.
      {"ends_inside_case.txt", {modern}, "ends_inside_case.expected", 62, 553},
      // The second case has no exhaust section: its search meets the third case's heading.
      {"case_without_exhaust.txt", {modern}, "case_without_exhaust.expected", 62, 550},
  };
  for (const golden_case& c : cases) {
    SCOPED_TRACE(c.print_out + (" " + c.arguments.back()));
    const tool_run run = run_with(fixture(c.print_out), c.arguments);
    EXPECT_EQ(run.results, fixture(c.results));
    EXPECT_EQ(run.exit_status, c.failure);
    EXPECT_EQ(run.console, c.failure == 0 ? start_of_console + "DONE\n" : failure_console(c.failure, c.location));
    EXPECT_EQ(run.errors, "");
  }
}

// The fixtures carry the quantities of the classic example: the same rows must come out.
TEST(ModernLayout, SameCasesGiveTheSameRowsAsTheClassicLayout) {
  // The fixtures hold the example's first two cases.
  const std::string classic = example_file("TORNEVIX.TXT");
  const std::size_t first_row = classic.find("\r\n") + 2;
  const std::size_t third_row = classic.find("\r\n", classic.find("\r\n", first_row) + 2) + 2;
  const std::string rows = classic.substr(first_row, third_row - first_row);
  for (const char* name : {"several_cases_crlf.txt", "several_cases_lf.txt", "decimal_commas.txt",
                           "optional_sections.txt", "continued_name.txt"}) {
    const tool_run run = run_with(fixture(name), {modern});
    ASSERT_TRUE(run.results.has_value()) << name;
    EXPECT_EQ(run.results->substr(run.results->find("\r\n") + 2), rows) << name;
  }
}

// A print-out in which no case is found is no success: failure 62, as an empty one is by the
// classic rules, and the results file is left empty.
TEST(ModernLayout, PrintOutWithoutAnyCaseIsFailure62) {
  for (const std::string print_out : {"", "\x1A", "Run 1 of 1\r\n\r\n  ----\r\n", "no case here\n\n"}) {
    const tool_run run = run_with(print_out, {modern});
    EXPECT_EQ(run.exit_status, 62) << print_out;
    EXPECT_EQ(run.console, start_of_console + "\nError 62  at pgm-ctr: 510 ");
    EXPECT_EQ(run.results, "");
  }
}

TEST(ModernLayout, IngredientNamesAreTrimmedAndContinued) {
  const tool_run run =
      run_with(modern_case({ingredient("12", "  AMMONIUM PERCHLORATE  ", "70"),  // blanks at both ends go
                            "        (SMALL PARTICLES)   ",                      // continues the name
                            "        SIZE 20 MICRON",                            // and once more
                            ingredient("0", "", "20"),                           // no name at all
                            ingredient("0", "ALUMINUM", "10"),
                            "        POWDER                          5"}),  // not a continuation
               {modern});
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_EQ(run.results, "AMMONIUM PERCHLORATE (SMALL PARTICLES) SIZE 20 MICRON\t\tALUMINUM\tPOWDER\t" +
                             heading_fields + "\r\n 70 \t 20 \t 10 \t 5 \t" + default_value_fields() + "\r\n");
}

TEST(ModernLayout, EleventhIngredientStopsTheRunWith9) {
  std::vector<std::string> ten, eleven;
  for (int i = 1; i <= 11; ++i) (i <= 10 ? ten : eleven).push_back(ingredient("0", "X" + std::to_string(i), "1"));
  eleven.insert(eleven.begin(), ten.begin(), ten.end());
  EXPECT_EQ(run_with(modern_case(ten), {modern}).exit_status, 0);
  const tool_run first = run_with(modern_case(eleven), {modern});
  EXPECT_EQ(first.console, failure_console(9, 521));
  EXPECT_EQ(first.results, "");
  const tool_run later = run_with(modern_case(ten) + modern_case(eleven), {modern});
  EXPECT_EQ(later.console, failure_console(9, 521));
  ASSERT_TRUE(later.results.has_value());
  EXPECT_EQ(std::count(later.results->begin(), later.results->end(), '\n'), 2);  // heading and row 1
}

TEST(ModernLayout, EverySearchStopsAtTheNextCaseHeading) {
  const tool_run run = run_with(
      modern_case({ingredient("0", "FUEL", "1")}, false) + modern_case({ingredient("0", "FUEL", "1")}), {modern});
  EXPECT_EQ(run.console, failure_console(62, 550));
  EXPECT_EQ(run.results, "");
}

TEST(ModernLayout, DecimalCommaChangesOnlyTheNumbersOfAClassicRun) {
  // A point in an ingredient name is no number's: it stays.
  case_block block;
  block.ingredient_lines = {at_column("   AL. POWDER", 41, "2.5")};
  block.chamber_line = "   5.25 6 7 8 9 10 11 12 1.5E-07";
  const tool_run plain = run_tool_on(print_out_of({block}));
  const tool_run comma = run_with(print_out_of({block}), {"--decimal-comma"});
  ASSERT_TRUE(plain.results.has_value());
  ASSERT_EQ(plain.exit_status, 0) << plain.console;
  const std::size_t rows_start = plain.results->find("\r\n") + 2;
  std::string expected = *plain.results;
  std::replace(expected.begin() + static_cast<std::ptrdiff_t>(rows_start), expected.end(), '.', ',');
  EXPECT_NE(expected, *plain.results);
  EXPECT_EQ(comma.results, expected);
  EXPECT_EQ(expected.substr(0, 12), "AL. POWDER  ");
}

TEST(ModernLayout, ClassicRunOnAModernPrintOutFailsAsBeforeAndHintsAtTheLayout) {
  const struct {
    const char* name;
    int failure, location;
  } cases[] = {{"single_case.txt", 62, 270},        // read through to the end
               {"several_cases_crlf.txt", 5, 321},  // a line that is no value list
               {"several_cases_lf.txt", 9, 221}};   // LF is text: 255-byte lines pile up
  for (const auto& c : cases) {
    const tool_run run = run_tool_on(fixture(c.name));
    EXPECT_EQ(run.exit_status, c.failure) << c.name;
    EXPECT_EQ(run.console, failure_console(c.failure, c.location)) << c.name;
    EXPECT_EQ(run.errors, hint) << c.name;
  }
  // A classic print-out that fails gets no hint, nor does a failing run of the modern layout.
  EXPECT_EQ(run_tool_on(example_file("PRINT.TXT").substr(0, 600)).errors, "");
  const tool_run modern_failure = run_with(fixture("ends_inside_case.txt"), {modern});
  EXPECT_EQ(modern_failure.exit_status, 62);
  EXPECT_EQ(modern_failure.errors, "");
}

}  // namespace
}  // namespace tornevix::testing
