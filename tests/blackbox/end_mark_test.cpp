// A 1Ah byte ends the data; in the file mode one with bytes after it is told as a warning, with
// its line and how many bytes were not read, and leaves the exit status alone. One as the last
// byte (a DOS end of file) is not told, and the classic run keeps its console and status.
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

std::size_t rows_of(const std::string& table) {
  return static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')) - 1;
}

const std::string one_case = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});

// 18 lines a case, each ended by CR LF.
std::string cases(int count) {
  std::string bytes;
  for (int c = 0; c < count; ++c) bytes += one_case;
  return bytes;
}

TEST(EndMark, BytesAfterItAreToldAsAWarning) {
  struct marked {
    std::string name;
    std::string bytes;
    std::size_t rows;
    std::string errors;
    int status;
  };
  std::string broken = one_case;
  broken.replace(broken.find("   5 6 7"), 8, "   5 1E39 7");
  std::string classic = print_out_of({case_block{}, case_block{}});
  const std::vector<marked> table{
      {"in its first block", cases(2) + "\x1a" + cases(3), 2,
       "tornevix: a.txt:37: warning: a 1Ah byte ends the data here; " + std::to_string(cases(3).size()) +
           " bytes after it are not read\n",
       0},
      {"amid a line", cases(1) + "  THE MOL\x1a" + "x", 1,
       "tornevix: a.txt:19: warning: a 1Ah byte ends the data here; 1 byte after it is not read\n", 0},
      {"as its last byte", cases(2) + "\x1a", 2, "", 0},
      {"after a broken case", cases(1) + broken + cases(1) + "\x1a\r\n", 2,
       "tornevix: a.txt:26: a value beyond single precision: 1E39 (failure 6)\n"
       "tornevix: a.txt:55: warning: a 1Ah byte ends the data here; 2 bytes after it are not read\n",
       6},
      {"of the classic layout", classic + "\x1a" + classic, 2,
       "tornevix: a.txt:" + std::to_string(std::count(classic.begin(), classic.end(), '\n') + 1) +
           ": warning: a 1Ah byte ends the data here; " + std::to_string(classic.size()) +
           " bytes after it are not read\n",
       0},
  };
  for (const marked& file : table) {
    scratch_directory where;
    where.write("a.txt", file.bytes);
    for (const char* jobs : {"1", "4"}) {
      const tool_run run = run_in(where, {"a.txt", "-j", jobs});
      EXPECT_EQ(run.exit_status, file.status) << file.name;
      EXPECT_EQ(run.errors, file.errors) << file.name << ", -j " << jobs;
      EXPECT_EQ(rows_of(run.console), file.rows) << file.name;
    }
  }
}

// Past the first block and past the first batch, in one pass and in batches alike.
TEST(EndMark, FarIntoALargePrintOut) {
  const std::string before = cases(3000);  // about 1.3 MB: the framing of the batches meets the mark
  const std::string after = std::string(700 * 1024, 'z') + cases(10);
  scratch_directory where;
  where.write("big.txt", before + "\x1a" + after);
  const std::string expected = "tornevix: big.txt:" + std::to_string(3000 * 18 + 1) +
                               ": warning: a 1Ah byte ends the data here; " + std::to_string(after.size()) +
                               " bytes after it are not read\n";
  for (const char* jobs : {"1", "2", "8"}) {
    const tool_run run = run_in(where, {"big.txt", "-j", jobs});
    EXPECT_EQ(run.exit_status, 0) << jobs;
    EXPECT_EQ(run.errors, expected) << jobs;
    EXPECT_EQ(rows_of(run.console), 3000u) << jobs;
  }
}

TEST(EndMark, TheClassicRunTellsNothingOfIt) {
  std::ifstream in(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT", std::ios::binary);
  const std::string example{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const tool_run plain = run_tool_on(example);
  const tool_run marked = run_tool_on(example + "\x1a" + example);
  EXPECT_EQ(marked.console, plain.console);
  EXPECT_EQ(marked.errors, "");
  EXPECT_EQ(marked.exit_status, plain.exit_status);
  EXPECT_EQ(marked.results, plain.results);
}

}  // namespace
}  // namespace tornevix::testing
