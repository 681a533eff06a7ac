// The benchmark's print-out generator and the tool agree: a generated print-out of about 1 MB is
// read to its end without failure, one row per generated case block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

const std::filesystem::path generator =
    std::filesystem::path(TORNEVIX_EXAMPLES_DIR).parent_path() / "bench" / "generate_print_out.py";

// Runs the generator into `where`/`name`; its report ('CASES BYTES') is left in `where`/report.
void generate(const scratch_directory& where, const std::string& seed, const std::string& cases,
              const std::string& name) {
  const std::string command = "python3 '" + generator.string() + "' " + seed + " " + cases + " '" +
                              (where.path / name).string() + "' > '" + (where.path / "report").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(GeneratedPrintOut, ToolReadsEveryCaseBlock) {
  scratch_directory where;
  generate(where, "1", "1MB", "PRINT.TXT");
  std::istringstream report(where.read("report"));
  std::size_t cases = 0, bytes = 0;
  report >> cases >> bytes;
  ASSERT_GE(bytes, 1000000u);
  EXPECT_EQ(where.read("PRINT.TXT").size(), bytes);
  ASSERT_GT(cases, 100u);  // 5 to 10 KB a case

  const tool_run run = run_tool_in(where);
  EXPECT_EQ(run.console, "Tornevix team    info@tornevix.example\n\n\nExtracting data...\n\n\nDONE\n");
  EXPECT_EQ(run.exit_status, 0);
  ASSERT_TRUE(run.results.has_value());
  std::size_t rows = 0, heading_fields = 0, complete = 0;
  for (std::size_t from = 0, end; (end = run.results->find("\r\n", from)) != std::string::npos; from = end + 2) {
    const std::string row = run.results->substr(from, end - from);
    const std::size_t fields = 1 + static_cast<std::size_t>(std::count(row.begin(), row.end(), '\t'));
    SCOPED_TRACE("row " + std::to_string(rows));
    EXPECT_GE(fields, 43u);  // 2 to 10 ingredients, then 41 values
    EXPECT_LE(fields, 51u);
    if (rows == 0) heading_fields = fields;
    if (rows == 1) {
      EXPECT_EQ(fields, heading_fields);  // the first block's names head its amounts
    }
    ++rows;
    complete = end + 2;
  }
  EXPECT_EQ(rows, cases + 1);
  EXPECT_EQ(complete, run.results->size());  // every row ended by CR LF
}

TEST(GeneratedPrintOut, SameSeedSameBytes) {
  scratch_directory where;
  generate(where, "7", "30", "a");
  generate(where, "7", "30", "b");
  generate(where, "8", "30", "c");
  EXPECT_EQ(where.read("a"), where.read("b"));
  EXPECT_NE(where.read("a"), where.read("c"));
  EXPECT_EQ(where.read("report").substr(0, 3), "30 ");
}

}  // namespace
}  // namespace tornevix::testing
