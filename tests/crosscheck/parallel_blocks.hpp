// The exhaustive checks' one way of spreading work over threads: items 0 to total - 1 in blocks
// taken in turn by each thread, each thread counting into a tally of its own, the tallies added
// at the end. Also the option that sets the number of threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace tornevix::exhaustive {

// `--threads=N` (1 to 1024) or no argument (every core); 0 for anything else.
inline unsigned thread_count_of(int argc, char** argv) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  if (argc == 1) return cores;
  if (argc == 2 && std::strncmp(argv[1], "--threads=", 10) == 0) {
    const long asked = std::strtol(argv[1] + 10, nullptr, 10);
    if (asked >= 1 && asked <= 1024) return static_cast<unsigned>(asked);
  }
  return 0;
}

// Calls check(item, tally) for every item below `total` on `threads` threads; Tally has add().
template <typename Tally, typename Check>
Tally check_in_blocks(std::uint64_t total, unsigned threads, Check check) {
  constexpr std::uint64_t block = 1u << 16;
  std::atomic<std::uint64_t> next_block{0};
  Tally totals;
  std::mutex totals_lock;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      Tally tally;
      for (;;) {
        const std::uint64_t first = next_block.fetch_add(block);
        if (first >= total) break;
        const std::uint64_t end = std::min(total, first + block);
        for (std::uint64_t item = first; item < end; ++item) check(item, tally);
      }
      const std::lock_guard<std::mutex> hold(totals_lock);
      totals.add(tally);
    });
  }
  for (std::thread& worker : workers) worker.join();
  return totals;
}

}  // namespace tornevix::exhaustive
