// The report page through the tool: its table and sweeps from rows that waited in the scratch file,
// the ingredient --report-x names (by its name, in any letter case, or the start of one), and a name
// that names none or several.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string sweep_of_three =
    file_bytes(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "runs" / "01 AP-HTPB.txt");

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// More rows than the run keeps in memory: they wait in the scratch file, and come back for both the
// table and the page.
TEST(ReportPage, RowsThatWaitedInTheScratchFileMakeThePage) {
  scratch_directory where;
  std::string sweep;
  for (int copy = 0; copy < 3400; ++copy) sweep += sweep_of_three;  // 10,200 cases
  where.write("sweep.txt", sweep);
  const tool_run with_page = run_in(where, {"--report=sweep.html", "-o", "sweep.tsv", "-j2", "sweep.txt"});
  ASSERT_EQ(with_page.exit_status, 0) << with_page.errors;
  const tool_run table_alone = run_in(where, {"-j2", "sweep.txt"});
  EXPECT_TRUE(where.read("sweep.tsv") == table_alone.console);
  const std::string page = where.read("sweep.html");
  EXPECT_NE(page.find("data-cases=\"10200\""), std::string::npos);
  EXPECT_NE(page.find("The page shows the first 2000 of 10200 rows"), std::string::npos);
  EXPECT_EQ(count_of(page, "<tr><td>sweep.txt</td>"), 2000u);
}

// The page's table holds every column of the groups asked, in their order, each cell under its own
// heading, the motor group's warnings too: with the motor group before another group, the one case
// of the published KNSB print-out lists its molar heats under their headings and its warnings under
// WARNINGS.
TEST(ReportPage, EachCellOfTheTableStandsUnderItsHeading) {
  scratch_directory where;
  where.write("knsb.txt",
              file_bytes(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "published" / "02 KNSB.txt"));
  const tool_run run = run_in(where, {"--columns=motor,heat", "--report=page.html", "-o", "t.tsv", "knsb.txt"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string page = where.read("page.html");
  EXPECT_NE(page.find("<tr><th scope=\"row\">WARNINGS</th><td>placeholder density of POTASSIUM NITRATE and "
                      "SORBITOL</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">CP GAS CHAMBER</th><td>10.303</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">MOLS CONDENSED EXHAUST</th><td>0.321</td></tr>"), std::string::npos);
}

TEST(ReportPage, ReportXNamesAnIngredientByItsNameOrItsStart) {
  scratch_directory where;
  where.write("sweep.txt", sweep_of_three);
  for (const char* name :
       {"--report-x=ALUMINUM", "--report-x=aluminum", "--report-x=  Aluminum ", "--report-x=ALU"}) {
    const tool_run run = run_in(where, {"--report=sweep.html", name, "sweep.txt"});
    ASSERT_EQ(run.exit_status, 0) << name << ": " << run.errors;
    EXPECT_NE(where.read("sweep.html").find("against ALUMINUM"), std::string::npos) << name;
  }
}

// A name that names no ingredient, or begins more than one: told with the names it could be,
// and neither the table nor the page is written.
TEST(ReportPage, ReportXThatNamesNoneOrSeveralIsAFailureInWords) {
  scratch_directory where;
  where.write("sweep.txt", sweep_of_three);
  const tool_run none = run_in(where, {"--report=sweep.html", "--report-x=IRON", "-o", "t.tsv", "sweep.txt"});
  EXPECT_EQ(none.exit_status, 2);
  EXPECT_EQ(none.errors.rfind("tornevix: --report-x=IRON: no ingredient", 0), 0u) << none.errors;
  EXPECT_NE(none.errors.find("\"AMMONIUM PERCHLORATE\""), std::string::npos) << none.errors;
  EXPECT_FALSE(std::filesystem::exists(where.path / "sweep.html"));
  EXPECT_FALSE(std::filesystem::exists(where.path / "t.tsv"));
  const tool_run several = run_in(where, {"--report=sweep.html", "--report-x=A", "sweep.txt"});
  EXPECT_EQ(several.exit_status, 2);
  EXPECT_NE(several.errors.find("\"AMMONIUM PERCHLORATE\""), std::string::npos) << several.errors;
  EXPECT_NE(several.errors.find("\"ALUMINUM\""), std::string::npos) << several.errors;
  EXPECT_EQ(several.console, "");
}

}  // namespace
}  // namespace tornevix::testing
