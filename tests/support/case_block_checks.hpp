// A check that a case block stops the run wherever it stands in the print-out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {

// `block` stops the run with failure `number` at `location` both as the first block (nothing
// written) and after `earlier` default blocks with another one after it (the heading row and the
// earlier rows written, nothing of the block's own row, nothing after it).
inline void expect_block_stops_the_run(const case_block& block, int number, int location, int earlier = 1) {
  const tool_run first = run_tool_on(print_out_of({block}));
  EXPECT_EQ(first.console, failure_console(number, location));
  EXPECT_EQ(first.exit_status, number);
  EXPECT_EQ(first.results, "");
  std::vector<case_block> blocks(static_cast<std::size_t>(earlier));
  blocks.push_back(block);
  blocks.emplace_back();
  std::string rows = default_heading_row;
  for (int i = 0; i < earlier; ++i) rows += default_case_row;
  const tool_run later = run_tool_on(print_out_of(blocks));
  EXPECT_EQ(later.console, failure_console(number, location));
  EXPECT_EQ(later.exit_status, number);
  EXPECT_EQ(later.results, rows);
}

}  // namespace tornevix::testing
