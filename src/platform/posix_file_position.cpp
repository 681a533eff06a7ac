// Where the reading of an open file stands, on POSIX systems: lseek and fstat, or reading on.
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "platform/file_position.hpp"

namespace tornevix::platform {

std::uint64_t bytes_left_to_read(file_handle file) {
  const int fd = static_cast<int>(file);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t place = ::lseek(fd, 0, SEEK_CUR);
    if (place >= 0) return place < status.st_size ? static_cast<std::uint64_t>(status.st_size - place) : 0;
  }
  std::array<unsigned char, std::size_t{64} * 1024> scratch{};
  std::uint64_t left = 0;
  for (;;) {
    const read_result got = read_bytes(file, scratch.data(), scratch.size());
    if (got.error != os_error::none || got.count == 0) return left;
    left += got.count;
  }
}

bool rewind_file(file_handle file) { return ::lseek(static_cast<int>(file), 0, SEEK_SET) == 0; }

}  // namespace tornevix::platform
