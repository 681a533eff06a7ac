// Where the reading of an open file stands, on Windows: the file pointer and size of a disk file,
// or reading on.
#include <array>

#include "platform/file_position.hpp"
#include "platform/windows_errors.hpp"

namespace tornevix::platform {

std::uint64_t bytes_left_to_read(file_handle file) {
  const HANDLE handle = as_handle(file);
  LARGE_INTEGER size{};
  LARGE_INTEGER place{};
  if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileSizeEx(handle, &size) &&
      ::SetFilePointerEx(handle, LARGE_INTEGER{}, &place, FILE_CURRENT))
    return place.QuadPart < size.QuadPart ? static_cast<std::uint64_t>(size.QuadPart - place.QuadPart) : 0;
  std::array<unsigned char, std::size_t{64} * 1024> scratch{};
  std::uint64_t left = 0;
  for (;;) {
    const read_result got = read_bytes(file, scratch.data(), scratch.size());
    if (got.error != os_error::none || got.count == 0) return left;
    left += got.count;
  }
}

bool rewind_file(file_handle file) {
  const HANDLE handle = as_handle(file);
  return ::GetFileType(handle) == FILE_TYPE_DISK &&
         ::SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_BEGIN) != 0;
}

}  // namespace tornevix::platform
