// The platform layer on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/platform.hpp"

namespace tornevix::platform {

namespace {

// The tool's failure number for what the system reported. `reading` tells the input file, for
// which a missing name is a missing file, from the results file, where it can only be the path.
int failure_for(int error, bool reading) {
  switch (error) {
    case ENOENT: return reading ? 53 : 76;
    case ENOTDIR: return 76;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return 75;
    case EMFILE:
    case ENFILE: return 67;
    case ENOMEM: return 7;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return 61;
    case EIO: return 72;
    default: return 51;
  }
}

int open_retrying(const char* name, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(name, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

std::string upper_cased(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// The one entry of the current directory whose name differs from `name` only in letter case,
// or an empty text when there is none or more than one.
std::string only_case_variant(const std::string& name) {
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return {};
  std::string found;
  int matches = 0;
  while (const dirent* entry = ::readdir(directory)) {
    if (upper_cased(entry->d_name) == name && ++matches == 1) found = entry->d_name;
  }
  ::closedir(directory);
  return matches == 1 ? found : std::string{};
}

volatile std::sig_atomic_t break_noted = 0;

extern "C" void note_break(int) { break_noted = 1; }

}  // namespace

open_result open_existing_for_reading(const std::string& name) {
  int fd = open_retrying(name.c_str(), O_RDONLY);
  if (fd < 0 && errno == ENOENT) {
    const std::string variant = only_case_variant(name);
    if (!variant.empty()) fd = open_retrying(variant.c_str(), O_RDONLY);
    else errno = ENOENT;
  }
  if (fd < 0) return {no_file, failure_for(errno, true)};
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    return {no_file, failure_for(EISDIR, true)};
  }
  return {fd, 0};
}

open_result create_for_writing(const std::string& name) {
  const int fd = open_retrying(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return {no_file, failure_for(errno, false)};
  return {fd, 0};
}

read_result read_bytes(file_handle file, unsigned char* into, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(file), into, capacity);
    if (got >= 0) return {static_cast<std::size_t>(got), 0};
    if (errno != EINTR) return {0, failure_for(errno, true)};
  }
}

write_result write_bytes(file_handle file, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written != count) {
    const ssize_t put = ::write(static_cast<int>(file), bytes + written, count - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return {written, failure_for(errno, false)};
    }
    if (put == 0) return {written, 61};  // the file system takes nothing more
    written += static_cast<std::size_t>(put);
  }
  return {written, 0};
}

void close_file(file_handle file) noexcept { ::close(static_cast<int>(file)); }

bool console_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

int console_width() {
  if (!console_is_terminal()) return 80;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

namespace {
void show_on(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left != 0) {
    const ssize_t put = ::write(fd, data, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // a console that takes nothing more loses the text, not the run
    data += put;
    left -= static_cast<std::size_t>(put);
  }
}
}  // namespace

void console_show(std::string_view bytes) { show_on(STDOUT_FILENO, bytes); }

void error_show(std::string_view bytes) { show_on(STDERR_FILENO, bytes); }

void console_clear() {
  if (console_is_terminal()) console_show("\x1b[H\x1b[2J");
}

void console_next_line() { console_show("\n"); }

void watch_break_key() {
  struct sigaction previous {};
  ::sigaction(SIGINT, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;  // started with breaks ignored, as in the background
  struct sigaction noting {};
  noting.sa_handler = note_break;
  sigemptyset(&noting.sa_mask);
  noting.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &noting, nullptr);
  sigset_t just_break;
  sigemptyset(&just_break);
  sigaddset(&just_break, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &just_break, nullptr);
}

bool break_pending() { return break_noted != 0; }

void discard_pending_keystrokes() {
  if (::isatty(STDIN_FILENO) == 1) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

bool platform_version_supported() {
  utsname system{};
  if (::uname(&system) != 0) return true;  // nothing known against it
  return std::atoi(system.release) >= 2;
}

bool run_memory_available(std::size_t bytes) {
  void* trial = std::malloc(bytes);
  std::free(trial);
  return trial != nullptr;
}

[[noreturn]] void end_process(int status) { std::exit(status); }

[[noreturn]] void end_process_by_break() {
  // Either failing leaves the exit below to end the process.
  static_cast<void>(::signal(SIGINT, SIG_DFL));
  static_cast<void>(::raise(SIGINT));
  ::_exit(128 + SIGINT);  // only if the signal could not end the process
}

}  // namespace tornevix::platform
