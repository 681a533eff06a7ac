// Where the reading of an open file stands, the same on every system: the bytes left are the
// regular file's own count, or what reading on to the end gives; a rewind is a placing at 0.
#include "platform/file_position.hpp"

#include <array>

namespace tornevix::platform {

std::uint64_t bytes_left_to_read(file_handle file) {
  if (const std::optional<file_place> place = regular_file_place(file)) return place->left;
  std::array<unsigned char, std::size_t{64} * 1024> scratch{};
  std::uint64_t left = 0;
  for (;;) {
    const read_result got = read_bytes(file, scratch.data(), scratch.size());
    if (got.error != os_error::none || got.count == 0) return left;
    left += got.count;
  }
}

bool rewind_file(file_handle file) { return place_next_read(file, 0); }

}  // namespace tornevix::platform
