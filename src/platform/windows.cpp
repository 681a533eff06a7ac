// The platform layer on Windows.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <versionhelpers.h>

#include <cstdlib>
#include <string>

#include "platform/platform.hpp"

namespace tornevix::platform {

namespace {

// The tool's failure number for what the system reported. `reading` tells the input file, for
// which a missing name is a missing file, from the results file.
int failure_for(DWORD error, bool reading) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return reading ? 53 : 76;
    case ERROR_INVALID_DRIVE: return 53;
    case ERROR_PATH_NOT_FOUND: return 76;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return 75;
    case ERROR_TOO_MANY_OPEN_FILES: return 67;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return 7;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return 61;
    case ERROR_WRITE_PROTECT: return 70;
    case ERROR_NOT_READY: return 71;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT: return 72;
    case ERROR_BAD_UNIT:
    case ERROR_GEN_FAILURE: return 57;
    default: return 51;
  }
}

// The handle travels as the one integer type of every system's files (platform.hpp).
HANDLE as_handle(file_handle file) { return reinterpret_cast<HANDLE>(file); }  // NOLINT(performance-no-int-to-ptr)
file_handle as_file(HANDLE handle) { return reinterpret_cast<file_handle>(handle); }

HANDLE console_output() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

volatile LONG break_noted = 0;

BOOL WINAPI note_break(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  ::InterlockedExchange(&break_noted, 1);
  return TRUE;
}

}  // namespace

// File names are matched without regard to case by the file system itself.
open_result open_existing_for_reading(const std::string& name) {
  const HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {no_file, failure_for(::GetLastError(), true)};
  return {as_file(handle), 0};
}

open_result create_for_writing(const std::string& name) {
  const HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {no_file, failure_for(::GetLastError(), false)};
  return {as_file(handle), 0};
}

read_result read_bytes(file_handle file, unsigned char* into, std::size_t capacity) {
  DWORD got = 0;
  const DWORD asked = capacity > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacity);
  if (!::ReadFile(as_handle(file), into, asked, &got, nullptr)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
    return {0, failure_for(error, true)};
  }
  return {got, 0};
}

write_result write_bytes(file_handle file, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written != count) {
    DWORD put = 0;
    const std::size_t left = count - written;
    const DWORD asked = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    if (!::WriteFile(as_handle(file), bytes + written, asked, &put, nullptr))
      return {written, failure_for(::GetLastError(), false)};
    if (put == 0) return {written, 61};  // the file system takes nothing more
    written += put;
  }
  return {written, 0};
}

void close_file(file_handle file) noexcept { ::CloseHandle(as_handle(file)); }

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

void watch_break_key() { ::SetConsoleCtrlHandler(note_break, TRUE); }

bool break_pending() { return ::InterlockedCompareExchange(&break_noted, 0, 0) != 0; }

void discard_pending_keystrokes() { ::FlushConsoleInputBuffer(::GetStdHandle(STD_INPUT_HANDLE)); }

bool platform_version_supported() { return IsWindowsVersionOrGreater(2, 0, 0); }

bool run_memory_available(std::size_t bytes) {
  void* trial = std::malloc(bytes);
  std::free(trial);
  return trial != nullptr;
}

[[noreturn]] void end_process(int status) { std::exit(status); }

// A console program stopped by Ctrl-C or Ctrl-Break ends with this status on Windows.
[[noreturn]] void end_process_by_break() { ::ExitProcess(STATUS_CONTROL_C_EXIT); }

}  // namespace tornevix::platform
