// Case blocks at the edges of the reader's rules, through the built tool: ingredient counts, the
// two marker lines, where the data may end, value lines short of values and values beyond single
// precision. A failure must leave in the results file exactly the rows completed before it, and
// the same failure at the same step must report the same location wherever the block stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/case_block_checks.hpp"
#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

const std::string done_console = start_of_console + "DONE\n";

// `count` ingredient lines "   ING k" with k parts by weight, k = 1 to count.
std::vector<std::string> ingredients(int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k)
    lines.push_back(at_column("   ING " + std::to_string(k), 41, std::to_string(k)));
  return lines;
}

// The heading row for a first block of `ingredients(count)`: each name is the line's first 40
// characters without the 3 leading blanks.
std::string heading_for(int count) {
  std::string row;
  for (const std::string& line : ingredients(count)) row += line.substr(3, 37) + "\t";
  return row + heading_fields + "\r\n";
}

// The number text of a small whole number: ' 7 '. (Built by appending: GCC 12 at -O3 warns
// falsely about " " + std::to_string(...).)
std::string whole_number_field(int value) {
  std::string field(1, ' ');
  field.append(std::to_string(value)).push_back(' ');
  return field;
}

// The builder's value fields 3 to 43, with the field of `value` written as `instead`.
std::string value_fields_with(int value, const std::string& instead) {
  std::string row;
  for (int v = 3; v <= 43; ++v) {
    row += v == value ? instead : whole_number_field(v);
    if (v < 43) row += '\t';
  }
  return row;
}

std::string row_for(int count, const std::string& value_fields = value_fields_with(0, "")) {
  std::string row;
  for (int k = 1; k <= count; ++k) row.append(whole_number_field(k)).push_back('\t');
  return row + value_fields + "\r\n";
}

std::vector<std::string> rows_of(const std::string& results) {
  std::vector<std::string> rows;
  for (std::size_t from = 0, end; (end = results.find("\r\n", from)) != std::string::npos; from = end + 2)
    rows.push_back(results.substr(from, end - from));
  return rows;
}

std::size_t field_count(const std::string& row) {
  return 1 + static_cast<std::size_t>(std::count(row.begin(), row.end(), '\t'));
}

// `all` with its only occurrence of `from` replaced by `to`.
std::string replaced(std::string all, const std::string& from, const std::string& to) {
  const std::size_t at = all.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(all.find(from, at + 1), std::string::npos) << from;
  if (at != std::string::npos) all.replace(at, from.size(), to);
  return all;
}

// A row has 41 fields after the block's own ingredient amounts; the heading row has 41 after the
// first block's names, whatever later blocks hold (up to 10 ingredient lines each).
TEST(CaseBlockEdges, RowsHave41FieldsAfterTheirOwnIngredients) {
  struct counts {
    int first, later;
  };
  for (const counts c : {counts{10, 10}, counts{3, 1}, counts{2, 0}, counts{0, 3}, counts{1, 10}}) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.later) + " ingredients");
    case_block first, later;
    first.ingredient_lines = ingredients(c.first);
    later.ingredient_lines = ingredients(c.later);
    const tool_run run = run_tool_on(print_out_of({first, later}));
    EXPECT_EQ(run.console, done_console);
    EXPECT_EQ(run.exit_status, 0);
    ASSERT_TRUE(run.results.has_value());
    EXPECT_EQ(*run.results, heading_for(c.first) + row_for(c.first) + row_for(c.later));
    const std::vector<std::string> rows = rows_of(*run.results);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(field_count(rows[0]), 41u + static_cast<std::size_t>(c.first));
    EXPECT_EQ(field_count(rows[1]), 41u + static_cast<std::size_t>(c.first));
    EXPECT_EQ(field_count(rows[2]), 41u + static_cast<std::size_t>(c.later));
  }
}

// "***" is looked for in the first 3 characters of the lines after the density line, "THE MOL"
// in the first 7 of the lines after a value line; the lines counted off after a marker are never
// looked at. A single block throughout: a marker missed leaves the search at the end of the data.
TEST(CaseBlockEdges, MarkerLines) {
  struct marker_case {
    const char* what;
    std::function<std::string()> print_out;
    std::string console;
    std::string results;
  };
  const auto one = [](auto change) {
    return [change] {
      case_block block;
      change(block);
      return print_out_of({block});
    };
  };
  const std::string whole = print_out_of({case_block{}});
  const std::vector<marker_case> cases = {
      {"exactly ***", one([](case_block& b) { b.chamber_marker_line = "***"; }), done_console,
       default_heading_row + default_case_row},
      {"*** RESULTS", one([](case_block& b) { b.chamber_marker_line = "*** RESULTS"; }), done_console,
       default_heading_row + default_case_row},
      {"the density line starts with ***",
       one([](case_block& b) { b.density_line = "***" + b.density_line.substr(3); }), done_console,
       default_heading_row + default_case_row},
      {"*** in the lines counted off after the marker",
       [whole] { return replaced(whole, "*** CHAMBER ***\r\n \r\n", "*** CHAMBER ***\r\n***\r\n"); },
       done_console, default_heading_row + default_case_row},
      {"a leading blank before ***", one([](case_block& b) { b.chamber_marker_line = " *** CHAMBER ***"; }),
       failure_console(62, 250), ""},
      {"exactly THE MOL for the exhaust", one([](case_block& b) { b.exhaust_weight_line = "THE MOL"; }),
       done_console, default_heading_row + " 70 \t 30 \t" + value_fields_with(24, " 0 ") + "\r\n"},
      {"THE MOLECULAR WEIGHT",
       one([](case_block& b) { b.chamber_weight_line = at_column("THE MOLECULAR WEIGHT", 39, "14"); }),
       done_console, default_heading_row + default_case_row},
      {"THE MOL in the lines counted off after the weight",
       [whole] {
         return replaced(whole, "\r\n EXHAUST\r\n", "\r\n" + at_column("THE MOL WT", 39, "99") + "\r\n");
       },
       done_console, default_heading_row + default_case_row},
      // The chamber search passes "THE MO" and takes the exhaust weight line; the exhaust search
      // then finds no marker.
      {"THE MO", one([](case_block& b) { b.chamber_weight_line = at_column("THE MO", 39, "14"); }),
       failure_console(62, 270), ""},
      {"the mol", one([](case_block& b) { b.chamber_weight_line = at_column("the mol wt", 39, "14"); }),
       failure_console(62, 270), ""},
  };
  for (const marker_case& c : cases) {
    SCOPED_TRACE(c.what);
    const tool_run run = run_tool_on(c.print_out());
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.exit_status, c.console == done_console ? 0 : 62);
    EXPECT_EQ(run.results, c.results);
  }
}

// The run ends normally only when the data end where a block would start; data ending anywhere
// inside a block stop it with 62, at the step that wanted the line, after every complete row.
TEST(CaseBlockEdges, WhereTheDataEnd) {
  struct end_case {
    const char* what;
    std::function<std::string(const std::string&)> ending;  // of two complete blocks
    std::string console;
  };
  const auto then = [](std::string tail) { return [tail](const std::string& all) { return all + tail; }; };
  const std::vector<end_case> cases = {
      {"right after the shifting line's line end", then(""), done_console},
      {"the shifting line without its line end",
       [](const std::string& all) { return all.substr(0, all.size() - 2); }, done_console},
      {"the end-of-data mark after the shifting line", then("\x1A"), done_console},
      {"the end-of-data mark, then more lines", then("\x1A CASE\r\n \r\n"), done_console},
      {"the end-of-data mark in place of the last line end",
       [](const std::string& all) { return all.substr(0, all.size() - 2) + "\x1A\r\n"; }, done_console},
      {"one empty line", then("\r\n"), failure_console(62, 210)},
      {"three lines of blanks", then(" \r\n  \r\n   \r\n"), failure_console(62, 210)},
      {"four empty lines", then("\r\n\r\n\r\n\r\n"), failure_console(62, 220)},
      {"five empty lines: no ingredients", then("\r\n\r\n\r\n\r\n\r\n"), failure_console(62, 240)},
      {"six empty lines: an empty density line", then("\r\n\r\n\r\n\r\n\r\n\r\n"), failure_console(62, 250)},
  };
  const std::string two_blocks = print_out_of({case_block{}, case_block{}});
  for (const end_case& c : cases) {
    SCOPED_TRACE(c.what);
    const tool_run run = run_tool_on(c.ending(two_blocks));
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.exit_status, c.console == done_console ? 0 : 62);
    EXPECT_EQ(run.results, default_heading_row + default_case_row + default_case_row);
  }
}

// Each value line, short of values in the ways that stop the run, in the first and in a later
// block: failure 5 at the same step every time.
TEST(CaseBlockEdges, ValueLineShortOfValuesStopsWith5) {
  struct value_line {
    const char* name;
    std::string case_block::*line;
    int count;
  };
  const value_line lines[] = {{"chamber", &case_block::chamber_line, 9},
                              {"exhaust", &case_block::exhaust_line, 9},
                              {"frozen", &case_block::frozen_line, 9},
                              {"shifting", &case_block::shifting_line, 10}};
  const auto values = [](int count) {
    std::string list;
    for (int v = 1; v <= count; ++v) list += std::to_string(v) + (v < count ? " " : "");
    return list;
  };
  for (const value_line& l : lines) {
    for (const std::string& short_line : {values(l.count - 1), values(l.count - 2) + " ",
                                          values(l.count - 2) + "    ", "   " + values(1) + " ", std::string()}) {
      SCOPED_TRACE(std::string(l.name) + " line '" + short_line + "'");
      case_block block;
      block.*l.line = short_line;
      expect_block_stops_the_run(block, 5, 321);
    }
  }
}

// One value missing from a line that ends with a blank reads as 0; blanks of any number, before
// and between the values, are one separator.
TEST(CaseBlockEdges, ValueLineOneShortWithATrailingBlankEndsInZero) {
  case_block block;
  block.chamber_line = "5   6 7 8 9 10 11 12 ";
  block.exhaust_line = "     15 16 17 18 19 20 21 22    ";
  block.frozen_line = "25 26 27 28 29 30 31 32 ";
  block.shifting_line = "34 35 36 37 38 39 40 41 42 ";
  const tool_run run = run_tool_on(print_out_of({block}));
  EXPECT_EQ(run.console, done_console);
  std::string fields = value_fields_with(0, "");
  for (int zero : {13, 23, 33, 43}) fields = replaced(fields, whole_number_field(zero), " 0 ");
  EXPECT_EQ(run.results, default_heading_row + " 70 \t 30 \t" + fields + "\r\n");
}

// A field beyond single precision stops the run with 6 at the step that decodes it. Fields are
// decoded as the block is read, before any item of its row is written: the file holds the
// complete rows before it and not one byte of the row the field belongs to.
TEST(CaseBlockEdges, FieldBeyondSinglePrecisionStopsWith6) {
  struct overflow_case {
    const char* where;
    std::function<void(case_block&)> put;
    int location;
  };
  const std::vector<overflow_case> cases = {
      {"ingredient amount", [](case_block& b) { b.ingredient_lines[1] = at_column("   FUEL", 41, "1E39"); }, 231},
      {"density, first value",
       [](case_block& b) { b.density_line = at_column(at_column(" DENSITY", 27, "1E39"), 47, "4"); }, 241},
      {"density, second value",
       [](case_block& b) { b.density_line = at_column(at_column(" DENSITY", 27, "3"), 47, "1E39"); }, 242},
      {"first chamber value", [](case_block& b) { b.chamber_line = "   1E39 6 7 8 9 10 11 12 13"; }, 320},
      {"fourth chamber value", [](case_block& b) { b.chamber_line = "   5 6 7 1E39 9 10 11 12 13"; }, 322},
      {"chamber weight", [](case_block& b) { b.chamber_weight_line = at_column("THE MOL WT", 39, "1E39"); }, 261},
      {"first exhaust value, negative", [](case_block& b) { b.exhaust_line = "  -1E39 16 17 18 19 20 21 22 23"; },
       320},
      {"exhaust weight", [](case_block& b) { b.exhaust_weight_line = at_column("THE MOL WT", 39, "1E39"); }, 271},
      {"last frozen value", [](case_block& b) { b.frozen_line = "   25 26 27 28 29 30 31 32 1E39"; }, 322},
      {"last shifting value", [](case_block& b) { b.shifting_line = "   34 35 36 37 38 39 40 41 42 1E39"; }, 322},
  };
  for (const overflow_case& c : cases) {
    SCOPED_TRACE(c.where);
    case_block block;
    c.put(block);
    expect_block_stops_the_run(block, 6, c.location, 2);
  }
}

}  // namespace
}  // namespace tornevix::testing
