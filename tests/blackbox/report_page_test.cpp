// The report page through the tool: its table and sweeps from rows that waited in the scratch file,
// the ingredient --report-x names (by its name, in any letter case, or the start of one), and a name
// that names none or several.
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

// A case of the modern layout of OXIDIZER weighing `oxidizer` and FUEL the rest of 100, at the chamber
// pressure `atm`, whose impulse and temperature follow both.
std::string case_at(int oxidizer, int atm) {
  std::string bytes = modern_case({ingredient("1", "OXIDIZER", std::to_string(oxidizer)),
                                   ingredient("2", "FUEL", std::to_string(100 - oxidizer))});
  const auto replace = [&bytes](const std::string& line, const std::string& with) {
    bytes.replace(bytes.find(line), line.size(), with);
  };
  replace("   5 6 7 8 9 10 11 12 13", "   " + std::to_string(2800 + 10 * oxidizer + atm) + " 6 " +
                                          std::to_string(atm) + " " + std::to_string(atm * 147 / 10) +
                                          " 9 10 11 12 13");
  replace("   34 35 36",
          "   " + std::to_string(200 + oxidizer - (oxidizer - 70) * (oxidizer - 70) / 4 + atm) + " 35 36");
  return bytes;
}

// A pressure study of print-outs at 20 to 60 atm, each a sweep, beside single propellants, through
// the tool: the page names the lines by their pressures, draws each quantity against the pressure
// and the single propellants' scatter plots, the same bytes at every thread count; with
// --oxidizer, O/F is the sweeps' x.
TEST(ReportPage, APressureStudyAndSinglePropellantsGiveTheSamePageAtEveryThreadCount) {
  scratch_directory where;
  std::filesystem::create_directories(where.path / "runs" / "study");
  for (int atm = 20; atm <= 60; atm += 10) {
    std::string sweep;
    for (int oxidizer = 60; oxidizer <= 80; oxidizer += 2) sweep += case_at(oxidizer, atm);
    where.write("runs/study/at " + std::to_string(atm) + " atm.txt", sweep);
  }
  for (int k = 0; k < 6; ++k) {
    std::string single = case_at(55 + 3 * k, 30 + k);
    const std::string density = at_column(at_column("THE PROPELLANT DENSITY", 27, "3") + " OR", 47, "4");
    single.replace(
        single.find(density), density.size(),
        at_column(at_column("THE PROPELLANT DENSITY", 27, "0.06") + " OR", 47, "1." + std::to_string(6 + k)));
    where.write("runs/single " + std::to_string(k) + ".txt", single);
  }
  where.write("runs/notes.txt", "not a print-out\n");
  std::string first;
  for (const char* jobs : {"-j1", "-j3", "-j8"}) {
    const tool_run run = run_in(where, {jobs, "--report=page.html", "-o", "table.tsv", "runs"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string page = where.read("page.html");
    if (first.empty()) first = page;
    EXPECT_TRUE(page == first) << jobs;
  }
  EXPECT_NE(first.find("5 files with the same ingredients at 5 chamber pressures (in <code>runs/study/</code>)"),
            std::string::npos);
  EXPECT_NE(first.find("<span class=\"line-name\">20 atm (294 psi)</span> (11 cases)"), std::string::npos);
  // The single propellants are of the study's ingredients: their pressures are the study's too.
  EXPECT_NE(first.find("<figure class=\"pressure-study\" data-pressures=\"10\" data-compositions=\"11\">"),
            std::string::npos);
  EXPECT_EQ(count_of(first, "<svg class=\"chart scatter-panel\""), 2u);
  EXPECT_NE(first.find("1 file skipped as no print-out"), std::string::npos);
  EXPECT_NE(first.find("<li><code>runs/notes.txt</code></li>"), std::string::npos);
  // O/F along x: OXIDIZER's weight over FUEL's.
  const tool_run o_f = run_in(where, {"--oxidizer=OXIDIZER", "--report=o_f.html", "-o", "table.tsv", "runs"});
  ASSERT_EQ(o_f.exit_status, 0) << o_f.errors;
  const std::string page = where.read("o_f.html");
  EXPECT_NE(page.find("data-x-column=\"O/F\""), std::string::npos);
  EXPECT_NE(page.find("data-x=\"1.5\""), std::string::npos);  // 60 / 40
  EXPECT_NE(page.find("data-x=\"4\""), std::string::npos);    // 80 / 20
  EXPECT_EQ(page.find("data-x-column=\"OXIDIZER\""), std::string::npos);
}

}  // namespace
}  // namespace tornevix::testing
