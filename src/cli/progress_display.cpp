/*
 * Builds the text of a progress line and redraws it from a thread of its own while the run goes
 * on. That thread reads the shared counts and waits on the condition variable between drawings, so
 * it wakes early once the destructor has set stopping_ under the mutex. The destructor joins it
 * before erasing the line, so no drawing can follow the erasure. Only a reference to the counts is
 * kept: they must outlive the display.
 */
#include "cli/progress_display.hpp"

#include <cmath>
#include <new>
#include <system_error>

#include "platform/named_files.hpp"

namespace tornevix {

namespace {

using progress_clock = std::chrono::steady_clock;
constexpr auto first_drawing = std::chrono::seconds(1);
constexpr auto between_drawings = std::chrono::milliseconds(100);

// Tenths of a megabyte, rounded down: "250.0 MB".
std::string megabytes(std::uint64_t bytes) {
  // Whole-number division drops the rest: 1'250'000 bytes are 12 tenths, "1.2 MB".
  const std::uint64_t tenths = bytes / 100'000;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

std::string minutes_and_seconds(double seconds) {
  // Rounded before the split, so 59.6 seconds show as "1:00" and not as "0:60".
  const long long whole = std::llround(seconds);
  const long long within_minute = whole % 60;
  return std::to_string(whole / 60) + (within_minute < 10 ? ":0" : ":") + std::to_string(within_minute);
}

}  // namespace

std::string progress_line(std::uint64_t bytes_read, std::uint64_t bytes_total, std::uint64_t files_done,
                          std::uint64_t files_total, double seconds) {
  std::string line = "tornevix: ";
  if (files_total > 1) {
    line +=
        std::to_string(files_done) + " of " + std::to_string(files_total) + " files, " + megabytes(bytes_read);
  } else if (bytes_total != 0 && bytes_read <= bytes_total) {
    line += std::to_string(bytes_read * 100 / bytes_total) + "% of " + megabytes(bytes_total);
  } else {
    line += megabytes(bytes_read);
  }
  if (seconds > 0) {
    const double rate = static_cast<double>(bytes_read) / seconds;
    line += ", " + megabytes(static_cast<std::uint64_t>(rate)) + "/s";
    // Negative means no estimate. With several files it goes by files, not bytes: 2 of 6 done in
    // 30 s leave 30 * 4 / 2 = 60 s, "1:00 left".
    double left = -1;
    if (files_total > 1 && files_done != 0) {
      left = seconds * static_cast<double>(files_total - files_done) / static_cast<double>(files_done);
    } else if (files_total <= 1 && bytes_total >= bytes_read && rate > 0) {
      left = static_cast<double>(bytes_total - bytes_read) / rate;
    }
    if (left >= 0) line += ", " + minutes_and_seconds(left) + " left";
  }
  return line;
}

progress_display::progress_display(const progress_counts& counts, bool shown) : counts_(counts) {
  if (!shown || !platform::error_is_terminal()) return;
  try {
    drawer_ = std::thread([this] { draw_until_stopped(); });
  } catch (const std::system_error&) {
    // No thread for the drawing: the run goes on without showing its progress.
  }
}

progress_display::~progress_display() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  if (drawer_.joinable()) drawer_.join();
  if (drawn_) platform::error_show("\r\x1b[K");
}

// An exception that leaves a thread's function ends the whole process, so it is caught here.
void progress_display::draw_until_stopped() {
  try {
    draw_lines();
  } catch (const std::bad_alloc&) {
    // No memory for the line: the drawing stops, and the run goes on.
  }
}

void progress_display::draw_lines() {
  const progress_clock::time_point start = progress_clock::now();
  std::unique_lock<std::mutex> hold(mutex_);
  // The predicate also catches a stop that was set before this wait began, whose notification
  // would otherwise be missed.
  if (stop_.wait_until(hold, start + first_drawing, [this] { return stopping_; })) return;
  do {
    const double seconds = std::chrono::duration<double>(progress_clock::now() - start).count();
    // Joined by appending: GCC 12 warns falsely about `"x" + std::string(...)` at -O3.
    std::string drawing("\r");
    drawing.append(progress_line(counts_.bytes_read.load(), counts_.bytes_total.load(), counts_.files_done.load(),
                                 counts_.files_total, seconds));
    // Clears what a longer earlier line left to the right of this one.
    drawing.append("\x1b[K");
    platform::error_show(drawing);
    drawn_ = true;
  } while (!stop_.wait_for(hold, between_drawings, [this] { return stopping_; }));
}

}  // namespace tornevix
