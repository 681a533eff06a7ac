#include "cli/command_line.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace tornevix {

namespace {

constexpr unsigned most_jobs = 256;

// One valued option as it was given: a second mention with another value is refused.
struct given_value {
  std::string_view value;
  bool given = false;
};

struct parse_state {
  command parsed;
  bool help = false;
  bool version = false;
  bool standard_input_named = false;
  given_value layout, format, numbers, output, jobs, report, report_x;
  std::string_view file_mode_option;  // the first option that only the file mode takes
};

// Texts are joined by appending: GCC 12 warns falsely about `"x" + std::string(...)` at -O3.
std::string refusal(std::string_view why) { return std::string("tornevix: ").append(why).append("\n"); }

std::string not_an_option(std::string_view argument) {
  return refusal(std::string("'").append(argument).append("' is not an option (see --help)"));
}

// Notes `value` for `option`; false (and the refusal) when it was given before with another.
bool note_value(parse_state& state, given_value& slot, std::string_view option, std::string_view value) {
  if (slot.given && slot.value != value) {
    state.parsed.refusal = refusal(std::string(option) + " is given twice, as '" + std::string(slot.value) +
                                   "' and '" + std::string(value) + "'");
    return false;
  }
  slot = {value, true};
  return true;
}

// The value of `--name=VALUE`, of `-xVALUE` or of `-x VALUE` / `--name VALUE` (taking the next
// argument); nullopt when `argument` is not this option.
std::optional<std::string_view> value_of(std::string_view argument, std::string_view long_name,
                                         std::string_view short_name, std::span<const std::string_view> arguments,
                                         std::size_t& at, bool& missing) {
  const auto take_next = [&]() -> std::string_view {
    if (at + 1 >= arguments.size()) {
      missing = true;
      return {};
    }
    return arguments[++at];
  };
  if (argument == long_name || (!short_name.empty() && argument == short_name)) return take_next();
  if (argument.size() > long_name.size() && argument.substr(0, long_name.size()) == long_name &&
      argument[long_name.size()] == '=')
    return argument.substr(long_name.size() + 1);
  if (!short_name.empty() && argument.size() > short_name.size() &&
      argument.substr(0, short_name.size()) == short_name)
    return argument.substr(short_name.size());
  return std::nullopt;
}

bool apply_layout(parse_state& state, std::string_view value) {
  if (!note_value(state, state.layout, "--layout", value)) return false;
  if (value == "classic") state.parsed.settings.layout = print_out_layout::classic;
  else if (value == "modern") state.parsed.settings.layout = print_out_layout::modern;
  else if (value == "auto") state.parsed.settings.layout = print_out_layout::automatic;
  else {
    state.parsed.refusal = refusal("--layout takes classic, modern or auto, not '" + std::string(value) + "'");
    return false;
  }
  return true;
}

bool apply_format(parse_state& state, std::string_view value) {
  if (!note_value(state, state.format, "--format", value)) return false;
  table_style& style = state.parsed.file_mode.style;
  if (value == "tsv") style.format = table_format::tsv;
  else if (value == "csv") style.format = table_format::csv;
  else if (value == "jsonl") style.format = table_format::jsonl;
  else {
    state.parsed.refusal = refusal("--format takes tsv, csv or jsonl, not '" + std::string(value) + "'");
    return false;
  }
  return true;
}

bool apply_numbers(parse_state& state, std::string_view value) {
  if (!note_value(state, state.numbers, "--numbers", value)) return false;
  table_style& style = state.parsed.file_mode.style;
  if (value == "shortest") style.numbers = number_form::shortest;
  else if (value == "wide") style.numbers = number_form::wide;
  else {
    state.parsed.refusal = refusal("--numbers takes shortest or wide, not '" + std::string(value) + "'");
    return false;
  }
  return true;
}

bool apply_jobs(parse_state& state, std::string_view value) {
  if (!note_value(state, state.jobs, "-j", value)) return false;
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
  if (error != std::errc{} || end != value.data() + value.size() || jobs == 0 || jobs > most_jobs) {
    state.parsed.refusal = refusal("-j takes a number of threads from 1 to " + std::to_string(most_jobs) +
                                   ", not '" + std::string(value) + "'");
    return false;
  }
  state.parsed.settings.jobs = jobs;
  return true;
}

bool apply_text(parse_state& state, given_value& slot, std::string_view option, std::string_view value,
                std::string& into) {
  if (!note_value(state, slot, option, value)) return false;
  if (value.empty()) {
    state.parsed.refusal = refusal(std::string(option) + " needs a file name");
    return false;
  }
  into = std::string(value);
  return true;
}

bool apply_input(parse_state& state, std::string_view name) {
  if (name == "-") {
    if (state.standard_input_named) {
      state.parsed.refusal = refusal("standard input ('-') can be read only once");
      return false;
    }
    state.standard_input_named = true;
  }
  state.parsed.file_mode.inputs.emplace_back(name);
  return true;
}

// An option that takes a value: its names, whether only the file mode takes it, and what it does
// with the value (false when refused).
struct valued_option {
  std::string_view long_name;
  std::string_view short_name;
  std::string_view shown_name;  // in messages
  bool file_mode_only;
  bool (*apply)(parse_state&, std::string_view);
};

bool apply_output(parse_state& state, std::string_view value) {
  return apply_text(state, state.output, "-o", value, state.parsed.file_mode.output);
}
bool apply_report(parse_state& state, std::string_view value) {
  return apply_text(state, state.report, "--report", value, state.parsed.file_mode.report);
}
bool apply_report_x(parse_state& state, std::string_view value) {
  return apply_text(state, state.report_x, "--report-x", value, state.parsed.file_mode.report_x);
}

// --report-x comes before --report, whose name it begins with.
constexpr std::array valued_options{
    valued_option{"--layout", "", "--layout", false, apply_layout},
    valued_option{"--format", "", "--format", true, apply_format},
    valued_option{"--numbers", "", "--numbers", true, apply_numbers},
    valued_option{"--jobs", "-j", "-j", false, apply_jobs},
    valued_option{"--output", "-o", "-o", true, apply_output},
    valued_option{"--report-x", "", "--report-x", true, apply_report_x},
    valued_option{"--report", "", "--report", true, apply_report},
};

// One argument (with the one after it, for an option that takes it); false when refused.
bool apply_argument(parse_state& state, std::span<const std::string_view> arguments, std::size_t& at) {
  const std::string_view argument = arguments[at];
  if (argument == "--help" || argument == "-h") return state.help = true;
  if (argument == "--version") return state.version = true;
  if (argument == "--decimal-comma") return state.parsed.settings.decimal_comma = true;
  if (argument == "-" || argument.empty() || argument[0] != '-') return apply_input(state, argument);

  for (const valued_option& option : valued_options) {
    bool missing = false;
    const auto value = value_of(argument, option.long_name, option.short_name, arguments, at, missing);
    if (!value) continue;
    if (option.file_mode_only && state.file_mode_option.empty()) state.file_mode_option = option.shown_name;
    if (missing) {
      state.parsed.refusal = option.shown_name == "-o"
                                 ? refusal("-o needs a file name")
                                 : refusal(std::string(option.shown_name).append(" needs a value (see --help)"));
      return false;
    }
    return option.apply(state, *value);
  }
  state.parsed.refusal = not_an_option(argument);
  return false;
}

// What the options ask that cannot be done together.
bool combination_refused(parse_state& state) {
  const command& parsed = state.parsed;
  if (parsed.file_mode.inputs.empty()) {
    if (!state.file_mode_option.empty()) {
      state.parsed.refusal = refusal(std::string(state.file_mode_option) +
                                     " is for named print-outs: give FILE arguments (see --help)");
      return true;
    }
    if (parsed.settings.layout == print_out_layout::automatic) {
      state.parsed.refusal =
          refusal("--layout=auto is for named print-outs: give FILE arguments, or --layout=classic or modern");
      return true;
    }
  }
  if (parsed.file_mode.style.format == table_format::jsonl && parsed.settings.decimal_comma) {
    state.parsed.refusal =
        refusal("--decimal-comma does not go with --format=jsonl: JSON numbers have a decimal point");
    return true;
  }
  if (!parsed.file_mode.report_x.empty() && parsed.file_mode.report.empty()) {
    state.parsed.refusal = refusal("--report-x chooses the x axis of --report=FILE.html: give --report too");
    return true;
  }
  return false;
}

}  // namespace

command parse_command_line(std::span<const std::string_view> arguments) {
  parse_state state;
  bool options_ended = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    if (!options_ended && arguments[at] == "--") {
      options_ended = true;
      continue;
    }
    const bool taken = options_ended ? apply_input(state, arguments[at]) : apply_argument(state, arguments, at);
    if (!taken) {
      state.parsed.kind = command_kind::refuse;
      return state.parsed;
    }
  }
  if (state.help) state.parsed.kind = command_kind::show_help;
  else if (state.version) state.parsed.kind = command_kind::show_version;
  else if (combination_refused(state)) state.parsed.kind = command_kind::refuse;
  else if (!state.parsed.file_mode.inputs.empty()) {
    state.parsed.kind = command_kind::run_file_mode;
    if (!state.layout.given) state.parsed.settings.layout = print_out_layout::automatic;
    state.parsed.file_mode.style.decimal_comma = state.parsed.settings.decimal_comma;
  }
  return state.parsed;
}

std::string_view help_text() {
  return "Usage: tornevix [OPTIONS] FILE...     the named print-outs, one table\n"
         "       tornevix [--layout=classic|modern] [--decimal-comma]\n"
         "                                      PRINT.TXT here to TORNEVIX.TXT\n"
         "       tornevix --help | --version\n"
         "\n"
         "Reads print-outs of a propellant thermochemistry program and writes one row\n"
         "per case: the ingredient amounts, the densities, the chamber and exhaust\n"
         "properties and the frozen and shifting performance. A spreadsheet opens the\n"
         "table directly.\n"
         "\n"
         "With FILE arguments (- is standard input, -- ends the options), the table of\n"
         "every case of every file goes to standard output: SOURCE, CASE, one column per\n"
         "ingredient name (matched by name across the files), then 41 fixed columns.\n"
         "Each file is read by the layout it has. Failures are told on standard error as\n"
         "'tornevix: FILE:LINE: what was expected (failure N)'; the other files are\n"
         "still read.\n"
         "  -o FILE, --output=FILE  write the table to FILE, which is replaced only when\n"
         "                          the run ends (an interrupted run leaves it as it was)\n"
         "  --format=tsv|csv|jsonl  tab-separated (the default), RFC 4180 CSV (with\n"
         "                          --decimal-comma separated by ;), or one JSON object\n"
         "                          per case\n"
         "  --numbers=shortest|wide the shortest text that reads back to the same value\n"
         "                          (the default: 68.02), or the classic 16-digit form\n"
         "  --layout=auto           today's rules when an ingredient heading line\n"
         "                          (blanks, then Code) is in the file's first 64 KiB,\n"
         "                          the classic rules when a THE MOL line is (the\n"
         "                          default with FILE arguments)\n"
         "  --report=FILE.html      also write a page with the charts and the table\n"
         "  --report-x=NAME         the ingredient on the report's sweep x axis\n"
         "  -j N, --jobs=N          use N threads (default: the usable cores)\n"
         "\n"
         "Without FILE arguments, the classic run: it reads PRINT.TXT of the current\n"
         "folder and writes TORNEVIX.TXT beside it (an old one is replaced), with\n"
         "tab-separated columns under the first case's ingredient names and 16-digit\n"
         "numbers. On a terminal it clears the screen and shows its progress; a 1Ah byte\n"
         "ends the data and a line longer than 255 bytes is read as several.\n"
         "\n"
         "In both modes:\n"
         "  --layout=classic  the older print-out, read by line counts (the classic\n"
         "                    run's default)\n"
         "  --layout=modern   today's print-out, read by its markers (a Code heading\n"
         "                    line, ****...RESULTS FOLLOW...**** lines, the IMPULSE\n"
         "                    heading); a decimal comma is read as a decimal point\n"
         "  --decimal-comma   write every number with a decimal comma\n"
         "  --help, --version print this text or the version, and touch no file\n"
         "\n"
         "Exit status: 0 when every case is written; N after a failure N (53: no such\n"
         "file; 62: the print-out ends inside a case, or holds no case; 5, 6, 9: a case\n"
         "breaks the layout; 61: the disk is full; 75: a file cannot be read or\n"
         "written); with FILE arguments, the failure of the first file that failed. 1\n"
         "when the system cannot run it; 2 for arguments it does not take. A keyboard\n"
         "break ends the run (the classic run closes its results file first).\n";
}

std::string version_text() { return "tornevix " + std::string(tool_version) + "\n"; }

}  // namespace tornevix
