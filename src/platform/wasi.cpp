// The platform layer of the WebAssembly build (WASI, through wasi-libc): files as the host gives
// them (Node's WASI, or the page's shim in a browser). WASI has no signals, so no stop signal ever
// comes and no call is cut short; no terminal control either, so the console is plain text.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/ascii_case.hpp"
#include "platform/platform.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

namespace {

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

// stat's answer as same_file gives it: a missing file (or folder of its path) is no file at all.
std::optional<bool> status_of(const std::string& name, struct stat& status) {
  if (::stat(name.c_str(), &status) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return std::nullopt;
}

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void show_on(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left != 0) {
    const ssize_t put = ::write(fd, data, left);
    if (put <= 0) return;  // a console that takes nothing more loses the text, not the run
    data += put;
    left -= static_cast<std::size_t>(put);
  }
}

}  // namespace

// Of the POSIX files' helpers (posix_errors.hpp), WASI needs only this one: no call is ever cut
// short by a signal, and no FIFO can keep an open waiting.
int open_for_reading(const char* name, struct stat& status) {
  status = {};
  const int fd = ::open(name, O_RDONLY);
  if (fd >= 0 && ::fstat(fd, &status) != 0) status.st_mode = 0;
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
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return {{}, error_of(errno)};
  return {owned_file(fd), os_error::none};
}

// Every file is emptied as it opens: the runtime's file systems are not known to write in place.
rewrite_result open_for_rewriting(const std::string& name) {
  open_result created = create_for_writing(name);
  return {std::move(created.file), created.error, 0};
}

os_error cut_file_at(file_handle file, std::uint64_t length) {
  return ::ftruncate(static_cast<int>(file), static_cast<off_t>(length)) == 0 ? os_error::none : error_of(errno);
}

read_result read_bytes(file_handle file, unsigned char* into, std::size_t capacity) {
  const ssize_t got = ::read(static_cast<int>(file), into, capacity);
  if (got < 0) return {0, error_of(errno)};
  return {static_cast<std::size_t>(got), os_error::none};
}

// No read here waits on a stop signal: the regular file's is the same read.
read_result read_regular_bytes(file_handle file, unsigned char* into, std::size_t capacity) {
  return read_bytes(file, into, capacity);
}

write_result write_bytes(file_handle file, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written != count) {
    const ssize_t put = ::write(static_cast<int>(file), bytes + written, count - written);
    if (put < 0) return {written, error_of(errno)};
    if (put == 0) return {written, os_error::disk_full};  // the file system takes nothing more
    written += static_cast<std::size_t>(put);
  }
  return {written, os_error::none};
}

void close_file(file_handle file) noexcept { ::close(static_cast<int>(file)); }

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

// The host may say standard output is a terminal, but gives no way to learn its width or to
// clear it: the console is written as the text for a file, 80 columns wide.
bool console_is_terminal() { return false; }

int console_width() { return 80; }

void console_clear() {}

void console_show(std::string_view bytes) { show_on(STDOUT_FILENO, bytes); }

void error_show(std::string_view bytes) { show_on(STDERR_FILENO, bytes); }

void console_next_line() { console_show("\n"); }

void watch_break_key() {}

void take_broken_pipes_as_failures() {}

bool break_pending() { return false; }

stop_signal pending_stop_signal() { return stop_signal::none; }

void discard_pending_keystrokes() {}

bool platform_version_supported() { return true; }

bool run_memory_available(std::size_t bytes) {
  void* trial = std::malloc(bytes);
  std::free(trial);
  return trial != nullptr;
}

// No signal ends a WASI process: it ends with the status a shell gives a process ended by that
// signal (130, 143, 129). No stop signal is ever noted here, so this is not reached.
[[noreturn]] void end_process_by_signal(stop_signal which) {
  switch (which) {
    case stop_signal::termination: std::_Exit(128 + 15);
    case stop_signal::hang_up: std::_Exit(128 + 1);
    case stop_signal::none:
    case stop_signal::keyboard_break: break;
  }
  std::_Exit(128 + 2);
}

[[noreturn]] void end_process_by_break() { end_process_by_signal(stop_signal::keyboard_break); }

}  // namespace tornevix::platform
