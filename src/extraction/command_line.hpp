// The command line. With no arguments the tool runs with the classic rules; the options choose
// the layout of the print-out and the decimal mark of the results file, and --help and
// --version only print.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tornevix {

inline constexpr std::string_view tool_version = "1.0.0";

enum class print_out_layout { classic, modern };

// How a run reads the print-out and writes the results file.
struct run_settings {
  print_out_layout layout = print_out_layout::classic;
  bool decimal_comma = false;  // number texts with a comma where they would have a point
};

enum class command_kind { run, show_help, show_version, refuse };

struct command {
  command_kind kind = command_kind::run;
  run_settings settings;
  std::string_view refused_argument;  // the first argument not understood, for `refuse`
};

// `arguments` excludes the program name. Any argument not understood gives `refuse`, whatever
// else the line holds, so that a mistyped run never touches a file.
command parse_command_line(std::span<const std::string_view> arguments);

// The usage text (--help), the version line (--version) and the one line for an argument that is
// not understood; each ends with a line end.
std::string_view help_text();
std::string version_text();
std::string refusal_text(std::string_view argument);

// The exit status of a run refused for its arguments.
inline constexpr int refused_arguments_status = 2;

}  // namespace tornevix
