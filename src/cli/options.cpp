// The table of the tool's options (see options.hpp): what each is called, what it takes and what
// --help says of it.
#include "cli/options.hpp"

#include <array>
#include <cstddef>

#include "table/case_selection.hpp"
#include "table/motor_density.hpp"
#include "table/propellant_tabs.hpp"

namespace tornevix {

namespace {

// Classic and modern spell out both_modes because a choice's scope defaults to file_mode; without
// it they would count as choices for FILE arguments alone, as auto does. These are also the
// choices that carry their own help: the --layout row below leaves its help empty, so a choice
// added here without one would have no words in --help at all.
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

// The clash with --decimal-comma sits on the jsonl row and not on --format as a whole, since tsv
// and csv both go with a decimal comma. The excluded option is held as a role, and
// excluded_because gives the reason in words. With no help on a row, the --format line has to
// describe all three.
constexpr std::array format_choices{
    option_choice{.text = "tsv", .setting = table_format::tsv},
    option_choice{.text = "csv", .setting = table_format::csv},
    option_choice{.text = "jsonl",
                  .setting = table_format::jsonl,
                  .excludes = option_role::decimal_comma,
                  .excluded_because = "JSON numbers have a decimal point"},
};

// Each setting is a number_form inside the choice_setting variant, so code that takes it out must
// ask for that alternative. Which of the two is the default is told in the help of --numbers;
// nothing in these rows marks it, so a change of default has to be made in both the settings and
// that text.
constexpr std::array number_choices{
    option_choice{.text = "shortest", .setting = number_form::shortest},
    option_choice{.text = "wide", .setting = number_form::wide},
};

// The order of these rows does not set the order of the columns: --columns takes a list, and its
// help promises the groups in the order given. The last row holds every_choice instead of a
// column_group, so a reader of the setting must test for that alternative first;
// std::get<column_group> on it would throw. A new group needs a row here and a mention in the help
// of --columns.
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

// The unit belongs to the whole --burn-rate value: it says how the rate and the pressures are
// meant, so the same digits give another propellant under another row. The --burn-rate-units help
// has to explain each unit, as the rows carry no help of their own.
constexpr std::array burn_rate_unit_choices{
    option_choice{.text = "si", .setting = burn_rate_unit::si},
    option_choice{.text = "mm-mpa", .setting = burn_rate_unit::mm_mpa},
    option_choice{.text = "in-psi", .setting = burn_rate_unit::in_psi},
};

// Bridges the parser, which returns a value or nothing, to the plain yes or no that the takes
// pointer asks for. The parsed list is dropped here, so whoever needs the numbers parses the text
// again. This judges the form alone: whether a print-out has case 7 is known only after reading,
// and refused_case_numbers settles that.
bool is_case_list(std::string_view value) { return read_case_list(value).has_value(); }
// Looks at one NAME=VALUE by itself. Whether NAME matches an ingredient, matches several, or is
// given two densities depends on the merged table and on the other values, so that is left to
// settle_given_densities.
bool is_density(std::string_view value) { return read_density_option(value).has_value(); }
// Checks a single band, since takes sees one value at a time. How several bands meet end to start,
// and openMotor's own ranges, need all the values together and are left to refused_burn_rates.
bool is_burn_rate(std::string_view value) { return read_burn_rate(value).has_value(); }

// The choice is about the headings of TSV and CSV only; keys gives them the same snake_case names
// that JSON Lines uses for its keys.
constexpr std::array heading_choices{
    option_choice{.text = "words", .setting = heading_form::words},
    option_choice{.text = "keys", .setting = heading_form::keys},
};

// Rows stand in the order of option_role, which is also the order of --help. Within a row the
// fields must follow the order of their declaration in option_definition, as designated
// initializers require. A row that names no scope is for both modes, as with --layout,
// --decimal-comma and --jobs. --openmotor and --burn-rate each need the other, so neither is
// accepted alone, and --openmotor-name and --burn-rate-units hang on that pair. The choice arrays
// must be declared above, because the spans here point into them.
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
    option_definition{.role = option_role::cases,
                      .long_name = "--cases",
                      .value = option_value::text,
                      .value_name = "LIST",
                      .scope = option_scope::file_mode,
                      .help = "only the cases of these numbers (CASE) of each print-out, as 6 or 1-3,7, in the "
                              "table, the report and the motor file; a number no print-out has is refused",
                      .takes = is_case_list,
                      .takes_words = "case numbers from 1 and ranges, separated by commas (6 or 1-3,7)"},
    option_definition{.role = option_role::density,
                      .long_name = "--density",
                      .value = option_value::text,
                      .value_name = "NAME=VALUE",
                      .scope = option_scope::file_mode,
                      .help = "the density of ingredient NAME (named as --report-x names one) for the motor "
                              "group and the motor file: g/cc, or a number with kg/m3 or lb/in3 after it; "
                              "once for each ingredient",
                      .takes = is_density,
                      .takes_words = "an ingredient's NAME=VALUE, VALUE a density above 0 in g/cc or followed by "
                                     "kg/m3 or lb/in3 (--density=SORBITOL=1.489)",
                      .repeatable = true},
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
    option_definition{.role = option_role::openmotor,
                      .long_name = "--openmotor",
                      .value = option_value::text,
                      .value_name = "FILE.ric",
                      .scope = option_scope::file_mode,
                      .help = "also write an openMotor motor file that holds the cases' propellant (one "
                              "composition, at one or more chamber pressures), written as -o writes the table",
                      .needs = option_role::burn_rate,
                      .needs_because = "needs the propellant's burn rate, which no print-out states: give "
                                       "--burn-rate=A,N (see --help)"},
    option_definition{.role = option_role::openmotor_name,
                      .long_name = "--openmotor-name",
                      .value = option_value::text,
                      .value_name = "NAME",
                      .scope = option_scope::file_mode,
                      .help = "the propellant's name in the motor file (by default its ingredients and amounts)",
                      .needs = option_role::openmotor,
                      .needs_because = "names the propellant of --openmotor=FILE.ric: give --openmotor too"},
    option_definition{.role = option_role::burn_rate,
                      .long_name = "--burn-rate",
                      .value = option_value::text,
                      .value_name = "A,N[,PMIN,PMAX]",
                      .scope = option_scope::file_mode,
                      .help = "the burn rate r = A p^N of the motor file's propellant, from chamber pressure "
                              "PMIN to PMAX (by default 0 to 7e7 Pa); once for each band",
                      .needs = option_role::openmotor,
                      .needs_because = "is the burn rate of --openmotor=FILE.ric: give --openmotor too",
                      .takes = is_burn_rate,
                      .takes_words = "A,N or A,N,PMIN,PMAX: numbers as 8.875 or 1.5e-05, PMIN not below 0 and "
                                     "below PMAX (--burn-rate=8.875,0.619)",
                      .repeatable = true},
    option_definition{.role = option_role::burn_rate_units,
                      .long_name = "--burn-rate-units",
                      .value = option_value::choice,
                      .value_name = "UNITS",
                      .scope = option_scope::file_mode,
                      .help = "the units of --burn-rate: si, r in m/s and p in Pa (the default); mm-mpa, mm/s "
                              "and MPa (as Nakka's tables give them); in-psi, in/s and psi",
                      .choices = burn_rate_unit_choices,
                      .needs = option_role::burn_rate,
                      .needs_because = "gives the units of --burn-rate: give --burn-rate too"},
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
  // Compares each row's role number with its place. If the rows of --format and --numbers were
  // swapped, place 1 would hold role 2 and the answer would be false. A role given twice is caught
  // too, since one number cannot equal two places.
  for (std::size_t at = 0; at < options.size(); ++at)
    if (static_cast<std::size_t>(options[at].role) != at) return false;
  // The loop alone would accept a table cut short at its end: without the --version row, the other
  // 21 still stand in their places. The count closes that gap: version is role 21, so 22 rows are
  // needed. This holds as long as version is the last role, so a new role goes before it in the
  // enum.
  return options.size() == static_cast<std::size_t>(option_role::version) + 1;
}
// Evaluated while compiling, so a row that is misplaced or left out stops the build and costs
// nothing at run time. The unchecked index in option_of rests on this.
static_assert(in_order_of_roles());

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and can be kept
// without copying.
std::span<const option_definition> tool_options() { return options; }

// Takes the role's number straight as an index, without a search or a bounds check: jobs is role
// 16 and finds row 16. It is valid for the named roles only; a number cast to option_role from
// elsewhere could reach past the table. The needs and excludes fields hold roles, which can be
// turned into definitions this way.
const option_definition& option_of(option_role role) { return options[static_cast<std::size_t>(role)]; }

// The view returned refers to the text the definition's names point to, so for rows of this table
// it outlives the call and the reference passed in.
std::string_view shown_name(const option_definition& option) {
  // An empty short name means there is none: --output is shown as -o, while --format, which has no
  // short name, is shown in full.
  return option.short_name.empty() ? option.long_name : option.short_name;
}

}  // namespace tornevix
