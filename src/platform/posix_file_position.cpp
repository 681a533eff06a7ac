// Where the reading of an open file stands, on POSIX systems: lseek and fstat; and reads at an
// offset (pread).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_position.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

bool place_next_read(file_handle file, std::uint64_t offset) {
  return ::lseek(static_cast<int>(file), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::optional<file_place> regular_file_place(file_handle file) {
  const int fd = static_cast<int>(file);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // Moving by 0 from the current place changes nothing and only reports it; a negative answer
  // means the place can't be told.
  const off_t place = ::lseek(fd, 0, SEEK_CUR);
  if (place < 0) return std::nullopt;
  const auto at = static_cast<std::uint64_t>(place);
  const auto size = static_cast<std::uint64_t>(status.st_size);
  // A place past the end leaves 0: at 120 in a file of 100 bytes the unsigned subtraction would
  // wrap.
  return file_place{at, at < size ? size - at : 0};
}

// One successful pread is enough, so fewer bytes than `capacity` may come back, and 0 with no
// error means the end. The file's own position does not move. A signal (EINTR) leads back to the
// break check before another try.
read_result read_bytes_at(file_handle file, std::uint64_t offset, unsigned char* into, std::size_t capacity) {
  for (;;) {
    if (break_pending()) return {0, os_error::interrupted};
    const ssize_t got = ::pread(static_cast<int>(file), into, capacity, static_cast<off_t>(offset));
    if (got >= 0) return {static_cast<std::size_t>(got), os_error::none};
    if (errno != EINTR) return {0, error_of(errno)};
  }
}

}  // namespace tornevix::platform
