// The command line. With no FILE argument the tool runs by the classic rules (PRINT.TXT to
// TORNEVIX.TXT); with FILE arguments it is in the file mode (the named print-outs to one table on
// standard output or in -o FILE). --help and --version only print.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reading/layouts/layout_detection.hpp"
#include "table/case_selection.hpp"
#include "table/formats.hpp"
#include "table/motor_density.hpp"
#include "table/propellant_tabs.hpp"

namespace tornevix {

inline constexpr std::string_view tool_version = "1.0.0";

// How a run reads print-outs and writes numbers, in both modes.
struct run_settings {
  print_out_layout layout = print_out_layout::classic;
  bool decimal_comma = false;  // number texts with a comma where they would have a point
  unsigned jobs = 0;           // threads; 0: as many as the cores this process may run on
};

// What only the file mode has.
struct file_mode_settings {
  std::vector<std::string> inputs;  // in the order given; "-" is standard input
  std::string output;               // -o FILE; empty: standard output
  table_style style;
  std::string report;                    // --report=FILE.html; empty: none
  std::string report_x;                  // --report-x=NAME; empty: the first ingredient whose amount varies
  bool verbose = false;                  // --verbose: name the files found in folders that hold no print-out
  std::optional<case_selection> cases;   // --cases=LIST; none: every case
  std::vector<given_density> densities;  // --density=NAME=VALUE, in the order given
  std::string openmotor;                 // --openmotor=FILE.ric; empty: none
  std::string openmotor_name;            // --openmotor-name=NAME; empty: made of the ingredients
  std::vector<std::string> burn_rates;   // --burn-rate=..., as given, in the order given
  burn_rate_unit burn_rate_units = burn_rate_unit::si;
  std::vector<std::string> oxidizers;  // --oxidizer=NAME,...: the ingredients O/F puts over the rest
  bool quiet = false;                  // --quiet: no progress line and no summary line on a terminal
};

enum class command_kind { run_classic, run_file_mode, show_help, show_version, refuse };

struct command {
  command_kind kind = command_kind::run_classic;
  run_settings settings;
  file_mode_settings file_mode;
  std::string refusal;  // for `refuse`: the one line that says why, with its line end
};

// `arguments` excludes the program name; the options are those of the table in options.hpp.
// Anything not understood gives `refuse`, whatever else the line holds, so that a mistyped run
// never touches a file.
command parse_command_line(std::span<const std::string_view> arguments);

// The usage text (--help), made from the table of options, and the version line (--version);
// each ends with a line end.
std::string help_text();
std::string version_text();

// The exit status of a run refused for its arguments.
inline constexpr int refused_arguments_status = 2;

}  // namespace tornevix
