// The progress of a long run, on standard error when it is a terminal: one line, redrawn at most
// 10 times a second once the run has taken about a second, and erased at the end. Nothing is
// shown when standard error is not a terminal, and nothing ever goes to standard output.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "reading/print_out/progress_counts.hpp"

namespace tornevix {

// The line drawn for `counts` after `seconds` of the run: bytes or files done out of the total,
// the rate and the time left where the total is known.
std::string progress_line(std::uint64_t bytes_read, std::uint64_t bytes_total, std::uint64_t files_done,
                          std::uint64_t files_total, double seconds);

class progress_display {
 public:
  // `shown`: false for --quiet, which draws nothing.
  explicit progress_display(const progress_counts& counts, bool shown = true);
  ~progress_display();  // stops drawing and erases the line
  progress_display(const progress_display&) = delete;
  progress_display& operator=(const progress_display&) = delete;

 private:
  void draw_until_stopped();
  void draw_lines();
  const progress_counts& counts_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  bool drawn_ = false;
  std::thread drawer_;
};

}  // namespace tornevix
