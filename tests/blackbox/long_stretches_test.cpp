// Long stretches with no ingredient heading in a print-out of the modern layout: 40 MB of product
// lines between two cases, and one line of 100 MB. Read in batches, the search for the next cut
// goes on where it got to, so such a print-out is read in time that grows with its size; the test
// checks the table and the messages, the same at every -j (it times nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

TEST(LongStretches, ProductLinesAndOneHugeLineBetweenCases) {
  const auto a_case = [](const std::string& amount) {
    return modern_case({ingredient("1", "OXIDIZER", amount), ingredient("2", "FUEL", "30")});
  };
  const std::string product_line = " SPECIES   CO 0.91022  CO2 0.01502  H2 1.10451  H2O 0.42001  N2 0.27233\r\n";
  std::string bytes = a_case("70");
  const std::size_t stretch_lines = std::size_t{40} * 1000 * 1000 / product_line.size();
  bytes.reserve(150u * 1000 * 1000);
  for (std::size_t line = 0; line < stretch_lines; ++line) bytes += product_line;
  bytes += a_case("71");
  bytes.append(std::size_t{100} * 1000 * 1000, 'x');
  bytes += "\r\n";
  bytes += a_case("72");
  scratch_directory where;
  where.write("long.txt", bytes);
  bytes = std::string();

  std::string first_table;
  for (const char* jobs : {"1", "4", "15"}) {
    run_options options;
    options.arguments = {"long.txt", "-j", jobs};
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.exit_status, 0) << jobs;
    EXPECT_EQ(run.errors, "") << jobs;
    const std::string rows = run.console.substr(run.console.find('\n') + 1);
    ASSERT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3) << jobs;
    EXPECT_EQ(rows.rfind("long.txt\t1\t70\t30\t", 0), 0u) << jobs;
    EXPECT_NE(rows.find("\nlong.txt\t2\t71\t30\t"), std::string::npos) << jobs;
    EXPECT_NE(rows.find("\nlong.txt\t3\t72\t30\t"), std::string::npos) << jobs;
    if (first_table.empty()) first_table = run.console;
    EXPECT_EQ(run.console, first_table) << jobs;
  }
}

}  // namespace
}  // namespace tornevix::testing
