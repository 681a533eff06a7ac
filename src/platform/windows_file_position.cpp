// Where the reading of an open file stands, on Windows: the file pointer and size of a disk file;
// and reads at an offset (ReadFile with the offset in an OVERLAPPED record).
#include "platform/file_position.hpp"
#include "platform/windows_errors.hpp"

namespace tornevix::platform {

bool place_next_read(file_handle file, std::uint64_t offset) {
  const HANDLE handle = as_handle(file);
  LARGE_INTEGER place{};
  place.QuadPart = static_cast<LONGLONG>(offset);
  return ::GetFileType(handle) == FILE_TYPE_DISK && ::SetFilePointerEx(handle, place, nullptr, FILE_BEGIN) != 0;
}

std::optional<file_place> regular_file_place(file_handle file) {
  const HANDLE handle = as_handle(file);
  LARGE_INTEGER size{};
  LARGE_INTEGER place{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size) ||
      !::SetFilePointerEx(handle, LARGE_INTEGER{}, &place, FILE_CURRENT))
    return std::nullopt;
  const auto at = static_cast<std::uint64_t>(place.QuadPart);
  const auto end = static_cast<std::uint64_t>(size.QuadPart);
  return file_place{at, at < end ? end - at : 0};
}

read_result read_bytes_at(file_handle file, std::uint64_t offset, unsigned char* into, std::size_t capacity) {
  if (break_pending()) return {0, os_error::interrupted};
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD asked = capacity > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacity);
  if (!::ReadFile(as_handle(file), into, asked, &got, &at)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF) return {0, os_error::none};
    return {0, error_of(error)};
  }
  return {got, os_error::none};
}

}  // namespace tornevix::platform
