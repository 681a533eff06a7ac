// A broken case of the modern layout no longer drops the rest of its file: it is told with its line,
// it has no row, and the reading goes on at the next ingredient heading line, the cases after it
// keeping their numbers in the file. The same with one thread and in batches on several. The
// classic layout, which has no marker to go on at, and the classic run stop as before.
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

// The CASE field of every row of a TSV table, with the first ingredient amount: "CASE AMOUNT".
std::vector<std::string> cases_and_amounts(const std::string& table) {
  std::vector<std::string> rows;
  for (std::size_t at = table.find('\n') + 1; at < table.size(); at = table.find('\n', at) + 1) {
    const std::size_t case_start = table.find('\t', at) + 1;
    const std::size_t amount_start = table.find('\t', case_start) + 1;
    rows.push_back(table.substr(case_start, amount_start - 1 - case_start) + " " +
                   table.substr(amount_start, table.find('\t', amount_start) - amount_start));
  }
  return rows;
}

std::string numbered_case(int number) {
  return " Run " + std::to_string(number) + " of 20\r\n" +
         modern_case({ingredient("1", "OXIDIZER", std::to_string(number)), ingredient("2", "FUEL", "30")});
}

// The case without its performance block: the next case's heading comes first.
std::string without_performance(int number) {
  std::string bytes = numbered_case(number);
  bytes.resize(bytes.find(" *** PERFORMANCE"));
  return bytes;
}

std::vector<std::string> expected_cases(int count, const std::vector<int>& broken) {
  std::vector<std::string> rows;
  for (int c = 1; c <= count; ++c)
    if (std::find(broken.begin(), broken.end(), c) == broken.end())
      rows.push_back(std::to_string(c) + " " + std::to_string(c));
  return rows;
}

// The line of `bytes` on which `text` stands first after `from`.
std::string line_of(const std::string& bytes, const std::string& text, std::size_t from = 0) {
  const std::size_t at = bytes.find(text, from);
  return std::to_string(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
}

TEST(BrokenCases, TheCasesAfterABrokenOneKeepTheirPlace) {
  std::string sweep;
  for (int c = 1; c <= 20; ++c) sweep += c == 5 ? without_performance(c) : numbered_case(c);
  scratch_directory where;
  where.write("sweep.txt", sweep);
  where.write("after.txt", numbered_case(1));
  for (const char* jobs : {"1", "4"}) {
    const tool_run run = run_in(where, {"sweep.txt", "after.txt", "-j", jobs});
    EXPECT_EQ(run.exit_status, 62) << jobs;
    // Case 5's last line read is case 6's heading.
    EXPECT_EQ(run.errors,
              "tornevix: sweep.txt:" + line_of(sweep, "Code", sweep.find(" Run 6 of 20")) +
                  ": the next case begins inside case 5: no IMPULSE heading after the exhaust section "
                  "(failure 62)\n")
        << jobs;
    std::vector<std::string> expected = expected_cases(20, {5});
    expected.emplace_back("1 1");  // after.txt
    EXPECT_EQ(cases_and_amounts(run.console), expected) << jobs;
  }
}

// Broken cases of every kind in one file: each is told in order, the exit status is the first's
// number, and every other case has its row.
TEST(BrokenCases, EachBrokenCaseIsTold) {
  std::string short_values = numbered_case(2);
  short_values.replace(short_values.find("   25 26 27 28 29 30 31 32 33"), 29, "   25 26 27");
  std::string beyond = numbered_case(4);
  beyond.replace(beyond.find("   5 6 7"), 8, "   5 1E39 7");
  std::vector<std::string> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back(ingredient(std::to_string(i), "INGREDIENT", "6"));
  // Without its shifting line, a case reads the next case's heading (no 'Run 9 of 20' line before
  // it) as that line: the next case is read from that heading all the same.
  std::string no_shifting = numbered_case(8);
  no_shifting.resize(no_shifting.find("   34 35 36"));
  const std::string ninth = modern_case({ingredient("1", "OXIDIZER", "9"), ingredient("2", "FUEL", "30")});
  const std::string bytes = numbered_case(1) + short_values + numbered_case(3) + beyond + numbered_case(5) +
                            " Run 6 of 20\r\n" + modern_case(eleven) + numbered_case(7) + no_shifting + ninth +
                            without_performance(10);
  scratch_directory where;
  where.write("many.txt", bytes);
  for (const char* jobs : {"1", "3"}) {
    const tool_run run = run_in(where, {"many.txt", "-j", jobs});
    EXPECT_EQ(run.exit_status, 5) << jobs;
    EXPECT_EQ(run.errors,
              "tornevix: many.txt:37: 3 values on the frozen performance line of case 2, 9 expected (failure 5)\n"
              "tornevix: many.txt:66: a value beyond single precision: 1E39 (failure 6)\n"
              "tornevix: many.txt:108: an eleventh ingredient line in case 6 (10 at most) (failure 9)\n"
              "tornevix: many.txt:161: 6 values on the shifting performance line of case 8, 10 expected "
              "(failure 5)\n"
              "tornevix: many.txt:193: the print-out ends inside case 10: no IMPULSE heading after the exhaust "
              "section (failure 62)\n")
        << jobs;
    EXPECT_EQ(cases_and_amounts(run.console), (std::vector<std::string>{"1 1", "3 3", "5 5", "7 7", "9 9"}))
        << jobs;
  }
}

// A print-out larger than a batch, with broken cases on both sides of the cuts: the table and the
// messages are those of one pass from the start, at every -j.
TEST(BrokenCases, BatchesGoOnAsOnePassDoes) {
  std::string bytes;
  std::vector<int> broken;
  const int count = 3000;  // about 1.3 MB: three batches
  for (int c = 1; c <= count; ++c) {
    const bool breaks = c % 97 == 0 || (c > 700 && c < 760 && c % 3 == 0) || c == count;
    if (breaks) broken.push_back(c);
    bytes += breaks ? without_performance(c) : numbered_case(c);
  }
  scratch_directory where;
  where.write("big.txt", bytes);
  const tool_run one = run_in(where, {"big.txt", "-j", "1"});
  EXPECT_EQ(one.exit_status, 62);
  EXPECT_EQ(cases_and_amounts(one.console), expected_cases(count, broken));
  std::size_t told = 0;
  for (std::size_t at = one.errors.find("tornevix: big.txt:"); at != std::string::npos;
       at = one.errors.find("tornevix: big.txt:", at + 1))
    ++told;
  EXPECT_EQ(told, broken.size());
  for (const char* jobs : {"2", "8"}) {
    const tool_run many = run_in(where, {"big.txt", "-j", jobs});
    EXPECT_EQ(many.exit_status, one.exit_status) << jobs;
    EXPECT_EQ(many.errors, one.errors) << jobs;
    EXPECT_EQ(many.console, one.console) << jobs;
  }
}

std::string example_print_out() {
  std::ifstream in(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The classic layout has no marker to go on at, and the classic run keeps its rules: both stop
// at the first broken case.
TEST(BrokenCases, ClassicLayoutAndClassicRunStopAsBefore) {
  std::string classic = example_print_out();
  const std::size_t second_case = classic.find(" CASE 2");
  ASSERT_NE(second_case, std::string::npos);
  const std::size_t its_shifting = classic.find("THE MOL", classic.find("THE MOL", second_case) + 1);
  classic.erase(classic.find("\r\n", its_shifting) + 2,
                classic.find(" CASE 3") - classic.find("\r\n", its_shifting) - 2);
  scratch_directory where;
  where.write("classic.txt", classic);
  const tool_run run = run_in(where, {"classic.txt"});
  EXPECT_NE(run.exit_status, 0);
  EXPECT_EQ(cases_and_amounts(run.console).size(), 1u) << run.console;

  std::string sweep;
  for (int c = 1; c <= 4; ++c) sweep += c == 2 ? without_performance(c) : numbered_case(c);
  where.write("PRINT.TXT", sweep);
  const tool_run classic_run = run_in(where, {"--layout=modern"});
  EXPECT_EQ(classic_run.exit_status, 62);
  ASSERT_TRUE(classic_run.results.has_value());
  // The heading row and case 1's row only.
  EXPECT_EQ(std::count(classic_run.results->begin(), classic_run.results->end(), '\n'), 2);
}

}  // namespace
}  // namespace tornevix::testing
