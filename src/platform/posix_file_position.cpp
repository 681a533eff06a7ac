// Where the reading of an open file stands, on POSIX systems: lseek and fstat, or reading on; and
// reads at an offset (pread).
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/file_position.hpp"
#include "platform/posix_errors.hpp"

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

bool rewind_file(file_handle file) { return place_next_read(file, 0); }

bool place_next_read(file_handle file, std::uint64_t offset) {
  return ::lseek(static_cast<int>(file), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::optional<file_place> regular_file_place(file_handle file) {
  const int fd = static_cast<int>(file);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const off_t place = ::lseek(fd, 0, SEEK_CUR);
  if (place < 0) return std::nullopt;
  const auto at = static_cast<std::uint64_t>(place);
  const auto size = static_cast<std::uint64_t>(status.st_size);
  return file_place{at, at < size ? size - at : 0};
}

read_result read_bytes_at(file_handle file, std::uint64_t offset, unsigned char* into, std::size_t capacity) {
  for (;;) {
    if (break_pending()) return {0, os_error::interrupted};
    const ssize_t got = ::pread(static_cast<int>(file), into, capacity, static_cast<off_t>(offset));
    if (got >= 0) return {static_cast<std::size_t>(got), os_error::none};
    if (errno != EINTR) return {0, error_of(errno)};
  }
}

}  // namespace tornevix::platform
