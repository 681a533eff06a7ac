// The report page's bounds through the tool: a folder of 2,000 one-case print-outs with 3,043
// ingredient names gives a page of a few megabytes whose table keeps the columns of what most of
// its rows have and says exactly what it left out, while the table output keeps every column; the
// sweeps draw at most 24 charts, 28 lines in a chart and 12,000 points, and say what they left
// out; the lists of files and failures stop at 2,000 and 1,000.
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

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// `text` with `from` (which it holds) replaced by `to`, padded with blanks to the same width.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return text;
  std::string padded = to;
  padded.resize(std::max(from.size(), to.size()), ' ');
  return text.replace(at, from.size(), padded);
}

// The note of the page whose start tag begins with `start`, up to its end.
std::string note_of(const std::string& page, const std::string& start) {
  const std::size_t at = page.find(start);
  if (at == std::string::npos) return {};
  const std::size_t text = page.find('>', at) + 1;
  return page.substr(text, page.find("</p>", text) - text);
}

// The heading row of a TSV table, field by field.
std::vector<std::string> headings_of(const std::string& tsv) {
  std::vector<std::string> headings;
  const std::string line = tsv.substr(0, tsv.find('\n'));
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    headings.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  headings.push_back(line.substr(start));
  return headings;
}

// 2,000 print-outs of one case each, the published KNSB print-out with its ingredients renamed:
// print-out k holds OXIDIZER k (2,000 names) and BINDER k mod 1043 (1,043 names), and one chamber
// product of its own, Xk, for KCN. Each has the 5 elements H C N O K and 24 other products.
constexpr int print_outs = 2000;
struct many_one_case_print_outs {
  scratch_directory where;
  many_one_case_print_outs() {
    const std::string knsb =
        file_bytes(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "published" / "02 KNSB.txt");
    std::filesystem::create_directory(where.path / "many");
    for (int k = 0; k < print_outs; ++k) {
      std::string bytes = replaced(knsb, "POTASSIUM NITRATE", "OXIDIZER " + std::to_string(k));
      bytes = replaced(bytes, "SORBITOL         ", "BINDER " + std::to_string(k % 1043));
      bytes = replaced(bytes, "KCN     ", 'X' + std::to_string(k));
      std::string name = std::to_string(k);
      where.write("many/" + std::string(4 - name.size(), '0') + name + ".txt", bytes);
    }
  }
};

// Every column: SOURCE, CASE, the 3,043 amounts, the 41 values, 3 × 3,043 of ingredients, RUN,
// TOTAL WEIGHT, 3,043 shares and 5 elements of mixture, 8 of heat, 2,024 species and 11 of motor:
// 17,308. The page has room for 250,000 cells / 2,000 rows = 125 columns. The 64 of no one name
// stay; the 5 elements and the 24 products every row has take 29; the ingredients of the most
// rows (BINDER 0 to 956, in 2 rows each) take 5 columns each: BINDER 0 to BINDER 5 fit in the 32
// left, and the last 2 columns fit no ingredient.
TEST(ReportBounds, ManyOneCasePrintOutsWithManyIngredientsGiveAPageOfAFewMegabytes) {
  const many_one_case_print_outs folder;
  const tool_run run = run_in(folder.where, {"--columns=all", "--report=page.html", "-o", "table.tsv", "many"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string page = folder.where.read("page.html");
  // 3.5 MB as measured; the page before its columns were bounded took 314 MB.
  EXPECT_LT(page.size(), 6u * 1000 * 1000);
  EXPECT_EQ(note_of(page, "<p class=\"note\" id=\"table-columns-cut\""),
            "The page's table shows 123 of the table's 17308 columns: it leaves out 3037 of the 3043 columns of "
            "amounts, 9111 of the 9129 of ingredients, 3037 of the 3050 of mixture and 2000 of the 2024 of "
            "species, and keeps those of the 6 ingredients, 5 elements and 24 species that most of its rows "
            "have. The tool's table output has every column.");
  EXPECT_EQ(count_of(page, "<th scope=\"col\">"), 123u);
  EXPECT_EQ(count_of(page.substr(page.find("id=\"cases\"")), "<td>"), 123u * print_outs);  // the table's
  EXPECT_NE(page.find("<button type=\"button\">BINDER 5 DENS</button>"), std::string::npos);
  EXPECT_EQ(page.find("<button type=\"button\">BINDER 6</button>"), std::string::npos);
  EXPECT_EQ(page.find("<button type=\"button\">OXIDIZER 0</button>"), std::string::npos);
  EXPECT_NE(page.find("<button type=\"button\">CHAMBER H2O</button>"), std::string::npos);
  EXPECT_EQ(page.find("<button type=\"button\">CHAMBER X0</button>"), std::string::npos);

  // The table output has every column, and every row.
  const std::string table = folder.where.read("table.tsv");
  const std::vector<std::string> headings = headings_of(table);
  EXPECT_EQ(headings.size(), 17308u);
  for (int k = 0; k < print_outs; ++k) {
    EXPECT_EQ(std::count(headings.begin(), headings.end(), "OXIDIZER " + std::to_string(k)), 1) << k;
    EXPECT_EQ(std::count(headings.begin(), headings.end(), "CHAMBER X" + std::to_string(k)), 1) << k;
  }
  EXPECT_EQ(count_of(table, "\n"), print_outs + 1u);
}

// The default columns: 2 + 3,043 + 41. Of the 125, the 43 of no ingredient stay and the 82
// ingredients of the most rows (BINDER 0 to BINDER 81) take one each.
TEST(ReportBounds, TheDefaultColumnsKeepTheIngredientsOfTheMostRows) {
  const many_one_case_print_outs folder;
  const tool_run run = run_in(folder.where, {"--report=page.html", "-o", "table.tsv", "many"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string page = folder.where.read("page.html");
  // 2.8 MB as measured; 56 MB before.
  EXPECT_LT(page.size(), 4u * 1000 * 1000);
  EXPECT_EQ(note_of(page, "<p class=\"note\" id=\"table-columns-cut\""),
            "The page's table shows 125 of the table's 3086 columns: it leaves out 2961 of the 3043 columns of "
            "amounts, and keeps those of the 82 ingredients that most of its rows have. The tool's table output "
            "has every column.");
  EXPECT_EQ(count_of(page, "<th scope=\"col\">"), 125u);
  EXPECT_NE(page.find("<button type=\"button\">BINDER 81</button>"), std::string::npos);
  EXPECT_EQ(page.find("<button type=\"button\">BINDER 82</button>"), std::string::npos);
  EXPECT_EQ(headings_of(folder.where.read("table.tsv")).size(), 3086u);
}

// A study the size of a real one keeps every column and draws every point: 300 cases of 6
// print-outs with 75 ingredients in all, every group asked.
TEST(ReportBounds, AStudyOfAFewHundredCasesAndTensOfIngredientsIsNotCut) {
  scratch_directory where;
  std::string study;
  for (int f = 0; f < 6; ++f) {
    std::string bytes;
    for (int k = 0; k < 50; ++k) {
      std::vector<std::string> lines;
      for (int i = 0; i < 7; ++i)
        lines.push_back(ingredient(std::to_string(i + 1), "INGREDIENT " + std::to_string(f * 7 + (k + i) % 40),
                                   std::to_string(10 + k % 9)));
      bytes += modern_case(lines);
    }
    where.write("study" + std::to_string(f) + ".txt", bytes);
  }
  const tool_run run = run_in(where, {"--columns=all", "--report=page.html", "-o", "table.tsv", "study0.txt",
                                      "study1.txt", "study2.txt", "study3.txt", "study4.txt", "study5.txt"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string page = where.read("page.html");
  EXPECT_EQ(page.find("table-columns-cut"), std::string::npos);
  EXPECT_EQ(count_of(page, "<th scope=\"col\">"), headings_of(where.read("table.tsv")).size());
  EXPECT_EQ(page.find("sweeps-cut"), std::string::npos);
  EXPECT_EQ(page.find("Thinned"), std::string::npos);
}

// The published KNSB print-out with `count` more chamber products, LETTER0000 on, four to a line.
std::string knsb_with_products(char letter, int count) {
  std::string bytes =
      file_bytes(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "published" / "02 KNSB.txt");
  std::string lines;
  for (int i = 0; i < count; i += 4) {
    for (int k = i; k < i + 4 && k < count; ++k) {
      const std::string number = std::to_string(10000 + k).substr(1);
      lines += " 1,000000e-006 " + (letter + number) + std::string(8 - 1 - number.size(), ' ') + "  ";
    }
    lines += "\n";
  }
  const std::size_t first_product = bytes.find(" 9,275804e-001 H2O");
  bytes.insert(bytes.find('\n', first_product) + 1, lines);
  return bytes;
}

// A table of few rows shows 2,000 columns at most, and so does the list of one case. Of one case
// of 2,100 products of its own (4 to a line): 2 + 41 + 2 + 8 + 11 columns of no name, 2
// ingredients of 5 columns each, 5 elements, 2,125 species; its 1,936 columns beside those of no
// name hold the ingredients, the elements and 1,921 species, the first in the table's order (the 4
// of the list's first line, then A0000 to A1916). With a second print-out of 1,100 products of
// its own: 3,225 species, of which the 25 both cases have and the first 1,896 of the first
// print-out's are kept.
TEST(ReportBounds, AFewRowsOfManyColumnsShowTwoThousandColumnsAtMost) {
  scratch_directory where;
  where.write("a.txt", knsb_with_products('A', 2100));
  where.write("b.txt", knsb_with_products('B', 1100));
  const tool_run one = run_in(where, {"--columns=all", "--report=one.html", "-o", "one.tsv", "a.txt"});
  ASSERT_EQ(one.exit_status, 0) << one.errors;
  EXPECT_EQ(headings_of(where.read("one.tsv")).size(), 2204u);
  EXPECT_EQ(note_of(where.read("one.html"), "<p class=\"note\" id=\"table-columns-cut\""),
            "The page's table shows 2000 of the table's 2204 columns: it leaves out 204 of the 2125 columns of "
            "species, and keeps those of the 2 ingredients, 5 elements and 1921 species that most of its rows "
            "have. The tool's table output has every column.");
  EXPECT_NE(where.read("one.html").find("<th scope=\"row\">CHAMBER A1916</th>"), std::string::npos);
  EXPECT_EQ(where.read("one.html").find("<th scope=\"row\">CHAMBER A1917</th>"), std::string::npos);

  const tool_run two = run_in(where, {"--columns=all", "--report=two.html", "-o", "two.tsv", "a.txt", "b.txt"});
  ASSERT_EQ(two.exit_status, 0) << two.errors;
  EXPECT_EQ(headings_of(where.read("two.tsv")).size(), 3304u);
  const std::string page = where.read("two.html");
  EXPECT_EQ(note_of(page, "<p class=\"note\" id=\"table-columns-cut\""),
            "The page's table shows 2000 of the table's 3304 columns: it leaves out 1304 of the 3225 columns of "
            "species, and keeps those of the 2 ingredients, 5 elements and 1921 species that most of its rows "
            "have. The tool's table output has every column.");
  EXPECT_EQ(count_of(page, "<th scope=\"col\">"), 2000u);
  EXPECT_NE(page.find("<button type=\"button\">CHAMBER A1895</button>"), std::string::npos);
  EXPECT_EQ(page.find("<button type=\"button\">CHAMBER A1896</button>"), std::string::npos);
  EXPECT_EQ(page.find("<button type=\"button\">CHAMBER B0000</button>"), std::string::npos);
}

// A case of the modern layout of `first_ingredient` weighing `amount` and FUEL, whose impulses,
// chamber temperature, C* and molecular weight grow with `k`: a sweep's panels show them (a
// quantity the same in every case gets none).
std::string varied_case(const std::string& first_ingredient, int amount, int k) {
  std::string bytes =
      modern_case({ingredient("1", first_ingredient, std::to_string(amount)), ingredient("2", "FUEL", "30")});
  const auto replace = [&bytes](const std::string& line, const std::string& with) {
    bytes.replace(bytes.find(line), line.size(), with);
  };
  const std::string grown = std::to_string(k);
  replace("   5 6 7 8 9 10 11 12 13", "   5" + grown + " 6 7 8 9 10 11 12 13");
  replace(at_column("THE MOLECULAR WEIGHT", 39, "14"), at_column("THE MOLECULAR WEIGHT", 39, "14" + grown));
  replace("   25 26 27", "   25" + grown + " 26 27");
  replace("   34 35 36 37 38 39", "   34" + grown + " 35 36 37 38" + grown + " 39");
  return bytes;
}

// Sweeps of 3 cases, of the modern layout: `ingredient` and FUEL, the first weighing 60, 61 and 62.
std::string three_case_sweep(const std::string& first_ingredient) {
  std::string bytes;
  for (int k = 0; k < 3; ++k) bytes += varied_case(first_ingredient, 60 + k, k);
  return bytes;
}

// 31 print-outs of the same ingredients (one chart, of which 28 lines are drawn), then 30 of
// ingredients of their own, one chart each: the page draws 24 charts, the study's and 23 more,
// and leaves out the last 7 print-outs.
TEST(ReportBounds, SweepChartsAndTheLinesOfAChartStopAtTheirBoundsAndSaySo) {
  scratch_directory where;
  std::filesystem::create_directory(where.path / "runs");
  for (int f = 0; f < 31; ++f)
    where.write("runs/a" + std::to_string(100 + f) + ".txt", three_case_sweep("OXIDIZER"));
  for (int f = 0; f < 30; ++f)
    where.write("runs/b" + std::to_string(100 + f) + ".txt", three_case_sweep("OXIDIZER " + std::to_string(f)));
  const tool_run run = run_in(where, {"--report=page.html", "-o", "table.tsv", "runs"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string page = where.read("page.html");
  EXPECT_EQ(count_of(page, "<figure class=\"sweep"), 24u);
  EXPECT_EQ(
      note_of(page, "<p class=\"note\" id=\"sweeps-cut\""),
      "The page draws 24 sweep charts at most: it leaves out 7 more files that are sweeps (21 cases), which "
      "the table holds.");
  // The last print-out drawn on its own is b122; b123 on are left out.
  EXPECT_NE(page.find("data-source=\"runs/b122.txt\""), std::string::npos);
  EXPECT_EQ(page.find("runs/b123.txt\" data-cases"), std::string::npos);
  EXPECT_EQ(note_of(page, "<p class=\"note lines-cut\""),
            "The chart draws the lines of the first 28 of these 31 files; it leaves out the other 3 files (9 "
            "cases), which the table holds.");
  EXPECT_EQ(count_of(page, "<li data-source=\"runs/a"), 28u);
  EXPECT_EQ(page.find("<li data-source=\"runs/a128.txt\""), std::string::npos);
  // 5 panels of the study's 28 lines, and 23 charts of 5 lines: each line's 3 points.
  EXPECT_EQ(count_of(page, "<g class=\"series\""), 5u * 28 + 23u * 5);
  EXPECT_EQ(count_of(page, "<circle class=\"point\""), 3u * (5 * 28 + 23 * 5));
  EXPECT_EQ(count_of(where.read("table.tsv"), "\n"), 61u * 3 + 1);
}

// 10 print-outs of the same ingredients, each a sweep of 500 cases of its own amounts: 5 panels of
// 10 lines of 500 points, 25,000 in all, more than the page's 12,000. A line may keep 241 points
// at most: each longer line is thinned to 120 columns, at most 2 points each, 12,000 at most in
// all.
TEST(ReportBounds, ThePointsOfThePageStopAtTheirBoundAndTheNoteSaysHowTheLinesWereThinned) {
  scratch_directory where;
  std::string sweep_of_500;
  for (int k = 0; k < 500; ++k) sweep_of_500 += varied_case("OXIDIZER", 100 + k, k);
  std::vector<std::string> arguments{"--report=page.html", "-o", "table.tsv"};
  for (int f = 0; f < 10; ++f) {
    where.write("data" + std::to_string(10 + f) + "bar.txt", sweep_of_500);
    arguments.push_back("data" + std::to_string(10 + f) + "bar.txt");
  }
  const tool_run run = run_in(where, arguments);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string page = where.read("page.html");
  EXPECT_EQ(note_of(page, "<p class=\"note thinned\""),
            "Thinned for drawing: each line of more than 241 points shows only its lowest and highest value in "
            "each of 120 columns across x; the table holds every case.");
  const std::size_t points = count_of(page, "<circle class=\"point\"");
  EXPECT_LE(points, 12000u);
  EXPECT_GE(points, 50u * 115);
  EXPECT_EQ(count_of(where.read("table.tsv"), "\n"), 5001u);
}

// 2,003 print-outs, the first 1,002 of them ending inside their first case: the page lists the
// first 1,000 failures and the first 2,000 files, and says so.
TEST(ReportBounds, TheListsOfFilesAndFailuresStopAtTheirBoundsAndSaySo) {
  scratch_directory where;
  std::filesystem::create_directory(where.path / "runs");
  const std::string whole = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  const std::string cut = whole.substr(0, whole.find(" *** PERFORMANCE"));
  for (int f = 0; f < 2003; ++f) {
    const std::string name = std::to_string(10000 + f);
    where.write("runs/" + name + ".txt", f < 1002 ? cut : whole);
  }
  const tool_run run = run_in(where, {"--report=page.html", "-o", "table.tsv", "runs"});
  ASSERT_NE(run.exit_status, 0);
  const std::string page = where.read("page.html");
  EXPECT_EQ(count_of(page, "<li class=\"failure\""), 1000u);
  EXPECT_EQ(note_of(page, "<p class=\"note\" id=\"failures-cut\""),
            "The page lists the first 1000 of 1002 failures.");
  EXPECT_EQ(count_of(page, "<li><code>runs/"), 2000u);
  EXPECT_EQ(note_of(page, "<p class=\"note\" id=\"files-cut\""), "The page lists the first 2000 of 2003 files.");
  EXPECT_NE(page.find("<li><code>runs/11999.txt</code>: 1 case</li>"), std::string::npos);
  EXPECT_EQ(page.find("<li><code>runs/12000.txt</code>"), std::string::npos);
  EXPECT_NE(page.find("<summary>2003 files</summary>"), std::string::npos);
}

}  // namespace
}  // namespace tornevix::testing
