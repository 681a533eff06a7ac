// The options the tool takes, one definition each: the names, the name of the value, the words
// --help gives them, which run takes them, the choices, and what an option needs or a choice does
// not go with. The command line's reading (command_line.cpp), --help (help_text.cpp) and the
// check that README.md and the man page name every option (tests/install) all read this table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "cli/command_line.hpp"
#include "table/formats.hpp"
#include "table/propellant_tabs.hpp"

namespace tornevix {

// What an option is for; the table holds one option for each, in this order.
enum class option_role : std::uint8_t {
  output,
  format,
  numbers,
  columns,
  headings,
  cases,
  density,
  layout,
  report,
  report_x,
  openmotor,
  openmotor_name,
  burn_rate,
  burn_rate_units,
  oxidizer,
  decimal_comma,
  jobs,
  verbose,
  quiet,
  end_of_options,
  help,
  version,
};

// Which run an option, or one of its choices, is for.
enum class option_scope : std::uint8_t {
  file_mode,   // only with FILE arguments: refused without them
  both_modes,  // the classic run and the file mode
  no_run,      // prints a text instead of a run, touching no file
};

// What an option takes after its name.
enum class option_value : std::uint8_t {
  none,     // nothing: a flag, or the end of the options
  choice,   // one of its choices
  choices,  // one or more of its choices, separated by commas
  count,    // a whole number in decimal digits, from `least` to `most`
  text,     // a file name or an ingredient name: any text but an empty one; or, with `takes`, a
            // text that `takes` checks
};

// A choice that stands for all the others: --columns=all.
struct every_choice {};

using choice_setting = std::variant<print_out_layout, table_format, number_form, column_group, heading_form,
                                    burn_rate_unit, every_choice>;

// Each field a row leaves out has the value given here.
struct option_choice {
  std::string_view text;  // as in --layout=auto
  option_scope scope = option_scope::file_mode;
  choice_setting setting;
  std::string_view help{};  // its own line in --help; empty: the option's line covers it
  // The option that does not go with this choice, and why (--decimal-comma, --format=jsonl).
  std::optional<option_role> excludes{};
  std::string_view excluded_because{};
};

struct option_definition {
  option_role role;
  std::string_view long_name;     // --output
  std::string_view short_name{};  // -o; empty: none
  option_value value = option_value::none;
  std::string_view value_name{};  // FILE, N, NAME; empty for a flag; a choice's, for --help alone
  option_scope scope = option_scope::both_modes;
  std::string_view help{};  // empty: each choice has a line of its own
  std::span<const option_choice> choices{};
  unsigned least = 0;  // a count's range
  unsigned most = 0;
  std::string_view count_of{};      // what a count counts, in refusals: "a number of threads"
  std::string_view when_missing{};  // the refusal's words for a missing value; empty: the usual
  // The option this one needs, and the refusal's words when it is not given.
  std::optional<option_role> needs{};
  std::string_view needs_because{};
  // A text of a form of its own: whether a value has it, and what the refusal says the option
  // takes (--cases takes case numbers ..., not 'x').
  bool (*takes)(std::string_view value) = nullptr;
  std::string_view takes_words{};
  // Given more than once, each value counts (--density for each ingredient).
  bool repeatable = false;
};

// Every option, in the order --help lists them.
std::span<const option_definition> tool_options();

const option_definition& option_of(option_role role);

// The name refusals give an option: its short name if it has one (-o, -j), else its long one.
std::string_view shown_name(const option_definition& option);

}  // namespace tornevix
