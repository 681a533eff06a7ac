// The benchmark's generators of the modern layout, of dense classic print-outs and of a folder of
// print-outs agree with the tool: every case they write is read, one row each, with the numbers
// the same whatever the decimal mark and line ends, and each file of the folder is read by the
// layout its listing names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

const std::filesystem::path bench_dir = TORNEVIX_BENCH_DIR;

std::string quoted(const std::filesystem::path& path) { return '\'' + path.string() + '\''; }

// Runs a generator with `arguments`; its standard output is returned.
std::string generate(const scratch_directory& where, const std::string& generator, const std::string& arguments) {
  const std::filesystem::path report = where.path / "report";
  const std::string command = std::string(TORNEVIX_PYTHON) + " " + quoted(bench_dir / generator) + " " +
                              arguments + " > " + quoted(report);
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const std::string text = where.read("report");
  std::filesystem::remove(report);
  return text;
}

// The rows of a results table, each without its CR LF; the last line must be ended too.
std::vector<std::string> rows_of(const std::string& table) {
  std::vector<std::string> rows;
  std::size_t from = 0;
  for (std::size_t end; (end = table.find("\r\n", from)) != std::string::npos; from = end + 2) {
    rows.push_back(table.substr(from, end - from));
  }
  EXPECT_EQ(from, table.size()) << "a row not ended by CR LF";
  return rows;
}

tool_run run_with_layout(const scratch_directory& where, const std::string& layout) {
  run_options options;
  options.arguments = {"--layout=" + layout};
  return run_tool_in(where, options);
}

std::vector<std::string> fields_of_row(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream in(row);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// The print-out's text of a number (a decimal point or comma) as the tool's single precision.
float printed_value(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return std::stof(text);
}

// The density pair of each case, at columns 27 and 47 of its density line, in print-out order.
std::vector<std::pair<float, float>> printed_densities(const std::string& print_out) {
  std::vector<std::pair<float, float>> densities;
  std::istringstream lines(print_out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("THE PROPELLANT DENSITY IS ")) {
      densities.emplace_back(printed_value(line.substr(26, 7)), printed_value(line.substr(46, 7)));
    }
  }
  return densities;
}

struct modern_variant {
  const char* name;
  const char* options;
  const char* amount;  // cases, or a size
};
void PrintTo(const modern_variant& variant, std::ostream* out) { *out << variant.name; }

class ModernSweep : public ::testing::TestWithParam<modern_variant> {};

// Each variant is read whole, and its table is that of the plain print-out of the same seed: the
// decimal commas are read as points, CR LF as LF, and a size gives the cases a count would.
TEST_P(ModernSweep, ToolReadsEveryCaseWithTheSameNumbers) {
  scratch_directory plain, variant;
  std::istringstream plain_report(
      generate(plain, "generate_modern_print_out.py", "3 60 " + quoted(plain.path / "PRINT.TXT")));
  std::istringstream report(generate(
      variant, "generate_modern_print_out.py",
      std::string(GetParam().options) + " 3 " + GetParam().amount + " " + quoted(variant.path / "PRINT.TXT")));
  std::size_t cases = 0, bytes = 0;
  report >> cases >> bytes;
  const std::string print_out = variant.read("PRINT.TXT");
  ASSERT_EQ(print_out.size(), bytes);
  ASSERT_GE(cases, 20u);
  EXPECT_EQ(print_out.find('\x1a'), std::string::npos);

  const tool_run run = run_with_layout(variant, "modern");
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_TRUE(run.console.ends_with("\nDONE\n")) << run.console;
  ASSERT_TRUE(run.results.has_value());
  const std::vector<std::string> rows = rows_of(*run.results);
  ASSERT_EQ(rows.size(), cases + 1);  // the heading row, then one row per case
  // Each row holds its case's densities where the ingredient amounts end: the values stand at the
  // columns the tool reads.
  const std::vector<std::pair<float, float>> densities = printed_densities(print_out);
  ASSERT_EQ(densities.size(), cases);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const std::vector<std::string> fields = fields_of_row(rows[i]);
    ASSERT_GE(fields.size(), 43u);  // 2 to 10 ingredients, then 41 values
    ASSERT_LE(fields.size(), 51u);
    const std::size_t ingredients = fields.size() - 41;
    EXPECT_EQ(static_cast<float>(std::stod(fields[ingredients])), densities[i - 1].first);
    EXPECT_EQ(static_cast<float>(std::stod(fields[ingredients + 1])), densities[i - 1].second);
  }

  const tool_run plain_run = run_with_layout(plain, "modern");
  ASSERT_TRUE(plain_run.results.has_value());
  const std::vector<std::string> plain_rows = rows_of(*plain_run.results);
  const std::size_t common = std::min(rows.size(), plain_rows.size());
  ASSERT_GE(common, 21u);
  for (std::size_t i = 0; i < common; ++i) EXPECT_EQ(rows[i], plain_rows[i]) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Variants, ModernSweep,
                         ::testing::Values(modern_variant{"Points", "", "60"},
                                           modern_variant{"DecimalCommas", "--decimal-comma", "60"},
                                           modern_variant{"CrLf", "--crlf", "60"},
                                           modern_variant{"DecimalCommasCrLf", "--decimal-comma --crlf", "60"},
                                           modern_variant{"BySize", "", "0.1MB"}),
                         [](const ::testing::TestParamInfo<modern_variant>& variant) {
                           return std::string(variant.param.name);
                         });

TEST(ModernSweepLayout, RunsOfSweepsFromTheSeed) {
  scratch_directory where;
  std::istringstream report(generate(where, "generate_modern_print_out.py", "5 80 " + quoted(where.path / "a")));
  std::size_t cases = 0;
  report >> cases;
  ASSERT_EQ(cases, 80u);
  // 'Run N of M' lines: one per case, N counting 1 to M within each sweep.
  std::istringstream lines(where.read("a"));
  std::size_t runs = 0, expected_next = 1, of = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(" Run ")) continue;
    std::size_t n = 0, m = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), " Run %zu of %zu", &n, &m), 2) << line;
    if (n == 1) expected_next = 1, of = m;
    EXPECT_EQ(n, expected_next) << line;
    EXPECT_EQ(m, of) << line;
    expected_next = n + 1;
    ++runs;
  }
  EXPECT_EQ(runs, cases);
  EXPECT_EQ(generate(where, "generate_modern_print_out.py", "5 80 " + quoted(where.path / "b")), report.str());
  EXPECT_EQ(where.read("a"), where.read("b"));
  generate(where, "generate_modern_print_out.py", "6 80 " + quoted(where.path / "c"));
  EXPECT_NE(where.read("a"), where.read("c"));
}

// Every file the listing names exists and is read whole by its layout; the totals add up.
TEST(PrintOutFolder, ToolReadsEveryFileByItsLayout) {
  scratch_directory where;
  const std::filesystem::path folder = where.path / "print-outs";
  std::istringstream listing(generate(where, "generate_print_out_folder.py", "4 24 " + quoted(folder)));
  std::vector<std::string> lines;
  for (std::string line; std::getline(listing, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u);
  std::size_t files = 0, all_cases = 0, all_bytes = 0;
  std::istringstream(lines.back()) >> files >> all_cases >> all_bytes;
  EXPECT_EQ(files, 24u);
  lines.pop_back();

  std::size_t cases_seen = 0, bytes_seen = 0, classic_files = 0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    std::istringstream fields(line);
    std::string layout;
    std::size_t cases = 0;
    fields >> layout >> cases;
    std::string name;
    std::getline(fields >> std::ws, name);
    ASSERT_TRUE(layout == "modern" || layout == "classic");
    classic_files += layout == "classic";
    const std::filesystem::path file = folder / name;
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    const std::size_t size = static_cast<std::size_t>(std::filesystem::file_size(file));
    EXPECT_GE(size, 2000u);
    EXPECT_LE(size, 260000u);

    scratch_directory run_in;
    std::filesystem::copy_file(file, run_in.path / "PRINT.TXT");
    const tool_run run = run_with_layout(run_in, layout);
    EXPECT_EQ(run.exit_status, 0) << run.console;
    ASSERT_TRUE(run.results.has_value());
    EXPECT_EQ(rows_of(*run.results).size(), cases + 1);
    cases_seen += cases;
    bytes_seen += size;
  }
  EXPECT_EQ(cases_seen, all_cases);
  EXPECT_EQ(bytes_seen, all_bytes);
  EXPECT_GE(classic_files, 1u);
  EXPECT_LE(classic_files, 8u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            24);
}

// The dense classic print-out: short blocks, each read as one row, as in the file mode on several
// threads (in batches smaller than the print-out) and in the run without file arguments.
TEST(DenseClassicPrintOut, ShortBlocksAreReadOneRowEach) {
  scratch_directory where;
  std::istringstream report(
      generate(where, "generate_print_out.py", "--dense 3 400 " + quoted(where.path / "PRINT.TXT")));
  std::size_t cases = 0, bytes = 0;
  report >> cases >> bytes;
  ASSERT_EQ(cases, 400u);
  EXPECT_LT(bytes, 400u * 2400);  // about 2 KB a block
  const tool_run classic = run_with_layout(where, "classic");
  EXPECT_EQ(classic.exit_status, 0) << classic.console;
  ASSERT_TRUE(classic.results.has_value());
  EXPECT_EQ(rows_of(*classic.results).size(), cases + 1);
  run_options file_mode;
  file_mode.arguments = {"PRINT.TXT", "-j", "4"};
  const tool_run run = run_tool_in(where, file_mode);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(static_cast<std::size_t>(std::count(run.console.begin(), run.console.end(), '\n')), cases + 1);
}

}  // namespace
}  // namespace tornevix::testing
