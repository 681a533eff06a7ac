// File names that only a POSIX system lets a test make, beginning with a tab or a CR: in TSV and
// CSV they are guarded as a formula is, with a leading '.
#include <gtest/gtest.h>

#include <string>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

TEST(FormulaFieldsPosix, FileNamesThatBeginWithATabOrACarriageReturnGetAQuoteMark) {
  scratch_directory where;
  const std::string bytes = modern_case({ingredient("1", "OXIDIZER", "70")});
  struct name_case {
    std::string name;
    std::string tsv;  // the row's first field
    std::string csv;
  };
  const name_case cases[] = {
      {"\r=cmd.txt", "' =cmd.txt", "\"'\r=cmd.txt\""},
      {"\t@a.txt", "' @a.txt", "'\t@a.txt"},
      {"\rplain.txt", "' plain.txt", "\"'\rplain.txt\""},
      {"plain\t.txt", "plain .txt", "plain\t.txt"},
  };
  for (const name_case& c : cases) {
    SCOPED_TRACE(c.tsv);
    where.write(c.name, bytes);
    const tool_run tsv = run_in(where, {c.name});
    EXPECT_EQ(tsv.exit_status, 0) << tsv.errors;
    EXPECT_EQ(tsv.console.substr(tsv.console.find('\n') + 1, c.tsv.size() + 3), c.tsv + "\t1\t");
    const tool_run csv = run_in(where, {"--format=csv", "-o", "t.csv", c.name});
    EXPECT_EQ(csv.exit_status, 0) << csv.errors;
    const std::string table = where.read("t.csv");
    EXPECT_EQ(table.substr(table.find("\r\n") + 2, c.csv.size() + 3), c.csv + ",1,");
  }
}

}  // namespace
}  // namespace tornevix::testing
