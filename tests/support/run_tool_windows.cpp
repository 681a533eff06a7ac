// The runner on Windows: the tool is a process of its own, started with CreateProcess in the
// test's directory, its standard output and error each a pipe, its standard input NUL. It is
// handed those three handles and no other. A keyboard break and process limits cannot be arranged
// here: a test that asks for them fails.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/run_tool.hpp"

#ifndef TORNEVIX_EXECUTABLE
#error "TORNEVIX_EXECUTABLE must name the built tool"
#endif
#ifndef TORNEVIX_FEW_ROWS_EXECUTABLE
#error "TORNEVIX_FEW_ROWS_EXECUTABLE must name the build of the tool that keeps few rows in memory"
#endif

namespace tornevix::testing {

namespace {

// Closes a handle at the end of its scope.
struct owned_handle {
  HANDLE handle = nullptr;
  owned_handle() = default;
  explicit owned_handle(HANDLE h) : handle(h) {}
  ~owned_handle() { close(); }
  owned_handle(const owned_handle&) = delete;
  owned_handle& operator=(const owned_handle&) = delete;
  void close() {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    handle = nullptr;
  }
};

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + " (Windows error " + std::to_string(::GetLastError()) + ")");
}

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(), size);
  return result;
}

// An argument as the C runtime's command-line parser gives it back to the program: quoted when it
// is empty or holds a blank or a quote; backslashes doubled where a quote follows them.
std::string quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = 2 * backslashes + 1;
    out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  out += '"';
  return out;
}

// Reads a pipe to its end: the tool has ended, or closed it.
std::string read_all(HANDLE pipe) {
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

// The Windows console ends its lines with CR LF; the tests read them as LF.
std::string with_line_feeds(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

// A pipe whose write end the tool inherits.
void make_pipe(owned_handle& read_end, owned_handle& write_end) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!::CreatePipe(&read_end.handle, &write_end.handle, &inherited, 0)) fail("no pipe for the console");
  if (!::SetHandleInformation(read_end.handle, HANDLE_FLAG_INHERIT, 0)) fail("cannot keep the pipe's end");
}

}  // namespace

// On Windows the tool runs as the tests' own user; no one else needs to enter the directory.
void open_to_everyone(const scratch_directory&) {}

bool tool_runs_under_emulator() { return false; }

tool_run run_tool_in(const scratch_directory& where, run_options options) {
  if (options.break_pending_at_start || options.breaks_ignored || options.send_signal != 0 ||
      options.open_file_limit != 0 || options.data_limit != 0 || options.file_size_limit != 0 ||
      options.address_space_limit != 0 || options.process_limit != 0 || !options.closed_descriptors.empty() ||
      !options.wrapper.empty() || !options.environment.empty() || options.standard_input_piped)
    throw std::logic_error(
        "a keyboard break, a process limit, an environment or a pipe cannot be arranged on Windows");

  owned_handle console_read, console_write, errors_read, errors_write;
  make_pipe(console_read, console_write);
  make_pipe(errors_read, errors_write);
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const std::string input_name = options.standard_input_file.empty()
                                     ? std::string("NUL")
                                     : (where.path / options.standard_input_file).string();
  owned_handle nothing(::CreateFileA(input_name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (nothing.handle == INVALID_HANDLE_VALUE) fail("no file for standard input");

  // Only these three handles reach the tool.
  HANDLE handed[3] = {nothing.handle, console_write.handle, errors_write.handle};
  SIZE_T list_size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<unsigned char> list_bytes(list_size);
  const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
  if (!::InitializeProcThreadAttributeList(list, 1, 0, &list_size)) fail("no attribute list");
  const std::unique_ptr<_PROC_THREAD_ATTRIBUTE_LIST, decltype(&::DeleteProcThreadAttributeList)> list_owner(
      list, &::DeleteProcThreadAttributeList);
  if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed, sizeof handed, nullptr,
                                   nullptr))
    fail("cannot name the handles the tool gets");

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nothing.handle;
  startup.StartupInfo.hStdOutput = console_write.handle;
  startup.StartupInfo.hStdError = errors_write.handle;
  startup.lpAttributeList = list;

  const char* const program_name =
      options.few_rows_in_memory ? TORNEVIX_FEW_ROWS_EXECUTABLE : TORNEVIX_EXECUTABLE;
  std::string command_line = quoted(program_name);
  for (const std::string& argument : options.arguments) command_line += " " + quoted(argument);
  // The arguments are UTF-8 in the tests; they reach the tool as the UTF-16 a shell would pass.
  std::wstring wide_line = wide(command_line);
  const std::wstring program = wide(program_name);
  const std::wstring directory = where.path.wstring();
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), wide_line.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT,
                        nullptr, directory.c_str(), &startup.StartupInfo, &process))
    fail("cannot start the tool");
  const owned_handle tool(process.hProcess);
  const owned_handle thread(process.hThread);
  // The pipes end when the tool's ends are closed: only the tool may hold them now.
  console_write.close();
  errors_write.close();
  nothing.close();

  tool_run run;
  std::string errors;
  std::thread error_reader([&errors, &errors_read] { errors = read_all(errors_read.handle); });
  const std::string console = read_all(console_read.handle);
  error_reader.join();
  run.console = with_line_feeds(console);
  run.errors = with_line_feeds(errors);

  DWORD exit_code = 0;
  if (::WaitForSingleObject(tool.handle, INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(tool.handle, &exit_code))
    fail("cannot wait for the tool");
  run.exit_status = static_cast<int>(exit_code);
  // Only a plain file is read back: not a directory standing in its place.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(where.path / "TORNEVIX.TXT")))
    run.results = where.read("TORNEVIX.TXT");
  return run;
}

tool_run run_tool_on(std::string_view print_out, run_options options) {
  scratch_directory where;
  where.write("PRINT.TXT", print_out);
  return run_tool_in(where, options);
}

}  // namespace tornevix::testing
