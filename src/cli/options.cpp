// The table of the tool's options (see options.hpp): what each is called, what it takes and what
// --help says of it.
#include "cli/options.hpp"

#include <array>
#include <cstddef>

namespace tornevix {

namespace {

constexpr std::array layout_choices{
    option_choice{.text = "classic",
                  .scope = option_scope::both_modes,
                  .setting = print_out_layout::classic,
                  .help = "the older print-out, read by line counts (the classic run's default)"},
    option_choice{.text = "modern",
                  .scope = option_scope::both_modes,
                  .setting = print_out_layout::modern,
                  .help =
                      "today's print-out, read by its markers (a Code heading line, ****...RESULTS "
                      "FOLLOW...**** lines, the IMPULSE heading); a decimal comma is read as a decimal point"},
    option_choice{.text = "auto",
                  .scope = option_scope::file_mode,
                  .setting = print_out_layout::automatic,
                  .help = "today's rules when an ingredient heading line (blanks, then Code) is in the file's "
                          "first 64 KiB, the classic rules when a THE MOL line is; past them, the first of the "
                          "two lines found decides (the default with FILE arguments)"},
};

constexpr std::array format_choices{
    option_choice{.text = "tsv", .setting = table_format::tsv},
    option_choice{.text = "csv", .setting = table_format::csv},
    option_choice{.text = "jsonl",
                  .setting = table_format::jsonl,
                  .excludes = option_role::decimal_comma,
                  .excluded_because = "JSON numbers have a decimal point"},
};

constexpr std::array number_choices{
    option_choice{.text = "shortest", .setting = number_form::shortest},
    option_choice{.text = "wide", .setting = number_form::wide},
};

constexpr std::array column_choices{
    option_choice{.text = "amounts", .setting = column_group::amounts},
    option_choice{.text = "performance", .setting = column_group::performance},
    option_choice{.text = "ingredients", .setting = column_group::ingredients},
    option_choice{.text = "mixture", .setting = column_group::mixture},
    option_choice{.text = "heat", .setting = column_group::heat},
    option_choice{.text = "species", .setting = column_group::species},
    option_choice{.text = "motor", .setting = column_group::motor},
    option_choice{.text = "all", .setting = every_choice{}},
};

constexpr std::array heading_choices{
    option_choice{.text = "words", .setting = heading_form::words},
    option_choice{.text = "keys", .setting = heading_form::keys},
};

constexpr std::array options{
    option_definition{.role = option_role::output,
                      .long_name = "--output",
                      .short_name = "-o",
                      .value = option_value::text,
                      .value_name = "FILE",
                      .scope = option_scope::file_mode,
                      .help = "write the table to FILE, which is replaced only when the run ends (an interrupted "
                              "run leaves it as it was)",
                      .when_missing = "needs a file name"},
    option_definition{.role = option_role::format,
                      .long_name = "--format",
                      .value = option_value::choice,
                      .scope = option_scope::file_mode,
                      .help = "tab-separated (the default), RFC 4180 CSV (with --decimal-comma separated by ;), "
                              "or one JSON object per case",
                      .choices = format_choices},
    option_definition{.role = option_role::numbers,
                      .long_name = "--numbers",
                      .value = option_value::choice,
                      .scope = option_scope::file_mode,
                      .help = "the shortest text that reads back to the same value (the default: 68.02), or the "
                              "classic 16-digit form",
                      .choices = number_choices},
    option_definition{.role = option_role::columns,
                      .long_name = "--columns",
                      .value = option_value::choices,
                      .value_name = "GROUP,...",
                      .scope = option_scope::file_mode,
                      .help = "the groups of columns after SOURCE and CASE, in this order (the default: "
                              "amounts,performance); ingredients, mixture, heat, species and motor read what "
                              "today's print-outs state beyond the 41 values; all: every group",
                      .choices = column_choices},
    option_definition{.role = option_role::headings,
                      .long_name = "--headings",
                      .value = option_value::choice,
                      .scope = option_scope::file_mode,
                      .help = "the headings of TSV and CSV: the print-out's words (the default), or the JSON "
                              "Lines keys, snake_case",
                      .choices = heading_choices},
    option_definition{.role = option_role::layout,
                      .long_name = "--layout",
                      .value = option_value::choice,
                      .choices = layout_choices},
    option_definition{.role = option_role::report,
                      .long_name = "--report",
                      .value = option_value::text,
                      .value_name = "FILE.html",
                      .scope = option_scope::file_mode,
                      .help = "also write a page with the charts and the table"},
    option_definition{.role = option_role::report_x,
                      .long_name = "--report-x",
                      .value = option_value::text,
                      .value_name = "NAME",
                      .scope = option_scope::file_mode,
                      .help = "the ingredient on the report's sweep x axis (by default the first whose amount "
                              "varies)",
                      .needs = option_role::report,
                      .needs_because = "chooses the x axis of --report=FILE.html: give --report too"},
    option_definition{.role = option_role::oxidizer,
                      .long_name = "--oxidizer",
                      .value = option_value::text,
                      .value_name = "NAME,...",
                      .scope = option_scope::file_mode,
                      .help =
                          "the oxidizers, named as --report-x names an ingredient: O/F, their weight over the "
                          "rest, is then a column of the mixture group and the report's sweep x axis",
                      .when_missing = "needs the names of the oxidizers"},
    option_definition{.role = option_role::decimal_comma,
                      .long_name = "--decimal-comma",
                      .help = "write every number with a decimal comma"},
    option_definition{.role = option_role::jobs,
                      .long_name = "--jobs",
                      .short_name = "-j",
                      .value = option_value::count,
                      .value_name = "N",
                      .help = "use up to N threads (default: the usable cores); the classic run reads on one",
                      .least = 1,
                      .most = 256,
                      .count_of = "a number of threads"},
    option_definition{.role = option_role::verbose,
                      .long_name = "--verbose",
                      .scope = option_scope::file_mode,
                      .help = "name each file found in a folder that holds no print-out (by default they are "
                              "only counted)"},
    option_definition{.role = option_role::quiet,
                      .long_name = "--quiet",
                      .short_name = "-q",
                      .scope = option_scope::file_mode,
                      .help = "show neither the progress line nor the summary line that end a run on a terminal "
                              "(failures and warnings are still told)"},
    option_definition{.role = option_role::end_of_options,
                      .long_name = "--",
                      .help = "end the options: what follows is a FILE, even when it begins with -"},
    option_definition{.role = option_role::help,
                      .long_name = "--help",
                      .short_name = "-h",
                      .scope = option_scope::no_run,
                      .help = "print this text, touching no file"},
    option_definition{.role = option_role::version,
                      .long_name = "--version",
                      .scope = option_scope::no_run,
                      .help = "print the version, touching no file"},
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
