// Where the reading of an open file stands: what is left of it after the bytes read so far, and a
// file read again from its start.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace tornevix::platform {

// The bytes of `file` after those read so far: for a regular file its size less the place read
// to; for a pipe or a device, what reading on to its end gives (a stop signal ends that reading:
// then the bytes counted so far).
std::uint64_t bytes_left_to_read(file_handle file);

// Puts the file's next read back at its first byte; false when it cannot be (a pipe).
bool rewind_file(file_handle file);

}  // namespace tornevix::platform
