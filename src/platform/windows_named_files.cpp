// The file mode's files on Windows: names arrive as UTF-8 and reach the system as UTF-16.
#include <algorithm>
#include <bit>
#include <string>

#include "platform/named_files.hpp"
#include "platform/windows_errors.hpp"

namespace tornevix::platform {

namespace {

DWORD attributes_of(const std::string& name) { return ::GetFileAttributesW(wide_text(name).c_str()); }

}  // namespace

// The folder test comes first because CreateFileW without FILE_FLAG_BACKUP_SEMANTICS refuses a
// folder with ERROR_ACCESS_DENIED, which would read as a lack of rights. A name that does not
// exist passes the test and gets its error from CreateFileW.
open_result open_named_for_reading(const std::string& name) {
  const DWORD attributes = attributes_of(name);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return {{}, os_error::is_directory};
  const HANDLE handle = ::CreateFileW(wide_text(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {{}, error_of(::GetLastError())};
  return {owned_file(as_file(handle)), os_error::none};
}

bool error_is_terminal() {
  DWORD mode = 0;
  // GetConsoleMode fails on a file or a pipe, so a redirected error stream gives false; the mode
  // itself is not used.
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::optional<std::uint64_t> regular_file_size(file_handle file) {
  if (::GetFileType(as_handle(file)) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(as_handle(file), &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

// Counts the bits of the process's affinity mask: 0xF gives 4. Windows reports zero masks when the
// process has threads in several processor groups; that, like a failed call, gives 1, so the
// result is never 0.
unsigned usable_cores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
  return 1;
}

// Windows gives a process as many handles as its memory holds.
std::size_t files_that_may_open() { return 65536; }

file_handle standard_input() { return as_file(::GetStdHandle(STD_INPUT_HANDLE)); }
file_handle standard_output() { return as_file(::GetStdHandle(STD_OUTPUT_HANDLE)); }

bool is_directory(const std::string& name) {
  const DWORD attributes = attributes_of(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// GetTempFileNameW with the number 0 creates the empty file itself, hence TRUNCATE_EXISTING below.
// Once open, the file lasts until its handle closes.
open_result create_scratch_file() {
  wchar_t folder[MAX_PATH + 1]{};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return {{}, error_of(::GetLastError())};
  wchar_t name[MAX_PATH + 1]{};
  if (::GetTempFileNameW(folder, L"tnx", 0, name) == 0) return {{}, error_of(::GetLastError())};
  const HANDLE handle =
      ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Read before DeleteFileW, which may replace the error. The delete is needed because no handle
    // exists to remove the file on close.
    const DWORD error = ::GetLastError();
    ::DeleteFileW(name);
    return {{}, error_of(error)};
  }
  return {owned_file(as_file(handle)), os_error::none};
}

namespace {
// A transfer of at most 1 GiB at an offset: the count a call takes is a DWORD.
OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED place{};
  // An offset of 5 GiB, 0x140000000, becomes Offset 0x40000000 and OffsetHigh 1.
  place.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  place.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return place;
}
constexpr std::size_t most_per_call = std::size_t{1} << 30;
}  // namespace

// Goes on after a short write until all bytes are out; 2.5 GiB takes at least three calls, and a
// count of 0 makes none.
os_error write_at(file_handle file, std::uint64_t offset, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written != count) {
    OVERLAPPED place = at_offset(offset + written);
    DWORD put = 0;
    const auto wanted = static_cast<DWORD>(std::min(count - written, most_per_call));
    if (!::WriteFile(as_handle(file), bytes + written, wanted, &put, &place)) return error_of(::GetLastError());
    // Without this, a call that succeeds but writes nothing would be repeated for ever.
    if (put == 0) return os_error::disk_full;
    written += put;
  }
  return os_error::none;
}

// Fills the whole count or fails: unlike in read_bytes_at, the end of the file is an error here,
// os_error::other. After a failure `into` may be partly filled.
os_error read_at(file_handle file, std::uint64_t offset, unsigned char* into, std::size_t count) {
  std::size_t got = 0;
  while (got != count) {
    OVERLAPPED place = at_offset(offset + got);
    DWORD read = 0;
    const auto wanted = static_cast<DWORD>(std::min(count - got, most_per_call));
    if (!::ReadFile(as_handle(file), into + got, wanted, &read, &place)) return error_of(::GetLastError());
    if (read == 0) return os_error::other;
    got += read;
  }
  return os_error::none;
}

}  // namespace tornevix::platform
