// The file mode's files on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/named_files.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

// Looks up the name exactly as given, and reports a directory as is_directory rather than
// access_denied. When the status cannot be told, st_mode is 0: the file still opens, but without a
// size.
open_result open_named_for_reading(const std::string& name) {
  struct stat status {};
  const int fd = open_for_reading(name.c_str(), status);
  if (fd < 0) return {{}, error_of(errno)};
  owned_file file(fd);
  if (S_ISDIR(status.st_mode)) return {{}, os_error::is_directory};
  return {std::move(file), os_error::none, size_if_regular(status)};
}

bool error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

std::optional<std::uint64_t> regular_file_size(file_handle file) {
  struct stat status {};
  if (::fstat(static_cast<int>(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

// Prefers the cores this process may run on to those the machine has: pinned to 2 of 16, it gets
// 2. Where the affinity call fails, the online count stands in, and the answer is at least 1.
unsigned usable_cores() {
#ifdef CPU_COUNT
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1u;
}

namespace {

// The descriptors open in this process: those /proc/self/fd lists (less the one that reads it),
// else those below `limit` that fcntl finds.
std::size_t descriptors_open(rlim_t limit) {
  if (DIR* const listing = ::opendir("/proc/self/fd")) {
    std::size_t entries = 0;
    while (const dirent* entry = ::readdir(listing))
      if (entry->d_name[0] != '.') ++entries;
    ::closedir(listing);
    // The listing's own descriptor is among the entries: with 0, 1 and 2 open, four are counted
    // and 3 returned. The test for zero keeps the unsigned subtraction from wrapping.
    return entries > 0 ? entries - 1 : 0;
  }
  std::size_t open_now = 0;
  // The caller passes no limit above 4096, which bounds this probing.
  for (rlim_t fd = 0; fd < limit; ++fd)
    if (::fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open_now;
  return open_now;
}

}  // namespace

std::size_t files_that_may_open() {
  // Beyond this many the limit is never what stops a run (-j allows 256 threads): the room is
  // not counted then.
  constexpr rlim_t plenty = 4096;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > plenty)
    return plenty;
  const std::size_t open_now = descriptors_open(limit.rlim_cur);
  const auto most = static_cast<std::size_t>(limit.rlim_cur);
  // A soft limit of 1024 with 3 descriptors open leaves 1021. A limit lowered after files were
  // opened can be at or below the count, so the answer is then 1, not a wrapped difference.
  return open_now < most ? most - open_now : 1;
}

file_handle standard_input() { return STDIN_FILENO; }
file_handle standard_output() { return STDOUT_FILENO; }

bool is_directory(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

namespace {
std::string temporary_folder() {
  const char* const folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, else the scratch file's path would start at the root.
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}
}  // namespace

open_result create_scratch_file() {
  const std::string folder = temporary_folder();
#ifdef O_TMPFILE
  // Opened for both directions, since the rows are written and read back through one descriptor.
  // Any failure here falls through to the named file, whose error is the one reported.
  const int unnamed = open_retrying(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
  if (unnamed >= 0) return {owned_file(unnamed), os_error::none};
#endif
  // A file system without unnamed files: a named file, its name removed at once.
  std::string name = folder + "/tornevix-rows-XXXXXX";
  int fd;
  do fd = ::mkostemp(name.data(), O_CLOEXEC);
  while (call_again(fd));
  if (fd < 0) return {{}, error_of(errno)};
  ::unlink(name.c_str());
  return {owned_file(fd), os_error::none};
}

// Each pass resumes after the bytes already put: of 100 at offset 500, a first write of 60 leaves
// 40 for offset 560. The descriptor's own position is neither used nor moved.
os_error write_at(file_handle file, std::uint64_t offset, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written != count) {
    const ssize_t put =
        ::pwrite(static_cast<int>(file), bytes + written, count - written, static_cast<off_t>(offset + written));
    if (call_again(put)) continue;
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
    if (call_again(read)) continue;
    if (read < 0) return error_of(errno);
    // The file ended before `count` bytes were read: a short read is an error here, never a
    // partial success.
    if (read == 0) return os_error::other;
    got += static_cast<std::size_t>(read);
  }
  return os_error::none;
}

}  // namespace tornevix::platform
