// The system's entry point on Windows: the command line arrives as UTF-16 and reaches the tool
// as UTF-8, so that a file name in any script arrives whole.
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool_main.hpp"
#include "platform/process_start.hpp"
#include "platform/windows_errors.hpp"

int wmain(int argc, wchar_t** argv) {
  tornevix::platform::set_up_process();
  try {
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) texts.push_back(tornevix::platform::utf8_text(argv[i]));
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    return tornevix::tool_main(arguments);
  } catch (const std::bad_alloc&) {
    return tornevix::tell_out_of_memory();
  }
}
