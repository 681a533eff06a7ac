// A print-out that is a regular file is read no further than the size it had when it was opened,
// and a read that finds its end sooner is noted: the readers of the file (in one pass, or the
// batches on several threads) all keep to the same bound and tell where the file ended.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.hpp"

namespace tornevix {

// How far a regular file is read: up to the size it had when it was opened (`end`, an offset
// from its first byte), so that bytes written on after that are never read; `end` is
// unbounded_file where there is no such size (a pipe, a device). A read that finds the end of the
// file before `end` notes where in `*ended_at` (the lowest such offset, of all the readers of the
// file; unbounded_file while none did): the file shrank while it was read.
inline constexpr std::uint64_t unbounded_file = UINT64_MAX;
struct file_bound {
  std::uint64_t end = unbounded_file;
  std::atomic<std::uint64_t>* ended_at = nullptr;
};

// The bound of `file` as it stands when it is opened: its size, for a regular file.
file_bound bound_at_open(platform::file_handle file, std::atomic<std::uint64_t>* ended_at);

// The bytes the bound leaves to a reader of `file` from where the file's next read starts;
// unbounded_file when there is no bound.
std::uint64_t bytes_left_within(platform::file_handle file, const file_bound& bound);

// Notes that a read at `offset` found the end of the file before the bound's end.
void note_early_end(const file_bound& bound, std::uint64_t offset);

// One read of `file` from where it stands, of at most `capacity` bytes and of no more than `left`
// (the bytes the bound leaves, lowered by those read): none once `left` is 0. A read that finds
// the end of the file while the bound left more is noted.
platform::read_result read_within(platform::file_handle file, const file_bound& bound, std::uint64_t& left,
                                  unsigned char* into, std::size_t capacity);

}  // namespace tornevix
