// The platform layer on Windows.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, whose types it uses.
#include <versionhelpers.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/platform.hpp"
#include "platform/windows_errors.hpp"

namespace tornevix::platform {

namespace {

HANDLE console_output() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

// The first stop signal noted (a stop_signal), 0 while there is none: set by the console control
// handler, which runs in a thread of its own, and seen by every thread.
std::atomic<int> stop_noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "the stop flag is set by the control handler");

// The threads inside a file call that may wait without end (a pipe, the console, a device): each
// holds a slot while it is in the call, its own thread handle there, so that the control handler
// can cut the call short with CancelSynchronousIo. Lock-free: the handler only loads the slots.
constexpr std::size_t most_waiting_threads = 1024;  // -j allows 256
std::array<std::atomic<HANDLE>, most_waiting_threads> waiting_threads{};

// This thread's handle with the right to cancel its calls, opened once and closed with the thread.
HANDLE own_thread() {
  struct own_handle {
    HANDLE handle = ::OpenThread(THREAD_TERMINATE, FALSE, ::GetCurrentThreadId());
    own_handle() = default;
    own_handle(const own_handle&) = delete;
    own_handle& operator=(const own_handle&) = delete;
    ~own_handle() {
      if (handle != nullptr) ::CloseHandle(handle);
    }
  };
  thread_local const own_handle mine;
  return mine.handle;
}

bool stop_is_noted() { return stop_noted.load() != 0; }

// A file call that may wait: the thread holds a slot while it is in the call. The flag is looked at
// after the slot is taken, and the handler cancels the slots' calls after it set the flag and
// until every slot is empty: either this thread sees the flag and does not wait, or the handler
// sees the slot and cuts the wait short, even one entered after its first cancel.
class waiting_call {
 public:
  explicit waiting_call(HANDLE file) {
    if (::GetFileType(file) == FILE_TYPE_DISK) return;  // a disk file answers without waiting
    const HANDLE thread = own_thread();
    if (thread == nullptr) return;
    for (std::size_t at = 0; at < waiting_threads.size(); ++at) {
      HANDLE empty = nullptr;
      if (waiting_threads[at].compare_exchange_strong(empty, thread)) {
        slot_ = &waiting_threads[at];
        return;
      }
    }
  }
  waiting_call(const waiting_call&) = delete;
  waiting_call& operator=(const waiting_call&) = delete;
  ~waiting_call() {
    if (slot_ != nullptr) slot_->store(nullptr);
  }
  // Whether a stop signal came before the call: it is then not made.
  static bool stopped() { return stop_is_noted(); }

 private:
  std::atomic<HANDLE>* slot_ = nullptr;
};

// Cuts short the calls of every thread that waits, again and again until each has left its call:
// a thread that took its slot just before the flag was set may enter its call after a cancel.
void cancel_waiting_calls() {
  for (;;) {
    bool any = false;
    for (std::atomic<HANDLE>& slot : waiting_threads) {
      const HANDLE thread = slot.load();
      if (thread == nullptr) continue;
      any = true;
      ::CancelSynchronousIo(thread);
    }
    if (!any) return;
    ::Sleep(1);
  }
}

stop_signal stop_signal_of(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: return stop_signal::keyboard_break;
    case CTRL_CLOSE_EVENT: return stop_signal::hang_up;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: return stop_signal::termination;
    default: return stop_signal::none;
  }
}

BOOL WINAPI note_stop(DWORD event) {
  const stop_signal which = stop_signal_of(event);
  if (which == stop_signal::none) return FALSE;
  int none = 0;
  stop_noted.compare_exchange_strong(none, static_cast<int>(which));
  cancel_waiting_calls();
  // The system ends the process once the handler of a closing console returns: waiting here
  // gives the run the time to write its rows and end the process itself.
  if (which != stop_signal::keyboard_break) ::Sleep(INFINITE);
  return TRUE;
}

// A file call that failed: cut short by a stop signal, or what the system reported.
os_error last_error() {
  const DWORD error = ::GetLastError();
  return error == ERROR_OPERATION_ABORTED && !stop_is_noted() ? os_error::other : error_of(error);
}

struct file_identity {
  DWORD volume;
  DWORD index_high;
  DWORD index_low;
};

std::optional<file_identity> identity_of_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return file_identity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

// The identity of the named file; `exists` is false when there is no such file.
std::optional<file_identity> identity_of_name(const std::string& name, bool& exists) {
  exists = true;
  // No access asked: only the file's information is read, whoever holds it open.
  const HANDLE handle =
      ::CreateFileW(wide_text(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    exists = !(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_DRIVE ||
               error == ERROR_INVALID_NAME);
    return std::nullopt;
  }
  const std::optional<file_identity> identity = identity_of_handle(handle);
  ::CloseHandle(handle);
  return identity;
}

bool same_identity(const file_identity& a, const file_identity& b) {
  return a.volume == b.volume && a.index_high == b.index_high && a.index_low == b.index_low;
}

}  // namespace

// File names are matched without regard to case by the file system itself.
open_result open_existing_for_reading(const std::string& name) {
  const HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {{}, last_error()};
  return {owned_file(as_file(handle)), os_error::none};
}

open_result create_for_writing(const std::string& name) {
  const HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {{}, last_error()};
  return {owned_file(as_file(handle)), os_error::none};
}

// Every file is emptied as it opens (CREATE_ALWAYS), as the tool has always done here.
rewrite_result open_for_rewriting(const std::string& name) {
  open_result created = create_for_writing(name);
  return {std::move(created.file), created.error, 0};
}

os_error cut_file_at(file_handle file, std::uint64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  if (!::SetFileInformationByHandle(as_handle(file), FileEndOfFileInfo, &end, sizeof end)) return last_error();
  return os_error::none;
}

read_result read_bytes(file_handle file, unsigned char* into, std::size_t capacity) {
  DWORD got = 0;
  const DWORD asked = capacity > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacity);
  const waiting_call waiting(as_handle(file));
  if (waiting_call::stopped()) return {0, os_error::interrupted};
  if (!::ReadFile(as_handle(file), into, asked, &got, nullptr)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, os_error::none};
    ::SetLastError(error);
    return {0, last_error()};
  }
  return {got, os_error::none};
}

// A read here waits only in the system's own call, which a stop signal cancels: the same read.
read_result read_regular_bytes(file_handle file, unsigned char* into, std::size_t capacity) {
  return read_bytes(file, into, capacity);
}

write_result write_bytes(file_handle file, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written != count) {
    DWORD put = 0;
    const std::size_t left = count - written;
    const DWORD asked = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    const waiting_call waiting(as_handle(file));
    if (waiting_call::stopped()) return {written, os_error::interrupted};
    if (!::WriteFile(as_handle(file), bytes + written, asked, &put, nullptr)) return {written, last_error()};
    if (put == 0) return {written, os_error::disk_full};  // the file system takes nothing more
    written += put;
  }
  return {written, os_error::none};
}

void close_file(file_handle file) noexcept { ::CloseHandle(as_handle(file)); }

std::optional<bool> same_file(const std::string& a, const std::string& b) {
  bool a_exists = true;
  bool b_exists = true;
  const std::optional<file_identity> first = identity_of_name(a, a_exists);
  const std::optional<file_identity> second = identity_of_name(b, b_exists);
  if (!a_exists || !b_exists) return false;
  if (!first || !second) return std::nullopt;
  return same_identity(*first, *second);
}

std::optional<bool> same_file(const std::string& name, file_handle open) {
  bool exists = true;
  const std::optional<file_identity> named = identity_of_name(name, exists);
  if (!exists) return false;
  const std::optional<file_identity> opened = identity_of_handle(as_handle(open));
  if (!named || !opened) return std::nullopt;
  return same_identity(*named, *opened);
}

bool console_is_terminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(console_output(), &mode) != 0;
}

int console_width() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(console_output(), &info)) return 80;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  return width > 0 ? width : 80;
}

void console_clear() {
  const HANDLE out = console_output();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(out, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD written = 0;
  const COORD top_left{0, 0};
  ::FillConsoleOutputCharacterA(out, ' ', cells, top_left, &written);
  ::FillConsoleOutputAttribute(out, info.wAttributes, cells, top_left, &written);
  ::SetConsoleCursorPosition(out, top_left);
}

namespace {
// Texts of several lines (the usage text, the hint) end their lines in LF; a Windows console and
// the files it is redirected to end them in CR LF.
void show_on(HANDLE where, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t line_feed = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, line_feed);
    DWORD put = 0;
    if (!piece.empty()) ::WriteFile(where, piece.data(), static_cast<DWORD>(piece.size()), &put, nullptr);
    if (line_feed == std::string_view::npos) return;
    ::WriteFile(where, "\r\n", 2, &put, nullptr);
    bytes.remove_prefix(line_feed + 1);
  }
}
}  // namespace

void console_show(std::string_view bytes) { show_on(console_output(), bytes); }

void console_next_line() { console_show("\n"); }

void error_show(std::string_view bytes) { show_on(::GetStdHandle(STD_ERROR_HANDLE), bytes); }

// Windows sends no signal at the file-size limit: only the console control handler is set.
void watch_break_key() { ::SetConsoleCtrlHandler(note_stop, TRUE); }

// A write to a pipe whose reader went away fails with ERROR_NO_DATA on Windows: nothing to set.
void take_broken_pipes_as_failures() {}

bool break_pending() { return stop_is_noted(); }

stop_signal pending_stop_signal() { return static_cast<stop_signal>(stop_noted.load()); }

void discard_pending_keystrokes() { ::FlushConsoleInputBuffer(::GetStdHandle(STD_INPUT_HANDLE)); }

bool platform_version_supported() { return IsWindowsVersionOrGreater(2, 0, 0); }

bool run_memory_available(std::size_t bytes) {
  void* trial = std::malloc(bytes);
  std::free(trial);
  return trial != nullptr;
}

// A console program stopped by a console control event ends with this status on Windows, whichever
// the event.
[[noreturn]] void end_process_by_signal(stop_signal) { ::ExitProcess(STATUS_CONTROL_C_EXIT); }

[[noreturn]] void end_process_by_break() { end_process_by_signal(pending_stop_signal()); }

}  // namespace tornevix::platform
