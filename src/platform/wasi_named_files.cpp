// The file mode's files in the WebAssembly build (WASI): one core, no open-file limit to count,
// no progress line (it would need a thread of its own), and the rows' scratch file a named file
// in $TMPDIR (else /tmp), its name removed at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/named_files.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

open_result open_named_for_reading(const std::string& name) {
  struct stat status {};
  const int fd = open_for_reading(name.c_str(), status);
  if (fd < 0) return {{}, error_of(errno)};
  owned_file file(fd);
  if (S_ISDIR(status.st_mode)) return {{}, os_error::is_directory};
  return {std::move(file), os_error::none, size_if_regular(status)};
}

bool error_is_terminal() { return false; }

std::optional<std::uint64_t> regular_file_size(file_handle file) {
  struct stat status {};
  if (::fstat(static_cast<int>(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

unsigned usable_cores() { return 1; }

// WASI sets no limit on open files that a program can learn: as many as a run ever needs.
std::size_t files_that_may_open() { return 4096; }

file_handle standard_input() { return STDIN_FILENO; }
file_handle standard_output() { return STDOUT_FILENO; }

bool is_directory(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

namespace {
std::string temporary_folder() {
  const char* const folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A number for a scratch file's name: the name is made with O_EXCL all the same, and another is
// tried when it exists.
unsigned long long fresh_number(int attempt) {
  timespec now{};
  static_cast<void>(::clock_gettime(CLOCK_REALTIME, &now));
  return (static_cast<unsigned long long>(now.tv_nsec) * 31u + static_cast<unsigned long long>(attempt)) %
         1000000000000ULL;
}
}  // namespace

open_result create_scratch_file() {
  const std::string folder = temporary_folder();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = folder + "/tornevix-rows-" + std::to_string(fresh_number(attempt));
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      ::unlink(name.c_str());
      return {owned_file(fd), os_error::none};
    }
    if (errno != EEXIST) return {{}, error_of(errno)};
  }
  return {{}, os_error::other};
}

os_error write_at(file_handle file, std::uint64_t offset, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written != count) {
    const ssize_t put =
        ::pwrite(static_cast<int>(file), bytes + written, count - written, static_cast<off_t>(offset + written));
    if (put < 0) return error_of(errno);
    if (put == 0) return os_error::disk_full;
    written += static_cast<std::size_t>(put);
  }
  return os_error::none;
}

os_error read_at(file_handle file, std::uint64_t offset, unsigned char* into, std::size_t count) {
  std::size_t got = 0;
  while (got != count) {
    const ssize_t read =
        ::pread(static_cast<int>(file), into + got, count - got, static_cast<off_t>(offset + got));
    if (read < 0) return error_of(errno);
    if (read == 0) return os_error::other;
    got += static_cast<std::size_t>(read);
  }
  return os_error::none;
}

}  // namespace tornevix::platform
