// Prints every name the tool's options go by, one a line, from the table of options: the long and
// short names (--output, -o, --) and each choice as --name=CHOICE (--layout=auto). The check of
// the documents (install_checks.sh documents) looks for each in README.md and the man page.
#include <cstdio>
#include <string>

#include "cli/options.hpp"

int main() {
  std::string names;
  for (const tornevix::option_definition& option : tornevix::tool_options()) {
    names.append(option.long_name).append("\n");
    if (!option.short_name.empty()) names.append(option.short_name).append("\n");
    for (const tornevix::option_choice& choice : option.choices)
      names.append(option.long_name).append("=").append(choice.text).append("\n");
  }
  return std::fputs(names.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
