// Case blocks of a print-out into rows of the results table, through the built tool.
#include <gtest/gtest.h>

#include "support/case_block_checks.hpp"
#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// The results are an optional, so this comparison also fails when the run leaves no results file
// at all.
TEST(CaseBlocks, ExamplePrintOutGivesItsResultsTable) {
  const tool_run run = run_tool_on(example_file("PRINT.TXT"));
  EXPECT_EQ(run.console, start_of_console + "DONE\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.results, example_file("TORNEVIX.TXT"));
}

TEST(CaseBlocks, HeadingRowThenOneRowPerBlock) {
  const tool_run run = run_tool_on(print_out_of({case_block{}, case_block{}}));
  EXPECT_EQ(run.console, start_of_console + "DONE\n");
  EXPECT_EQ(run.results, default_heading_row + default_case_row + default_case_row);
}

// Far more than one input block and one output buffer: lines and rows cross their edges.
TEST(CaseBlocks, LargePrintOutGivesEveryRow) {
  const std::vector<case_block> blocks(600);
  const std::string print_out = print_out_of(blocks);
  // Stops the test if the builder's blocks ever become too small to cross the edges: 3 x 65536 =
  // 196608 bytes over 600 blocks needs about 328 bytes a block.
  ASSERT_GT(print_out.size(), 3u * 64 * 1024);
  std::string expected = default_heading_row;
  for (std::size_t i = 0; i < blocks.size(); ++i) expected += default_case_row;
  const tool_run run = run_tool_on(print_out);
  EXPECT_EQ(run.console, start_of_console + "DONE\n");
  EXPECT_EQ(run.results, expected);
}

// With no names or amounts to write, neither row may start with a stray tab: both begin directly
// with the first of the 41 fields.
TEST(CaseBlocks, BlockWithoutIngredientsGives41Fields) {
  case_block none;
  none.ingredient_lines.clear();
  const tool_run run = run_tool_on(print_out_of({none}));
  EXPECT_EQ(run.results, heading_fields + "\r\n" + default_value_fields() + "\r\n");
}

// The heading is fixed by the first block, so this row has 3 + 41 = 44 fields under 43 headings
// and its values stand one column to the right.
TEST(CaseBlocks, LaterBlockWithMoreIngredientsShiftsItsRow) {
  case_block three;
  three.ingredient_lines.push_back(at_column("   BINDER", 41, "5"));
  const tool_run run = run_tool_on(print_out_of({case_block{}, three}));
  EXPECT_EQ(run.results,
            default_heading_row + default_case_row + " 70 \t 30 \t 5 \t" + default_value_fields() + "\r\n");
}

TEST(CaseBlocks, IngredientNamesAndAmounts) {
  case_block block;
  block.ingredient_lines = {
      "  AMMONIUM PERCHLORATE",                    // short: the whole line, amount 0
      std::string(40, ' ') + "12.5",               // no name at all: an empty heading cell
      at_column("ALUMINUM  ", 41, "  -.5 PARTS"),  // trailing blanks of the name stay
      "    ",                                      // a line of blanks is an ingredient too
  };
  const tool_run run = run_tool_on(print_out_of({block}));
  // A name is the first 40 characters less their leading blanks: ALUMINUM keeps 8 + 32 characters,
  // and the two blank names leave only their tabs. In an amount, a minus sign takes the place of
  // the leading blank and the text after the number is dropped.
  EXPECT_EQ(run.results, "AMMONIUM PERCHLORATE\t\tALUMINUM" + std::string(32, ' ') + "\t\t" + heading_fields +
                             "\r\n 0 \t 12.5 \t-.5 \t 0 \t" + default_value_fields() + "\r\n");
}

TEST(CaseBlocks, ValuesAreTakenInOrderWhateverTheirSpacing) {
  case_block block;
  block.chamber_line = "5 6\t7 8 9 10 11 12 13 ";       // a tab is no blank: 6 TAB 7 is one field, read as 6
  block.shifting_line = "34 35 36 37 38 39 40 41 42 ";  // a trailing blank: the missing value is 0
  // The marker alone is enough to find the line; it ends before column 39, where the weight
  // stands, so the weight reads as 0.
  block.chamber_weight_line = "THE MOL";
  const tool_run run = run_tool_on(print_out_of({block}));
  ASSERT_EQ(run.exit_status, 0) << run.console;
  // The chamber line gives 5, 6, 8 to 13 and a closing 0, nine values in all; the second 0 is the
  // chamber weight.
  std::string row = " 70 \t 30 \t 3 \t 4 \t 5 \t 6 \t 8 \t 9 \t 10 \t 11 \t 12 \t 13 \t 0 \t 0 \t";
  for (int value = 15; value <= 42; ++value) row.append(" ").append(std::to_string(value)).append(" \t");
  row += " 0 \r\n";
  EXPECT_EQ(run.results, default_heading_row + row);
}

// Ten ingredient lines are still accepted, so eleven is the smallest count that stops the run.
TEST(CaseBlocks, ElevenIngredientsStopTheRunWith9) {
  case_block eleven;
  eleven.ingredient_lines.assign(11, at_column("   X", 41, "1"));
  expect_block_stops_the_run(eleven, 9, 221);
}

TEST(CaseBlocks, PrintOutEndingInsideABlockStopsWith62) {
  const std::string whole = print_out_of({case_block{}, case_block{}});
  // The last THE MOL is the second block's exhaust weight line, so the chamber weight is still
  // found and the exhaust search meets the end of the data.
  const std::string cut = whole.substr(0, whole.rfind("THE MOL"));  // in the last search
  const tool_run run = run_tool_on(cut);
  EXPECT_EQ(run.console, failure_console(62, 270));
  EXPECT_EQ(run.results, default_heading_row + default_case_row);
  // Data may end only where a block would start; the first empty line already opens a third block,
  // which then runs out, while both finished rows stay.
  const tool_run blank_tail = run_tool_on(whole + "\r\n\r\n");
  EXPECT_EQ(blank_tail.console, failure_console(62, 210));
  EXPECT_EQ(blank_tail.results, default_heading_row + default_case_row + default_case_row);
}

TEST(CaseBlocks, ValueLineWithTooFewValuesStopsWith5) {
  case_block block;
  // Eight values with no blank after the last; a trailing blank would supply the ninth as 0 and
  // the run would go on.
  block.frozen_line = "25 26 27 28 29 30 31 32";
  const tool_run run = run_tool_on(print_out_of({case_block{}, block}));
  EXPECT_EQ(run.console, failure_console(5, 321));
  EXPECT_EQ(run.results, default_heading_row + default_case_row);
}

TEST(CaseBlocks, ValueBeyondSinglePrecisionStopsWith6) {
  case_block block;
  block.exhaust_weight_line = at_column("THE MOL WT", 39, "1E39");
  const tool_run run = run_tool_on(print_out_of({block}));
  EXPECT_EQ(run.console, failure_console(6, 271));
  // The file exists but is empty: the block's fields are decoded before anything of it is written,
  // so not even the heading row is there.
  EXPECT_EQ(run.results, "");
}

}  // namespace
}  // namespace tornevix::testing
