// The platform layer on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/ascii_case.hpp"
#include "platform/platform.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

namespace {

// The signal number of the first stop signal noted, 0 while there is none: set by the signal
// handler, seen by every thread.
std::atomic<int> stop_noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "the stop flag is set in a signal handler");

// A pipe that becomes readable when a stop signal arrives, and stays so: every blocking read and
// write waits on it too, so that a signal cuts the wait short on whichever thread waits, not only
// on the thread the signal lands on. -1 until the signals are watched.
std::atomic<int> stop_pipe_read{-1};
std::atomic<int> stop_pipe_write{-1};

extern "C" void note_stop(int signal_number) {
  const int saved = errno;
  int none = 0;
  stop_noted.compare_exchange_strong(none, signal_number);
  const int wake = stop_pipe_write.load();
  if (wake >= 0) {
    const char byte = 1;
    static_cast<void>(::write(wake, &byte, 1));
  }
  errno = saved;
}

// The one entry of the current directory whose name differs from `name` only in letter case,
// or an empty text when there is none or more than one.
std::string only_case_variant(const std::string& name) {
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return {};
  std::string found;
  int matches = 0;
  while (const dirent* entry = ::readdir(directory)) {
    if (ascii_upper_cased(entry->d_name) == name && ++matches == 1) found = entry->d_name;
  }
  ::closedir(directory);
  return matches == 1 ? found : std::string{};
}

}  // namespace

int open_retrying(const char* name, int flags, mode_t mode) {
  int fd;
  do fd = ::open(name, flags | O_CLOEXEC, mode);
  while (call_again(fd));
  return fd;
}

bool call_again(long result) { return result < 0 && errno == EINTR && stop_noted.load() == 0; }

bool wait_until_ready(int fd, short events) {
  const int wake = stop_pipe_read.load();
  for (;;) {
    pollfd watched[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
    const int ready = ::poll(watched, wake < 0 ? 1 : 2, -1);
    if (ready < 0 && errno == EINTR) {
      if (stop_noted.load() != 0) return false;
      continue;
    }
    if (ready < 0) return true;  // the read or write itself tells what is wrong
    // A file that is ready is read or written even after a stop signal: only a wait is cut short.
    if (watched[0].revents != 0) return true;
    if ((watched[1].revents & POLLIN) != 0) return false;
  }
}

bool wait_for_stop(int milliseconds) {
  if (stop_noted.load() != 0) return true;
  pollfd wake{stop_pipe_read.load(), POLLIN, 0};
  static_cast<void>(::poll(&wake, wake.fd < 0 ? 0 : 1, milliseconds));
  return stop_noted.load() != 0;
}

int open_for_reading(const char* name, struct stat& status) {
  status = {};
  const int fd = open_retrying(name, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return fd;
  if (::fstat(fd, &status) != 0) status.st_mode = 0;
  if (S_ISREG(status.st_mode)) return fd;
  // Reads block again, as they always have; only the open does not wait.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) static_cast<void>(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK));
  return fd;
}

open_result open_existing_for_reading(const std::string& name) {
  struct stat status {};
  int fd = open_for_reading(name.c_str(), status);
  if (fd < 0 && errno == ENOENT) {
    const std::string variant = only_case_variant(name);
    if (!variant.empty()) fd = open_for_reading(variant.c_str(), status);
    else errno = ENOENT;
  }
  if (fd < 0) return {{}, error_of(errno)};
  owned_file file(fd);
  if (S_ISDIR(status.st_mode)) return {{}, os_error::access_denied};  // a directory
  return {std::move(file), os_error::none, size_if_regular(status)};
}

open_result create_for_writing(const std::string& name) {
  const int fd = open_retrying(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return {{}, error_of(errno)};
  return {owned_file(fd), os_error::none};
}

read_result read_regular_bytes(file_handle file, unsigned char* into, std::size_t capacity) {
  ssize_t got;
  do got = ::read(static_cast<int>(file), into, capacity);
  while (call_again(got));
  if (got < 0) return {0, error_of(errno)};
  return {static_cast<std::size_t>(got), os_error::none};
}

read_result read_bytes(file_handle file, unsigned char* into, std::size_t capacity) {
  ssize_t got;
  do {
    if (!wait_until_ready(static_cast<int>(file), POLLIN)) return {0, os_error::interrupted};
    got = ::read(static_cast<int>(file), into, capacity);
  } while (call_again(got));
  if (got < 0) return {0, error_of(errno)};
  return {static_cast<std::size_t>(got), os_error::none};
}

write_result write_bytes(file_handle file, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written != count) {
    if (!wait_until_ready(static_cast<int>(file), POLLOUT)) return {written, os_error::interrupted};
    const ssize_t put = ::write(static_cast<int>(file), bytes + written, count - written);
    if (call_again(put)) continue;
    if (put < 0) return {written, error_of(errno)};
    if (put == 0) return {written, os_error::disk_full};  // the file system takes nothing more
    written += static_cast<std::size_t>(put);
  }
  return {written, os_error::none};
}

void close_file(file_handle file) noexcept { ::close(static_cast<int>(file)); }

namespace {
// stat's answer as same_file gives it: a missing file (or folder of its path) is no file at all.
std::optional<bool> status_of(const std::string& name, struct stat& status) {
  if (::stat(name.c_str(), &status) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return std::nullopt;
}

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open file's file system writes a block over in place, so that writing over a file's
// bytes takes no room beyond what the file has: not one that copies on write (btrfs, ZFS), nor
// one of the network or of stacked layers, whose room is not the file's own.
bool writes_over_in_place(int fd) {
#ifdef __linux__
  constexpr long ext2_to_ext4 = 0xEF53;
  constexpr long tmpfs = 0x01021994;
  struct statfs system {};
  if (::fstatfs(fd, &system) != 0) return false;
  const auto type = static_cast<long>(system.f_type);
  return type == ext2_to_ext4 || type == tmpfs;
#else
  static_cast<void>(fd);
  return false;
#endif
}
}  // namespace

rewrite_result open_for_rewriting(const std::string& name) {
  struct stat named {};
  if (::stat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size == 0) {
    open_result created = create_for_writing(name);
    return {std::move(created.file), created.error, 0};
  }
  const int fd = open_retrying(name.c_str(), O_WRONLY | O_CREAT, 0666);
  if (fd < 0) return {{}, error_of(errno), 0};
  owned_file file(fd);
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && same_identity(named, opened) && S_ISREG(opened.st_mode) &&
      opened.st_size > 0 && writes_over_in_place(fd))
    return {std::move(file), os_error::none, static_cast<std::uint64_t>(opened.st_size)};
  // Another file, or another file system: emptied now, as the open would have emptied it.
  if (::ftruncate(fd, 0) != 0) return {{}, error_of(errno), 0};
  return {std::move(file), os_error::none, 0};
}

os_error cut_file_at(file_handle file, std::uint64_t length) {
  int cut;
  do cut = ::ftruncate(static_cast<int>(file), static_cast<off_t>(length));
  while (call_again(cut));
  return cut == 0 ? os_error::none : error_of(errno);
}

std::optional<bool> same_file(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  const std::optional<bool> a_exists = status_of(a, first);
  const std::optional<bool> b_exists = status_of(b, second);
  if (a_exists == false || b_exists == false) return false;
  if (!a_exists || !b_exists) return std::nullopt;
  return same_identity(first, second);
}

std::optional<bool> same_file(const std::string& name, file_handle open) {
  struct stat named {
  }, opened{};
  const std::optional<bool> exists = status_of(name, named);
  if (exists != true) return exists;
  if (::fstat(static_cast<int>(open), &opened) != 0) return std::nullopt;
  return same_identity(named, opened);
}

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

namespace {
constexpr std::pair<int, stop_signal> stop_signals[] = {
    {SIGINT, stop_signal::keyboard_break}, {SIGTERM, stop_signal::termination}, {SIGHUP, stop_signal::hang_up}};

int signal_number_of(stop_signal which) {
  for (const auto& [number, kind] : stop_signals)
    if (kind == which) return number;
  return SIGINT;
}
}  // namespace

void watch_break_key() {
  if (stop_pipe_read.load() < 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      stop_pipe_read.store(ends[0]);
      stop_pipe_write.store(ends[1]);
    }
  }
  // Without SA_RESTART, so that a blocking open or read returns at once with EINTR.
  struct sigaction noting {};
  noting.sa_handler = note_stop;
  sigemptyset(&noting.sa_mask);
  for (const auto& entry : stop_signals) sigaddset(&noting.sa_mask, entry.first);
  noting.sa_flags = 0;
  sigset_t watched;
  sigemptyset(&watched);
  for (const auto& entry : stop_signals) {
    struct sigaction previous {};
    ::sigaction(entry.first, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // started ignoring it, as a background job the break
    ::sigaction(entry.first, &noting, nullptr);
    sigaddset(&watched, entry.first);
  }
  static_cast<void>(::sigprocmask(SIG_UNBLOCK, &watched, nullptr));
  static_cast<void>(::signal(SIGXFSZ, SIG_IGN));
}

void take_broken_pipes_as_failures() { static_cast<void>(::signal(SIGPIPE, SIG_IGN)); }

bool break_pending() { return stop_noted.load(std::memory_order_relaxed) != 0; }

stop_signal pending_stop_signal() {
  const int noted = stop_noted.load();
  for (const auto& [number, kind] : stop_signals)
    if (number == noted) return kind;
  return stop_signal::none;
}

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

[[noreturn]] void end_process_by_signal(stop_signal which) {
  const int number = signal_number_of(which);
  // Each failing leaves the exit below to end the process.
  static_cast<void>(::signal(number, SIG_DFL));
  sigset_t just_it;
  sigemptyset(&just_it);
  sigaddset(&just_it, number);
  static_cast<void>(::sigprocmask(SIG_UNBLOCK, &just_it, nullptr));
  static_cast<void>(::raise(number));
  ::_exit(128 + number);  // only if the signal could not end the process
}

[[noreturn]] void end_process_by_break() {
  const stop_signal noted = pending_stop_signal();
  end_process_by_signal(noted == stop_signal::none ? stop_signal::keyboard_break : noted);
}

}  // namespace tornevix::platform
