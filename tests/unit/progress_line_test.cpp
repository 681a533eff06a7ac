// The progress display's line: what is done out of the total, the rate and the time left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/progress_display.hpp"

namespace tornevix {
namespace {

TEST(ProgressLine, SaysWhatIsDoneTheRateAndTheTimeLeft) {
  struct shown {
    std::uint64_t bytes_read, bytes_total, files_done, files_total;
    double seconds;
    std::string line;
  };
  const std::vector<shown> table{
      {125'000'000, 250'000'000, 0, 1, 2.0, "tornevix: 50% of 250.0 MB, 62.5 MB/s, 0:02 left"},
      {250'000'000, 250'000'000, 0, 1, 4.0, "tornevix: 100% of 250.0 MB, 62.5 MB/s, 0:00 left"},
      // Standard input: no total, so no share and no time left.
      {3'000'000, 0, 0, 1, 1.5, "tornevix: 3.0 MB, 2.0 MB/s"},
      // Many files: counted by files.
      {40'000'000, 90'000'000, 2500, 10000, 10.0, "tornevix: 2500 of 10000 files, 40.0 MB, 4.0 MB/s, 0:30 left"},
      {0, 0, 0, 10000, 1.0, "tornevix: 0 of 10000 files, 0.0 MB, 0.0 MB/s"},
      {70, 50, 0, 1, 1.0, "tornevix: 0.0 MB, 0.0 MB/s"},  // more read than the size said
  };
  for (const shown& row : table)
    EXPECT_EQ(progress_line(row.bytes_read, row.bytes_total, row.files_done, row.files_total, row.seconds),
              row.line);
}

}  // namespace
}  // namespace tornevix
