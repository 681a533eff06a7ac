// Reads the command line by the table of options (options.hpp), in three steps:
//
// 1. The words. The tool's own reader splits the arguments, in the order given, into options
//    with their values (`--name=VALUE`, `--name VALUE`, `-xVALUE`, `-x VALUE`) and FILEs (`-`,
//    anything not beginning with '-', everything after `--`). It is the tool's own because
//    CLI11 2.1.2 reads some words otherwise: it tells an unknown option only once the whole line
//    is read (after a bad value further on, and not at all beside --help), takes the next word
//    as the value of `--output=`, reads `-5.txt` and `---x` as file names and `-hx` as `-h -x`.
// 2. The values. CLI11 is given those words in a form it reads as the tool means them (each
//    option by its long name, its value as the next word, the FILEs after `--`). It checks each
//    value as it comes, in the order given: a value given twice must be the same, a choice one of
//    the option's choices (CLI::IsMember), a count whole decimal digits within its range
//    (CLI::Range); and what each option needs (CLI11's needs: a file-mode option needs FILE,
//    --report-x needs --report). Each refusal is in the tool's words, not CLI11's.
// 3. The combinations, in the tool's order of precedence, after --help and --version. CLI11
//    tells only the first need unmet in its own order, and cannot say that one choice of an
//    option needs FILE (--layout=auto) or does not go with another option (--format=jsonl and
//    --decimal-comma): those rules are the table's, checked here.
//
// A line with several faults is refused for the first in the order given; a value refused by
// CLI11 comes before a word the reader does not understand further on.
#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>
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

struct read_words {
  std::vector<given_word> words;  // up to the first word not understood
  std::string fault;              // the refusal of that word; empty: every word is understood
};

// The value of `argument` when it names `option` with its value attached: `--name=VALUE` or
// `-xVALUE`.
std::optional<std::string_view> attached_value(std::string_view argument, const option_definition& option) {
  const std::string_view long_name = option.long_name;
  if (argument.size() > long_name.size() && argument.substr(0, long_name.size()) == long_name &&
      argument[long_name.size()] == '=')
    return argument.substr(long_name.size() + 1);
  const std::string_view short_name = option.short_name;
  if (!short_name.empty() && argument.size() > short_name.size() && argument.substr(0, short_name.size()) == short_name)
    return argument.substr(short_name.size());
  return std::nullopt;
}

std::string missing_value(const option_definition& option) {
  std::string why(shown_name(option));
  return refusal(why.append(" ").append(option.when_missing.empty() ? "needs a value (see --help)"
                                                                    : option.when_missing));
}

// The option `arguments[at]` names, with its value (taking the next argument for `--name VALUE`
// and `-x VALUE`); false, and the fault, when it names none or its value is missing.
bool read_option(std::span<const std::string_view> arguments, std::size_t& at, read_words& read) {
  const std::string_view argument = arguments[at];
  for (const option_definition& option : tool_options()) {
    if (option.role == option_role::end_of_options) continue;
    const bool named = argument == option.long_name || (!option.short_name.empty() && argument == option.short_name);
    if (option.value == option_value::none) {
      if (!named) continue;
      read.words.push_back({&option, {}});
      return true;
    }
    if (named) {
      if (at + 1 >= arguments.size()) {
        read.fault = missing_value(option);
        return false;
      }
      read.words.push_back({&option, arguments[++at]});
      return true;
    }
    if (const auto value = attached_value(argument, option)) {
      read.words.push_back({&option, *value});
      return true;
    }
  }
  read.fault = refusal(std::string("'").append(argument).append("' is not an option (see --help)"));
  return false;
}

read_words read_arguments(std::span<const std::string_view> arguments) {
  read_words read;
  const std::string_view end_of_options = option_of(option_role::end_of_options).long_name;
  bool options_ended = false;
  bool standard_input_named = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (!options_ended && argument == end_of_options) {
      options_ended = true;
      continue;
    }
    if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
      if (argument == "-") {
        if (standard_input_named) {
          read.fault = refusal("standard input ('-') can be read only once");
          return read;
        }
        standard_input_named = true;
      }
      read.words.push_back({nullptr, argument});
      continue;
    }
    if (!read_option(arguments, at, read)) return read;
  }
  return read;
}

// What CLI11 fills in, by option, and the first value it refused.
struct cli_values {
  std::array<std::string, option_count> texts;  // the value of a text or a choice option
  std::array<unsigned, option_count> counts{};
  std::array<bool, option_count> flags{};
  std::array<std::optional<std::string>, option_count> first_given;  // the value as first given
  std::vector<std::string> inputs;
  std::string refused;  // the refusal of the first value not taken; empty: none
};

// Notes the refusal of a value (the first only) and gives CLI11 a reason to stop.
std::string refuse_value(cli_values& values, std::string why) {
  if (values.refused.empty()) values.refused = refusal(why);
  return why;
}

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
  return std::string(shown_name(option)).append(" takes ").append(takes).append(", not '").append(value).append("'");
}

std::string count_not_taken(const option_definition& option, const cli_values& values) {
  const std::string takes = std::string(option.count_of)
                                .append(" from ")
                                .append(std::to_string(option.least))
                                .append(" to ")
                                .append(std::to_string(option.most));
  return not_taken(option, takes, *values.first_given[index_of(option.role)]);
}

// The checks of a valued option's value, in the order they apply: the same value as before, then
// what its kind takes. (CLI11 runs a transform before the checks added before it.)
void add_value_checks(CLI::Option& added, const option_definition& option, cli_values& values) {
  switch (option.value) {
    case option_value::none: return;
    case option_value::text:
      added.check([&values, &option](const std::string& value) {
        if (!value.empty()) return std::string();
        return refuse_value(values, std::string(shown_name(option)).append(" needs a file name"));
      });
      break;
    case option_value::choice: {
      std::vector<std::string> texts;
      for (const option_choice& choice : option.choices) texts.emplace_back(choice.text);
      added.check([&values, &option, one_of = CLI::IsMember(texts)](const std::string& value) {
        std::string text = value;
        if (one_of(text).empty()) return std::string();
        return refuse_value(values, not_taken(option, choices_listed(option), value));
      });
      break;
    }
    case option_value::count:
      // Whole decimal digits, given to CLI11 without leading zeros (it would read 010 as octal).
      added.check([&values, &option, in_range = CLI::Range(option.least, option.most)](const std::string& value) {
        std::string number = value;
        if (in_range(number).empty()) return std::string();
        return refuse_value(values, count_not_taken(option, values));
      });
      added.transform(CLI::Validator(
          [&values, &option](std::string& value) {
            unsigned number = 0;
            const char* end = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), end, number);
            if (value.empty() || error != std::errc{} || stop != end)
              return refuse_value(values, count_not_taken(option, values));
            value = std::to_string(number);
            return std::string();
          },
          "", ""));
      break;
  }
  added.transform(CLI::Validator(
      [&values, &option](std::string& value) {
        std::optional<std::string>& first = values.first_given[index_of(option.role)];
        if (!first) first = value;
        if (*first == value) return std::string();
        return refuse_value(values, std::string(shown_name(option))
                                        .append(" is given twice, as '")
                                        .append(*first)
                                        .append("' and '")
                                        .append(value)
                                        .append("'"));
      },
      "", ""));
  added.trigger_on_parse();
}

std::string cli11_names(const option_definition& option) {
  std::string names(option.short_name);
  if (!names.empty()) names.append(",");
  return names.append(option.long_name);
}

// The words as CLI11 is to read them, in its order (the last first): each option by its long
// name, its value as the next word, then `--` and the FILEs.
std::vector<std::string> words_for_cli11(const std::vector<given_word>& words) {
  std::vector<std::string> in_order;
  for (const given_word& word : words) {
    if (word.option == nullptr) continue;
    in_order.emplace_back(word.option->long_name);
    if (word.option->value != option_value::none) in_order.emplace_back(word.value);
  }
  bool files = false;
  for (const given_word& word : words) {
    if (word.option != nullptr) continue;
    if (!files) in_order.emplace_back(option_of(option_role::end_of_options).long_name);
    files = true;
    in_order.emplace_back(word.value);
  }
  std::reverse(in_order.begin(), in_order.end());
  return in_order;
}

// CLI11 reads the words into `values`; true when it found a need unmet (and nothing else wrong).
bool read_values(const std::vector<given_word>& words, cli_values& values) {
  CLI::App app;
  app.set_help_flag();
  app.allow_windows_style_options(false);
  CLI::Option* files = app.add_option("FILE", values.inputs);
  std::array<CLI::Option*, option_count> added{};
  for (const option_definition& option : tool_options()) {
    const std::size_t at = index_of(option.role);
    switch (option.value) {
      case option_value::none:
        if (option.role != option_role::end_of_options) added[at] = app.add_flag(cli11_names(option), values.flags[at]);
        break;
      case option_value::text:
      case option_value::choice: added[at] = app.add_option(cli11_names(option), values.texts[at]); break;
      case option_value::count: added[at] = app.add_option(cli11_names(option), values.counts[at]); break;
    }
    if (added[at] == nullptr) continue;
    add_value_checks(*added[at], option, values);
    if (option.scope == option_scope::file_mode) added[at]->needs(files);
  }
  for (const option_definition& option : tool_options())
    if (option.needs) added[index_of(option.role)]->needs(added[index_of(*option.needs)]);
  try {
    app.parse(words_for_cli11(words));
  } catch (const CLI::RequiresError&) {
    return true;
  } catch (const CLI::ParseError& error) {
    // Not met with the words as the reader gives them; CLI11's own words, should it be.
    if (values.refused.empty()) values.refused = refusal(error.what());
  }
  return false;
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
      return refusal(
          std::string(shown_name(*word.option)).append(" is for named print-outs: give FILE arguments (see --help)"));
  return {};
}

std::string file_mode_choice_without_file(const std::vector<given_word>& words) {
  for (const given_word& word : words)
    if (const option_choice* choice = choice_of(word); choice != nullptr && choice->scope == option_scope::file_mode)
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

// The first rule the options break together, in the tool's order; empty: none. The rules of needs
// are looked at only when CLI11 found a need unmet (`needs_unmet`), to tell which.
std::string combination_refused(const std::vector<given_word>& words, bool no_file, bool needs_unmet) {
  std::string why;
  if (needs_unmet && no_file) why = file_mode_option_without_file(words);
  if (why.empty() && no_file) why = file_mode_choice_without_file(words);
  if (why.empty()) why = choice_with_excluded_option(words);
  if (why.empty() && needs_unmet) why = option_without_what_it_needs(words);
  return why;
}

// The settings from the values CLI11 read.
void take_values(cli_values& values, command& parsed) {
  for (const option_definition& option : tool_options()) {
    if (option.value != option_value::choice) continue;
    for (const option_choice& choice : option.choices) {
      if (choice.text != values.texts[index_of(option.role)]) continue;
      std::visit(
          [&parsed](auto setting) {
            using setting_type = decltype(setting);
            if constexpr (std::is_same_v<setting_type, print_out_layout>) {
              parsed.settings.layout = setting;
            } else if constexpr (std::is_same_v<setting_type, table_format>) {
              parsed.file_mode.style.format = setting;
            } else {
              static_assert(std::is_same_v<setting_type, number_form>);
              parsed.file_mode.style.numbers = setting;
            }
          },
          choice.setting);
    }
  }
  parsed.settings.decimal_comma = values.flags[index_of(option_role::decimal_comma)];
  parsed.settings.jobs = values.counts[index_of(option_role::jobs)];
  parsed.file_mode.inputs = std::move(values.inputs);
  parsed.file_mode.output = std::move(values.texts[index_of(option_role::output)]);
  parsed.file_mode.report = std::move(values.texts[index_of(option_role::report)]);
  parsed.file_mode.report_x = std::move(values.texts[index_of(option_role::report_x)]);
}

}  // namespace

command parse_command_line(std::span<const std::string_view> arguments) {
  const read_words read = read_arguments(arguments);
  cli_values values;
  // With no word there is nothing for CLI11 to check, and it is not started: the classic run
  // without arguments takes no memory here, so that its own check of the memory it needs comes
  // first.
  const bool needs_unmet = !read.words.empty() && read_values(read.words, values);
  command parsed;
  if (!values.refused.empty() || !read.fault.empty()) {
    parsed.kind = command_kind::refuse;
    parsed.refusal = values.refused.empty() ? read.fault : values.refused;
    return parsed;
  }
  const bool layout_given = values.first_given[index_of(option_role::layout)].has_value();
  take_values(values, parsed);
  if (values.flags[index_of(option_role::help)]) parsed.kind = command_kind::show_help;
  else if (values.flags[index_of(option_role::version)]) parsed.kind = command_kind::show_version;
  else if (std::string why = combination_refused(read.words, parsed.file_mode.inputs.empty(), needs_unmet);
           !why.empty()) {
    parsed.kind = command_kind::refuse;
    parsed.refusal = std::move(why);
  } else if (!parsed.file_mode.inputs.empty()) {
    parsed.kind = command_kind::run_file_mode;
    if (!layout_given) parsed.settings.layout = print_out_layout::automatic;
    parsed.file_mode.style.decimal_comma = parsed.settings.decimal_comma;
  }
  return parsed;
}

std::string version_text() { return "tornevix " + std::string(tool_version) + "\n"; }

}  // namespace tornevix
