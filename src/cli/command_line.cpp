// Reads the command line by the table of options (options.hpp), in the order given: each
// argument is an option with its value (`--name=VALUE`, `--name VALUE`, `-xVALUE`, `-x VALUE`) or
// a FILE (`-`, anything not beginning with '-', everything after `--`). A value is checked as it
// comes: given twice, it must be the same; a choice must be one of the option's choices, a count
// whole decimal digits within its range, a file name not empty. The first argument that fails
// is the one refused. Then, unless --help or --version only prints, the rules of the options
// together, in this order: a file-mode option or choice without FILE, a choice with the option
// it does not go with, an option without the one it needs.
//
// The reader is the tool's own, not CLI11's. CLI11 2.1.2 reads some words otherwise (it tells
// an unknown option only once the whole line is read, takes the next word as the value of
// `--output=`, reads `-5.txt` as a file name, `-hx` as `-h -x` and 010 as octal 8), and its
// needs and excludes are per option, not per choice. Above all, its headers define validators at
// namespace scope (CLI::ExistingFile, CLI::Number, ...) whose construction takes memory before
// main: with too little memory the tool would end before it could refuse to start with
// "Program too big to fit in memory" and status 1.
#include "cli/command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli/options.hpp"
#include "cli/suggestion.hpp"

namespace tornevix {

namespace {

constexpr std::size_t option_count = static_cast<std::size_t>(option_role::version) + 1;

std::size_t index_of(option_role role) { return static_cast<std::size_t>(role); }

// Texts are joined by appending: GCC 12 warns falsely about `"x" + std::string(...)` at -O3.
std::string refusal(std::string_view why) { return std::string("tornevix: ").append(why).append("\n"); }

// One option as given, with its value; or a FILE (`option` null).
struct given_word {
  const option_definition* option = nullptr;
  std::string_view value;
};

// The command line as read so far.
struct reading {
  std::vector<given_word> words;
  std::array<std::optional<std::string_view>, option_count> values;  // as first given
  std::array<bool, option_count> flags{};
  bool standard_input_named = false;
  std::string fault;  // the refusal of the first argument not taken; empty: none yet
};

// "classic, modern or auto"
std::string choices_listed(const option_definition& option) {
  std::string listed;
  for (std::size_t at = 0; at < option.choices.size(); ++at) {
    if (at > 0) listed.append(at + 1 == option.choices.size() ? " or " : ", ");
    listed.append(option.choices[at].text);
  }
  return listed;
}

std::string not_taken(const option_definition& option, std::string_view takes, std::string_view value) {
  return refusal(std::string(shown_name(option))
                     .append(" takes ")
                     .append(takes)
                     .append(", not '")
                     .append(value)
                     .append("'"));
}

bool is_choice(const option_definition& option, std::string_view text) {
  return std::any_of(option.choices.begin(), option.choices.end(),
                     [text](const option_choice& choice) { return choice.text == text; });
}

std::vector<std::string_view> choice_texts(const option_definition& option) {
  std::vector<std::string_view> texts;
  for (const option_choice& choice : option.choices) texts.push_back(choice.text);
  return texts;
}

// `refused` (a line of its own) with ": did you mean --name=VALUE?" before its line end, when a
// value close to the one given is known.
std::string with_suggestion(std::string refused, const option_definition& option,
                            const std::optional<std::string_view>& meant) {
  if (!meant) return refused;
  refused.pop_back();
  return refused.append(": did you mean ").append(option.long_name).append("=").append(*meant).append("?\n");
}

// The items of a list of choices, separated by commas.
std::vector<std::string_view> list_items(std::string_view value) {
  std::vector<std::string_view> items;
  for (std::string_view rest = value;;) {
    const std::size_t comma = rest.find(',');
    items.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) return items;
    rest.remove_prefix(comma + 1);
  }
}

// A list of choices: each a choice of `option` (else the list with each unknown item as the
// choice it most likely meant, when each has one), each once, and the choice that stands for
// every other (--columns=all) alone.
std::string choices_refused(const option_definition& option, std::string_view value) {
  const std::vector<std::string_view> items = list_items(value);
  if (!std::all_of(items.begin(), items.end(), [&](std::string_view item) { return is_choice(option, item); })) {
    std::string meant;
    bool each_meant = true;
    for (const std::string_view item : items) {
      const std::optional<std::string_view> guess = is_choice(option, item)
                                                        ? std::optional<std::string_view>(item)
                                                        : closest_name(item, choice_texts(option));
      each_meant = each_meant && guess.has_value();
      if (guess) meant.append(meant.empty() ? "" : ",").append(*guess);
    }
    return with_suggestion(
        not_taken(option, std::string(choices_listed(option)).append(", separated by commas"), value), option,
        each_meant ? std::optional<std::string_view>(meant) : std::nullopt);
  }
  for (std::size_t at = 0; at < items.size(); ++at) {
    if (std::find(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(at), items[at]) !=
        items.begin() + static_cast<std::ptrdiff_t>(at))
      return refusal(std::string(shown_name(option))
                         .append(" names ")
                         .append(items[at])
                         .append(" twice, in '")
                         .append(value)
                         .append("': name each group once"));
  }
  for (const std::string_view item : items) {
    const auto every =
        std::find_if(option.choices.begin(), option.choices.end(), [item](const option_choice& choice) {
          return choice.text == item && std::holds_alternative<every_choice>(choice.setting);
        });
    if (every != option.choices.end() && items.size() > 1)
      return refusal(std::string(shown_name(option))
                         .append(" names ")
                         .append(item)
                         .append(" with other groups, in '")
                         .append(value)
                         .append("': ")
                         .append(item)
                         .append(" is every group, give it alone"));
  }
  return {};
}

// The refusal of `value` for what `option` takes; empty: it takes it.
std::string value_refused(const option_definition& option, std::string_view value) {
  switch (option.value) {
    case option_value::none: break;
    case option_value::text:
      if (option.takes != nullptr) {
        if (!option.takes(value)) return not_taken(option, option.takes_words, value);
        break;
      }
      if (value.empty())
        return refusal(std::string(shown_name(option))
                           .append(" ")
                           .append(option.when_missing.empty() ? "needs a file name" : option.when_missing));
      break;
    case option_value::choice:
      if (is_choice(option, value)) return {};
      return with_suggestion(not_taken(option, choices_listed(option), value), option,
                             closest_name(value, choice_texts(option)));
    case option_value::choices: return choices_refused(option, value);
    case option_value::count: {
      unsigned count = 0;
      const char* end = value.data() + value.size();
      const auto [stop, error] = std::from_chars(value.data(), end, count);
      if (error != std::errc{} || stop != end || count < option.least || count > option.most)
        return not_taken(option,
                         std::string(option.count_of)
                             .append(" from ")
                             .append(std::to_string(option.least))
                             .append(" to ")
                             .append(std::to_string(option.most)),
                         value);
      break;
    }
  }
  return {};
}

// Notes `option` with its value; false, and the fault, when the value is not taken.
bool take_option(reading& read, const option_definition& option, std::string_view value) {
  read.words.push_back({&option, value});
  const std::size_t at = index_of(option.role);
  if (option.value == option_value::none) {
    read.flags[at] = true;
    return true;
  }
  std::optional<std::string_view>& first = read.values[at];
  if (first && *first != value && !option.repeatable) {
    read.fault = refusal(std::string(shown_name(option))
                             .append(" is given twice, as '")
                             .append(*first)
                             .append("' and '")
                             .append(value)
                             .append("'"));
    return false;
  }
  first = value;
  read.fault = value_refused(option, value);
  return read.fault.empty();
}

bool take_file(reading& read, std::string_view name) {
  if (name == "-") {
    if (read.standard_input_named) {
      read.fault = refusal("standard input ('-') can be read only once");
      return false;
    }
    read.standard_input_named = true;
  }
  read.words.push_back({nullptr, name});
  return true;
}

// The value of `argument` when it names `option` with its value attached: `--name=VALUE` or
// `-xVALUE`.
std::optional<std::string_view> attached_value(std::string_view argument, const option_definition& option) {
  const std::string_view long_name = option.long_name;
  if (argument.size() > long_name.size() && argument.substr(0, long_name.size()) == long_name &&
      argument[long_name.size()] == '=')
    return argument.substr(long_name.size() + 1);
  const std::string_view short_name = option.short_name;
  if (!short_name.empty() && argument.size() > short_name.size() &&
      argument.substr(0, short_name.size()) == short_name)
    return argument.substr(short_name.size());
  return std::nullopt;
}

std::string missing_value(const option_definition& option) {
  std::string why(shown_name(option));
  return refusal(
      why.append(" ").append(option.when_missing.empty() ? "needs a value (see --help)" : option.when_missing));
}

// "'--fromat=csv' is not an option: did you mean --format=csv? (see --help)": the option whose
// long name is closest to the one given (its dashes aside), with the value given, if any. A name
// that is an option's own (a flag given a value, --help=x) gets no suggestion.
std::string not_an_option(std::string_view argument) {
  std::string_view name = argument.substr(0, argument.find('='));
  const std::string_view value =
      name.size() < argument.size() ? argument.substr(name.size()) : std::string_view();
  std::vector<std::string_view> names;
  for (const option_definition& option : tool_options())
    if (option.role != option_role::end_of_options) names.push_back(option.long_name.substr(2));
  const bool an_options_own =
      name.starts_with("--") && std::find(names.begin(), names.end(), name.substr(2)) != names.end();
  while (!name.empty() && name.front() == '-') name.remove_prefix(1);
  std::string words = std::string("'").append(argument).append("' is not an option");
  if (const std::optional<std::string_view> meant = an_options_own ? std::nullopt : closest_name(name, names);
      meant && name.size() >= 2)
    words.append(": did you mean --").append(*meant).append(value).append("?");
  return refusal(words.append(" (see --help)"));
}

// The option `arguments[at]` names, with its value (taking the next argument for `--name VALUE`
// and `-x VALUE`); false, and the fault, when it names none, its value is missing or not taken.
bool read_option(std::span<const std::string_view> arguments, std::size_t& at, reading& read) {
  const std::string_view argument = arguments[at];
  for (const option_definition& option : tool_options()) {
    if (option.role == option_role::end_of_options) continue;
    const bool named =
        argument == option.long_name || (!option.short_name.empty() && argument == option.short_name);
    if (option.value == option_value::none) {
      if (named) return take_option(read, option, {});
      continue;
    }
    if (named) {
      if (at + 1 < arguments.size()) return take_option(read, option, arguments[++at]);
      read.fault = missing_value(option);
      return false;
    }
    if (const auto value = attached_value(argument, option)) return take_option(read, option, *value);
  }
  read.fault = not_an_option(argument);
  return false;
}

// Every argument in the order given, up to the first not taken.
reading read_arguments(std::span<const std::string_view> arguments) {
  reading read;
  const std::string_view end_of_options = option_of(option_role::end_of_options).long_name;
  bool options_ended = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (!options_ended && argument == end_of_options) {
      options_ended = true;
      continue;
    }
    const bool file = options_ended || argument == "-" || argument.empty() || argument[0] != '-';
    if (!(file ? take_file(read, argument) : read_option(arguments, at, read))) break;
  }
  return read;
}

bool given(const std::vector<given_word>& words, option_role role) {
  return std::any_of(words.begin(), words.end(), [role](const given_word& word) {
    return word.option != nullptr && word.option->role == role;
  });
}

const option_choice* choice_of(const given_word& word) {
  if (word.option == nullptr || word.option->value != option_value::choice) return nullptr;
  for (const option_choice& choice : word.option->choices)
    if (choice.text == word.value) return &choice;
  return nullptr;
}

// "--layout=classic or modern": the choices of `option` other than those only the file mode takes.
std::string choices_of_both_modes(const option_definition& option) {
  std::string listed;
  for (const option_choice& choice : option.choices) {
    if (choice.scope == option_scope::file_mode) continue;
    listed.append(listed.empty() ? std::string(option.long_name).append("=") : std::string(" or "));
    listed.append(choice.text);
  }
  return listed;
}

// The rules the options break together, each giving its refusal or nothing.
std::string file_mode_option_without_file(const std::vector<given_word>& words) {
  for (const given_word& word : words)
    if (word.option != nullptr && word.option->scope == option_scope::file_mode)
      return refusal(std::string(shown_name(*word.option))
                         .append(" is for named print-outs: give FILE arguments (see --help)"));
  return {};
}

std::string file_mode_choice_without_file(const std::vector<given_word>& words) {
  for (const given_word& word : words)
    if (const option_choice* choice = choice_of(word);
        choice != nullptr && choice->scope == option_scope::file_mode)
      return refusal(std::string(word.option->long_name)
                         .append("=")
                         .append(choice->text)
                         .append(" is for named print-outs: give FILE arguments, or ")
                         .append(choices_of_both_modes(*word.option)));
  return {};
}

std::string choice_with_excluded_option(const std::vector<given_word>& words) {
  for (const given_word& word : words)
    if (const option_choice* choice = choice_of(word);
        choice != nullptr && choice->excludes && given(words, *choice->excludes))
      return refusal(std::string(shown_name(option_of(*choice->excludes)))
                         .append(" does not go with ")
                         .append(word.option->long_name)
                         .append("=")
                         .append(choice->text)
                         .append(": ")
                         .append(choice->excluded_because));
  return {};
}

std::string option_without_what_it_needs(const std::vector<given_word>& words) {
  for (const given_word& word : words)
    if (word.option != nullptr && word.option->needs && !given(words, *word.option->needs))
      return refusal(std::string(shown_name(*word.option)).append(" ").append(word.option->needs_because));
  return {};
}

// --density gives the motor group's densities and the motor file's: without either it would do
// nothing.
std::string density_without_use(const std::vector<given_word>& words, const table_style& style) {
  if (!given(words, option_role::density) || given(words, option_role::openmotor) ||
      has_group(style, column_group::motor))
    return {};
  return refusal(
      "--density gives the densities of the motor group and of the motor file: give --columns with "
      "motor, or --openmotor=FILE.ric");
}

// The first rule the options break together, in the tool's order; empty: none.
std::string combination_refused(const std::vector<given_word>& words, bool no_file) {
  std::string why;
  if (no_file) why = file_mode_option_without_file(words);
  if (why.empty() && no_file) why = file_mode_choice_without_file(words);
  if (why.empty()) why = choice_with_excluded_option(words);
  if (why.empty()) why = option_without_what_it_needs(words);
  return why;
}

// The groups of --columns, in the order given (each once: checked as they were read).
void take_groups(std::string_view given, table_style& style) {
  column_groups groups;
  groups.count = 0;
  const auto add = [&groups](column_group group) { groups.held[groups.count++] = group; };
  for (std::string_view rest = given;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    for (const option_choice& choice : option_of(option_role::columns).choices) {
      if (choice.text != item) continue;
      if (const auto* group = std::get_if<column_group>(&choice.setting)) add(*group);
      else
        for (std::size_t g = 0; g < column_group_count; ++g) add(static_cast<column_group>(g));
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  style.groups = groups;
}

// The settings from what was read.
// The choices the command line made (--layout, --format, --numbers, --headings,
// --burn-rate-units) and the named inputs, in the order given.
void take_choices_and_inputs(const reading& read, command& parsed) {
  for (const given_word& word : read.words) {
    if (word.option == nullptr) {
      parsed.file_mode.inputs.emplace_back(word.value);
    } else if (const option_choice* choice = choice_of(word)) {
      std::visit(
          [&parsed](auto setting) {
            using setting_type = decltype(setting);
            if constexpr (std::is_same_v<setting_type, print_out_layout>) {
              parsed.settings.layout = setting;
            } else if constexpr (std::is_same_v<setting_type, table_format>) {
              parsed.file_mode.style.format = setting;
            } else if constexpr (std::is_same_v<setting_type, number_form>) {
              parsed.file_mode.style.numbers = setting;
            } else if constexpr (std::is_same_v<setting_type, heading_form>) {
              parsed.file_mode.style.headings = setting;
            } else if constexpr (std::is_same_v<setting_type, burn_rate_unit>) {
              parsed.file_mode.burn_rate_units = setting;
            }
            // --columns is a list: taken below.
          },
          choice->setting);
    }
  }
}

// The options given once for each value (--density, --burn-rate), in the order given.
void take_repeated(const reading& read, command& parsed) {
  for (const given_word& word : read.words) {
    if (word.option == nullptr) continue;
    if (word.option->role == option_role::density)
      if (std::optional<given_density> density = read_density_option(word.value))
        parsed.file_mode.densities.push_back(std::move(*density));
    if (word.option->role == option_role::burn_rate) parsed.file_mode.burn_rates.emplace_back(word.value);
  }
}

void take_settings(const reading& read, command& parsed) {
  take_choices_and_inputs(read, parsed);
  if (const auto groups = read.values[index_of(option_role::columns)])
    take_groups(*groups, parsed.file_mode.style);
  const auto text_of = [&read](option_role role) {
    return std::string(read.values[index_of(role)].value_or(""));
  };
  parsed.file_mode.output = text_of(option_role::output);
  parsed.file_mode.report = text_of(option_role::report);
  parsed.file_mode.report_x = text_of(option_role::report_x);
  parsed.file_mode.openmotor = text_of(option_role::openmotor);
  parsed.file_mode.openmotor_name = text_of(option_role::openmotor_name);
  if (const auto cases = read.values[index_of(option_role::cases)])
    parsed.file_mode.cases = read_case_list(*cases);
  take_repeated(read, parsed);
  parsed.settings.decimal_comma = read.flags[index_of(option_role::decimal_comma)];
  parsed.file_mode.verbose = read.flags[index_of(option_role::verbose)];
  parsed.file_mode.quiet = read.flags[index_of(option_role::quiet)];
  if (const auto oxidizers = read.values[index_of(option_role::oxidizer)])
    for (const std::string_view name : list_items(*oxidizers)) parsed.file_mode.oxidizers.emplace_back(name);
  // Its digits were checked as they were read.
  if (const auto jobs = read.values[index_of(option_role::jobs)])
    std::from_chars(jobs->data(), jobs->data() + jobs->size(), parsed.settings.jobs);
}

}  // namespace

command parse_command_line(std::span<const std::string_view> arguments) {
  const reading read = read_arguments(arguments);
  command parsed;
  if (!read.fault.empty()) {
    parsed.kind = command_kind::refuse;
    parsed.refusal = read.fault;
    return parsed;
  }
  take_settings(read, parsed);
  std::string why = combination_refused(read.words, parsed.file_mode.inputs.empty());
  if (why.empty()) why = density_without_use(read.words, parsed.file_mode.style);
  if (read.flags[index_of(option_role::help)]) parsed.kind = command_kind::show_help;
  else if (read.flags[index_of(option_role::version)]) parsed.kind = command_kind::show_version;
  else if (!why.empty()) {
    parsed.kind = command_kind::refuse;
    parsed.refusal = std::move(why);
  } else if (!parsed.file_mode.inputs.empty()) {
    parsed.kind = command_kind::run_file_mode;
    if (!read.values[index_of(option_role::layout)]) parsed.settings.layout = print_out_layout::automatic;
    parsed.file_mode.style.decimal_comma = parsed.settings.decimal_comma;
  }
  return parsed;
}

std::string version_text() { return "tornevix " + std::string(tool_version) + "\n"; }

}  // namespace tornevix
