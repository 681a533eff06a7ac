// Where the reading of an open file stands: what is left of it after the bytes read so far, and a
// file read again from its start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/platform.hpp"

namespace tornevix::platform {

// The bytes of `file` after those read so far: for a regular file its size less the place read
// to; for a pipe or a device, what reading on to its end gives (a stop signal ends that reading:
// then the bytes counted so far).
std::uint64_t bytes_left_to_read(file_handle file);

// Puts the file's next read back at its first byte; false when it cannot be (a pipe).
bool rewind_file(file_handle file);

// Puts the next read of a regular file at `offset`; false when it cannot be (a pipe).
bool place_next_read(file_handle file, std::uint64_t offset);

// Where the next read of a regular file starts, and how many bytes follow; nullopt for a pipe or
// a device, whose bytes can only be read in order.
struct file_place {
  std::uint64_t at = 0;
  std::uint64_t left = 0;
};
std::optional<file_place> regular_file_place(file_handle file);

// Up to `capacity` bytes of a regular file from `offset` on (0 at or past its end), for readers
// that take the bytes of one file on several threads at once. Where the next read in order starts
// is left undefined. A stop signal that cuts a read short gives os_error::interrupted.
read_result read_bytes_at(file_handle file, std::uint64_t offset, unsigned char* into, std::size_t capacity);

}  // namespace tornevix::platform
