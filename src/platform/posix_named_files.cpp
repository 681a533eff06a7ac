// The file mode's files on POSIX systems.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/named_files.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

namespace {

int open_retrying(const char* name, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(name, flags | O_CLOEXEC, mode);
  while (call_again(fd));
  return fd;
}

// The folder part of `target` ("." when it has none), for a temporary file on the same file system.
std::string folder_of(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return target.substr(0, slash);
}

// A name beside `target` that no file has yet, for the moment before it takes the target's place.
std::string fresh_name_beside(const std::string& target) {
  std::random_device seed;
  std::mt19937_64 numbers{(static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
                          static_cast<std::uint64_t>(::getpid())};
  return target + ".tornevix-" + std::to_string(numbers() % 1000000000000ULL);
}

// The new file keeps the permission bits of the file it replaces.
void keep_mode_of(const std::string& target, int fd) {
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::fchmod(fd, status.st_mode & 07777);
}

}  // namespace

open_result open_named_for_reading(const std::string& name) {
  const int fd = open_for_reading(name.c_str());
  if (fd < 0) return {{}, error_of(errno)};
  owned_file file(fd);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) return {{}, os_error::is_directory};
  return {std::move(file), os_error::none};
}

bool error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

std::optional<std::uint64_t> regular_file_size(file_handle file) {
  struct stat status {};
  if (::fstat(static_cast<int>(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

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

std::size_t files_that_may_open() {
  // Beyond this many the limit is never what stops a run: -j allows 256 threads.
  constexpr rlim_t plenty = 65536;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > plenty)
    return plenty;
  std::size_t open_now = 0;
  for (rlim_t fd = 0; fd < limit.rlim_cur; ++fd)
    if (::fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open_now;
  const auto most = static_cast<std::size_t>(limit.rlim_cur);
  return open_now < most ? most - open_now : 1;
}

file_handle standard_input() { return STDIN_FILENO; }
file_handle standard_output() { return STDOUT_FILENO; }

bool is_directory(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

replacement_result create_replacement(const std::string& target) {
#ifdef O_TMPFILE
  const int unnamed = open_retrying(folder_of(target).c_str(), O_TMPFILE | O_WRONLY, 0666);
  if (unnamed >= 0) {
    keep_mode_of(target, unnamed);
    return {{owned_file(unnamed), {}}, os_error::none};
  }
  // A file system without unnamed files: a named one, removed when the run does not commit it.
#endif
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = fresh_name_beside(target);
    const int fd = open_retrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      keep_mode_of(target, fd);
      return {{owned_file(fd), name}, os_error::none};
    }
    if (errno != EEXIST) return {{}, error_of(errno)};
  }
  return {{}, os_error::other};
}

os_error commit_replacement(replacement_file& file, const std::string& target) {
  const int fd = static_cast<int>(file.file.handle());
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const os_error error = error_of(errno);
    discard_replacement(file);
    return error;
  }
  if (file.temporary_name.empty()) {
    // The unnamed file gets a name beside the target, then takes its place.
    const std::string own = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16 && file.temporary_name.empty(); ++attempt) {
      const std::string name = fresh_name_beside(target);
      if (::linkat(AT_FDCWD, own.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        file.temporary_name = name;
      else if (errno != EEXIST) break;
    }
    if (file.temporary_name.empty()) {
      const os_error error = error_of(errno);
      discard_replacement(file);
      return error;
    }
  }
  if (::rename(file.temporary_name.c_str(), target.c_str()) != 0) {
    const os_error error = error_of(errno);
    discard_replacement(file);
    return error;
  }
  file.temporary_name.clear();
  file.file.close();
  return os_error::none;
}

void discard_replacement(replacement_file& file) noexcept {
  file.file.close();
  if (!file.temporary_name.empty()) ::unlink(file.temporary_name.c_str());
  file.temporary_name.clear();
}

namespace {
std::string temporary_folder() {
  const char* const folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}
}  // namespace

open_result create_scratch_file() {
  const std::string folder = temporary_folder();
#ifdef O_TMPFILE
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
    if (read == 0) return os_error::other;
    got += static_cast<std::size_t>(read);
  }
  return os_error::none;
}

}  // namespace tornevix::platform
