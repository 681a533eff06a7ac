// The usage text of --help, made from the table of options (options.hpp): the run forms, the
// options of the file mode and those of both modes, each with its words, wrapped to fit an
// 80-column terminal.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/options.hpp"

namespace tornevix {

namespace {

// The text fits 79 columns, so that a terminal of 80 never wraps it.
constexpr std::size_t text_width = 79;
// Where the words of the run forms begin.
constexpr std::size_t run_form_words_column = 38;

// `words` wrapped to lines of at most `width` characters, broken at blanks.
std::vector<std::string> wrapped(std::string_view words, std::size_t width) {
  // Starting with one empty line keeps `lines.back()` valid from the first word on. Empty words
  // therefore give one empty line, not none, so append_option_list still prints the names of an
  // option that has no help.
  std::vector<std::string> lines(1);
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    // Without a further blank, `substr(0, npos)` above has taken the whole rest, and the empty
    // view ends the loop. Two blanks in a row give an empty word between them, so both blanks are
    // kept inside a line.
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    // The 1 counts the joining blank: at width 79 a line of 70 takes a word of 8 (70 + 1 + 8 =
    // 79), and a word of 9 begins a new line. A word longer than the width is not cut; it stands
    // on a line of its own and sticks out.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
    if (!lines.back().empty()) lines.back().append(" ");
    lines.back().append(word);
  }
  return lines;
}

void append_paragraph(std::string& text, std::string_view words) {
  for (const std::string& line : wrapped(words, text_width)) text.append(line).append("\n");
}

// An option as --help names it in its list.
struct listed_option {
  std::string names;  // -o FILE, --output=FILE
  // A view, not a copy: the words in the table of options must outlive the list.
  std::string_view help;
};

// The names of an option that takes a value: "-o", "--output" and the value FILE give "-o FILE,
// --output=FILE"; without a short name only the second half remains.
std::string valued_names(const option_definition& option, std::string_view value) {
  std::string names;
  if (!option.short_name.empty()) names.append(option.short_name).append(" ").append(value).append(", ");
  return names.append(option.long_name).append("=").append(value);
}

std::string choices_joined(const option_definition& option) {
  std::string joined;
  for (const option_choice& choice : option.choices) joined.append(joined.empty() ? "" : "|").append(choice.text);
  return joined;
}

// The options (or their choices) of the file mode, or of both modes.
std::vector<listed_option> options_listed(bool file_mode) {
  // With `file_mode` false this takes every scope but the file mode's, so the options that print
  // instead of running are listed under "In both modes" too.
  const auto in_list = [file_mode](option_scope scope) {
    return (scope == option_scope::file_mode) == file_mode;
  };
  std::vector<listed_option> listed;
  for (const option_definition& option : tool_options()) {
    // An option of choices without help of its own is listed as one entry per choice, each with
    // the choice's help. The scope asked is the choice's, not the option's, so one option can have
    // entries in both lists.
    if (option.value == option_value::choice && option.help.empty()) {
      for (const option_choice& choice : option.choices)
        if (in_list(choice.scope))
          listed.push_back({std::string(option.long_name).append("=").append(choice.text), choice.help});
      continue;
    }
    if (!in_list(option.scope)) continue;
    std::string names;
    switch (option.value) {
      case option_value::none:
        if (!option.short_name.empty()) names.append(option.short_name).append(", ");
        names.append(option.long_name);
        break;
      case option_value::choice:
        // The joined choices are a temporary that lasts to the end of this statement; valued_names
        // copies the characters into its result before that.
        names = valued_names(option, option.value_name.empty() ? choices_joined(option) : option.value_name);
        break;
      case option_value::choices:
      case option_value::text:
      case option_value::count: names = valued_names(option, option.value_name); break;
    }
    listed.push_back({std::move(names), option.help});
  }
  return listed;
}

// Goes over the list twice, as the column of the help words depends on the widest names. Each call
// measures its own list, so the two lists of the help text may have different columns.
void append_option_list(std::string& text, const std::vector<listed_option>& listed) {
  std::size_t names_width = 0;
  for (const listed_option& option : listed) names_width = std::max(names_width, option.names.size());
  // Two blanks of indent before the names and two at least behind the widest: names of 20
  // characters put the help at column 24 and leave it 55 of the 79. Names must not pass 75
  // characters, as the unsigned subtraction below would wrap round to a huge width.
  const std::size_t help_column = 2 + names_width + 2;
  for (const listed_option& option : listed) {
    const std::vector<std::string> lines = wrapped(option.help, text_width - help_column);
    for (std::size_t at = 0; at < lines.size(); ++at) {
      // Only the first line carries the names; the lines after it are padded by the full width
      // instead, so that the wrapped help stays in its column.
      const std::string names = at == 0 ? option.names : std::string();
      text.append("  ").append(names).append(help_column - 2 - names.size(), ' ').append(lines[at]).append("\n");
    }
  }
}

// `form` and, from the column of the run forms' words on, `words`.
void append_run_form(std::string& text, std::string_view form, std::string_view words) {
  text.append(form);
  // A form that reaches the column or passes it gets a single blank. "Usage: tornevix [OPTIONS]
  // FILE..." has 33 characters, so 5 blanks bring its words to column 38. Without words nothing is
  // padded, and the line has no trailing blanks.
  if (!words.empty())
    text.append(form.size() < run_form_words_column ? run_form_words_column - form.size() : 1, ' ').append(words);
  text.append("\n");
}

// The classic run's form: every option of both modes that a run takes, in brackets.
std::string classic_run_form() {
  // Seven blanks, the length of "Usage: ", set the program's name under that of the first form.
  std::string form = "       tornevix";
  for (const option_definition& option : tool_options()) {
    if (option.scope != option_scope::both_modes || option.role == option_role::end_of_options) continue;
    form.append(" [");
    switch (option.value) {
      case option_value::none: form.append(option.long_name); break;
      case option_value::choice: {
        std::string choices;
        // Choices that belong to the file mode alone are left out here, which is why
        // choices_joined, taking them all, does not serve.
        for (const option_choice& choice : option.choices)
          if (choice.scope == option_scope::both_modes)
            choices.append(choices.empty() ? "" : "|").append(choice.text);
        form.append(option.long_name).append("=").append(choices);
        break;
      }
      case option_value::choices:
      case option_value::text:
      case option_value::count:
        // The short name is preferred to keep the line short; the option lists further down give
        // both.
        if (option.short_name.empty()) form.append(option.long_name).append("=").append(option.value_name);
        else form.append(option.short_name).append(" ").append(option.value_name);
        break;
    }
    form.append("]");
  }
  return form;
}

// The form that prints instead of a run: its options, one or the other.
std::string printing_form() {
  std::string names;
  for (const option_definition& option : tool_options())
    if (option.scope == option_scope::no_run) names.append(names.empty() ? "" : " | ").append(option.long_name);
  return "       tornevix " + names;
}

}  // namespace

// Returns the whole text and prints nothing; the caller shows it. The order is fixed here: run
// forms, what the tool does, the file mode with its options, the classic run, the options of both
// modes, the exit statuses.
std::string help_text() {
  std::string text;
  append_run_form(text, "Usage: tornevix [OPTIONS] FILE...", "the named print-outs, one table");
  append_run_form(text, classic_run_form(), "");
  // An empty form makes this a continuation line: the classic form above is built from the table
  // and may be long, so its words stand below it, in the same column as those of the first form.
  append_run_form(text, "", "PRINT.TXT here to TORNEVIX.TXT");
  append_run_form(text, printing_form(), "");
  text.append("\n");
  append_paragraph(text,
                   "Reads print-outs of a propellant thermochemistry program and writes one row per case: the "
                   "ingredient amounts, the densities, the chamber and exhaust properties and the frozen and "
                   "shifting performance. A spreadsheet opens the table directly.");
  text.append("\n");
  append_paragraph(
      text,
      "With FILE arguments (- is standard input, -- ends the options; a folder is read with its "
      "sub-folders, in the order of the names), the table of every case of every file goes to "
      "standard output: SOURCE, CASE, one column per ingredient name (matched by "
      "name across the files), then 41 fixed columns. Each file is read by the layout it has, its "
      "lines whole, a UTF-8 byte-order mark passed over and UTF-16 with its mark read as its UTF-8 form. "
      "Failures are told on standard error as 'tornevix: FILE:LINE: what was expected (failure N)'; "
      "the other files are still read.");
  append_option_list(text, options_listed(true));
  text.append("\n");
  append_paragraph(
      text,
      "Without FILE arguments, the classic run: it reads PRINT.TXT of the current folder and writes "
      "TORNEVIX.TXT beside it (an old one is replaced), with tab-separated columns under the first "
      "case's ingredient names and 16-digit numbers. On a terminal it clears the screen and shows its "
      "progress; a 1Ah byte ends the data and a line longer than 255 bytes is read as several.");
  text.append("\n");
  text.append("In both modes:\n");
  append_option_list(text, options_listed(false));
  text.append("\n");
  append_paragraph(text,
                   std::string("Exit status: 0 when every case is written; N after a failure N (53: no such "
                               "file; 62: the print-out ends inside a case, or holds no case; 5, 6, 9: a "
                               "case breaks the layout; 61: the disk is full; 75: a file cannot be read or "
                               "written); with FILE arguments, the failure of the first file that failed. 1 "
                               "when the system cannot run it; ")
                       .append(std::to_string(refused_arguments_status))
                       .append(" for arguments it does not take. A keyboard break ends the run (the classic "
                               "run closes its results file first)."));
  return text;
}

}  // namespace tornevix
