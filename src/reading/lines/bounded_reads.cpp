// The reads of a print-out kept to the size it had when it was opened.
#include "reading/lines/bounded_reads.hpp"

#include <algorithm>

#include "platform/file_position.hpp"

namespace tornevix {

// The size is fixed once as an absolute offset; bytes_left_within turns it into each reader's own
// budget, which read_within spends: opened at 100 with 900 left, the end is 1000.
file_bound bound_at_open(platform::file_handle file, std::atomic<std::uint64_t>* ended_at) {
  const std::optional<platform::file_place> place = platform::regular_file_place(file);
  if (!place) return {unbounded_file, ended_at};
  return {place->at + place->left, ended_at};
}

std::uint64_t bytes_left_within(platform::file_handle file, const file_bound& bound) {
  if (bound.end == unbounded_file) return unbounded_file;
  const std::optional<platform::file_place> place = platform::regular_file_place(file);
  if (!place) return unbounded_file;
  // A reader already past the bound gets 0; the subtraction would wrap around.
  return place->at < bound.end ? bound.end - place->at : 0;
}

void note_early_end(const file_bound& bound, std::uint64_t offset) {
  if (bound.ended_at == nullptr) return;
  std::uint64_t lowest = bound.ended_at->load(std::memory_order_relaxed);
  // A failed exchange reloads `lowest`, so the loop ends once another thread has noted an offset
  // as low.
  while (offset < lowest && !bound.ended_at->compare_exchange_weak(lowest, offset, std::memory_order_relaxed)) {
  }
}

platform::read_result read_within(platform::file_handle file, const file_bound& bound, std::uint64_t& left,
                                  unsigned char* into, std::size_t capacity) {
  if (left == unbounded_file) return platform::read_bytes(file, into, capacity);
  if (left == 0) return {0, platform::os_error::none};
  // The minimum is taken in 64 bits, before narrowing to size_t.
  const platform::read_result got =
      platform::read_bytes(file, into, static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left)));
  if (got.error != platform::os_error::none) return got;
  if (got.count == 0) {
    // Must come before `left` is cleared: end 1000 with 300 left notes 700.
    note_early_end(bound, bound.end - left);
    left = 0;  // the data end here, as they end at the end of a file
  } else {
    left -= got.count;
  }
  return got;
}

}  // namespace tornevix
