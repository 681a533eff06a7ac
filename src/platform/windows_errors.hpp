// What GetLastError says, in the tool's terms, the handle's two forms and the names' UTF-16 form:
// shared by the Windows platform files.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace tornevix::platform {

// What GetLastError says, in the tool's terms.
inline os_error error_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return os_error::not_found;
    case ERROR_INVALID_DRIVE: return os_error::drive_not_found;
    case ERROR_PATH_NOT_FOUND: return os_error::path_not_found;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return os_error::access_denied;
    case ERROR_TOO_MANY_OPEN_FILES: return os_error::too_many_open_files;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return os_error::out_of_memory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return os_error::disk_full;
    case ERROR_WRITE_PROTECT: return os_error::write_protected;
    case ERROR_NOT_READY: return os_error::drive_not_ready;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT: return os_error::device_fault;
    case ERROR_BAD_UNIT:
    case ERROR_GEN_FAILURE: return os_error::device_failure;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE: return os_error::broken_pipe;
    case ERROR_OPERATION_ABORTED: return os_error::interrupted;  // cut short by a stop signal
    case ERROR_CANT_RESOLVE_FILENAME: return os_error::too_many_links;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return os_error::name_too_long;
    default: return os_error::other;
  }
}

// The tool keeps a handle as a whole number, as POSIX keeps a descriptor; the casts are the
// only way between the two forms.
inline HANDLE as_handle(file_handle file) {
  return reinterpret_cast<HANDLE>(file);  // NOLINT(performance-no-int-to-ptr)
}
inline file_handle as_file(HANDLE handle) { return reinterpret_cast<file_handle>(handle); }

// A name as the tool holds it (UTF-8) as the system takes it (UTF-16).
inline std::wstring wide_text(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0)
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(), size);
  return result;
}

// A text the system gives (UTF-16) as the tool holds it (UTF-8).
inline std::string utf8_text(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace tornevix::platform
