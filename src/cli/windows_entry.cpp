// The system's entry point on Windows: the command line arrives as UTF-16 and reaches the tool
// as UTF-8, so that a file name in any script arrives whole.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool_main.hpp"

namespace {

std::string utf8(const wchar_t* wide) {
  const int length = static_cast<int>(std::wcslen(wide));
  if (length == 0) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, length, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) texts.push_back(utf8(argv[i]));
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    return tornevix::tool_main(arguments);
  } catch (const std::bad_alloc&) {
    return tornevix::tell_out_of_memory();
  }
}
