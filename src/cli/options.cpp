// The table of the tool's options (see options.hpp): what each is called, what it takes and what
// --help says of it.
#include "cli/options.hpp"

#include <array>
#include <cstddef>

namespace tornevix {

namespace {

constexpr std::array layout_choices{
    option_choice{"classic", option_scope::both_modes, print_out_layout::classic,
                  "the older print-out, read by line counts (the classic run's default)"},
    option_choice{"modern", option_scope::both_modes, print_out_layout::modern,
                  "today's print-out, read by its markers (a Code heading line, ****...RESULTS FOLLOW...**** "
                  "lines, the IMPULSE heading); a decimal comma is read as a decimal point"},
    option_choice{"auto", option_scope::file_mode, print_out_layout::automatic,
                  "today's rules when an ingredient heading line (blanks, then Code) is in the file's first "
                  "64 KiB, the classic rules when a THE MOL line is (the default with FILE arguments)"},
};

constexpr std::array format_choices{
    option_choice{"tsv", option_scope::file_mode, table_format::tsv, ""},
    option_choice{"csv", option_scope::file_mode, table_format::csv, ""},
    option_choice{"jsonl", option_scope::file_mode, table_format::jsonl, "", option_role::decimal_comma,
                  "JSON numbers have a decimal point"},
};

constexpr std::array number_choices{
    option_choice{"shortest", option_scope::file_mode, number_form::shortest, ""},
    option_choice{"wide", option_scope::file_mode, number_form::wide, ""},
};

constexpr std::array options{
    option_definition{option_role::output, "--output", "-o", option_value::text, "FILE", option_scope::file_mode,
                      "write the table to FILE, which is replaced only when the run ends (an interrupted run "
                      "leaves it as it was)",
                      {}, 0, 0, "", "needs a file name"},
    option_definition{option_role::format, "--format", "", option_value::choice, "", option_scope::file_mode,
                      "tab-separated (the default), RFC 4180 CSV (with --decimal-comma separated by ;), or one "
                      "JSON object per case",
                      format_choices},
    option_definition{option_role::numbers, "--numbers", "", option_value::choice, "", option_scope::file_mode,
                      "the shortest text that reads back to the same value (the default: 68.02), or the "
                      "classic 16-digit form",
                      number_choices},
    option_definition{option_role::layout, "--layout", "", option_value::choice, "", option_scope::both_modes, "",
                      layout_choices},
    option_definition{option_role::report, "--report", "", option_value::text, "FILE.html", option_scope::file_mode,
                      "also write a page with the charts and the table"},
    option_definition{option_role::report_x, "--report-x", "", option_value::text, "NAME", option_scope::file_mode,
                      "the ingredient on the report's sweep x axis (by default the first whose amount varies)",
                      {}, 0, 0, "", "", option_role::report,
                      "chooses the x axis of --report=FILE.html: give --report too"},
    option_definition{option_role::decimal_comma, "--decimal-comma", "", option_value::none, "",
                      option_scope::both_modes, "write every number with a decimal comma"},
    option_definition{option_role::jobs, "--jobs", "-j", option_value::count, "N", option_scope::both_modes,
                      "use up to N threads (default: the usable cores); the classic run reads on one", {}, 1,
                      256, "a number of threads"},
    option_definition{option_role::end_of_options, "--", "", option_value::none, "", option_scope::both_modes,
                      "end the options: what follows is a FILE, even when it begins with -"},
    option_definition{option_role::help, "--help", "-h", option_value::none, "", option_scope::no_run,
                      "print this text, touching no file"},
    option_definition{option_role::version, "--version", "", option_value::none, "", option_scope::no_run,
                      "print the version, touching no file"},
};

// The table is in the order of the roles, so that a role finds its option by its number.
constexpr bool in_order_of_roles() {
  for (std::size_t at = 0; at < options.size(); ++at)
    if (static_cast<std::size_t>(options[at].role) != at) return false;
  return options.size() == static_cast<std::size_t>(option_role::version) + 1;
}
static_assert(in_order_of_roles());

}  // namespace

std::span<const option_definition> tool_options() { return options; }

const option_definition& option_of(option_role role) { return options[static_cast<std::size_t>(role)]; }

std::string_view shown_name(const option_definition& option) {
  return option.short_name.empty() ? option.long_name : option.short_name;
}

}  // namespace tornevix
