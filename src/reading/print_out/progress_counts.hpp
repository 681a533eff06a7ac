// What a run has done so far, counted by the threads that read, for a progress display.
#pragma once

#include <atomic>
#include <cstdint>

namespace tornevix {

struct progress_counts {
  std::atomic<std::uint64_t> bytes_read{0};
  std::atomic<std::uint64_t> bytes_total{0};  // of the files whose size is known
  std::atomic<std::uint64_t> files_done{0};
  std::uint64_t files_total = 1;
};

}  // namespace tornevix
