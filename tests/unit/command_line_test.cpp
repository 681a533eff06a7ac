// The command line as parse_command_line reads it: the settings each form of an option gives, and
// --help made from the table of options, naming every option and choice of it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/options.hpp"

namespace tornevix {
namespace {

command parsed(const std::vector<std::string_view>& arguments) { return parse_command_line(arguments); }

TEST(CommandLineSettings, EachFormOfJobsGivesItsNumber) {
  struct jobs_line {
    std::vector<std::string_view> arguments;
    unsigned jobs;
  };
  const std::vector<jobs_line> table{
      {{"a"}, 0},  // as many as the usable cores
      {{"a", "-j4"}, 4},
      {{"a", "-j", "4"}, 4},
      {{"a", "--jobs", "4"}, 4},
      {{"a", "--jobs=4"}, 4},
      {{"a", "-j", "010"}, 10},  // decimal digits, never octal
      {{"a", "-j256"}, 256},
      {{"-j1"}, 1},  // the classic run takes it too
  };
  for (const jobs_line& line : table) {
    const command read = parsed(line.arguments);
    EXPECT_NE(read.kind, command_kind::refuse) << read.refusal;
    EXPECT_EQ(read.settings.jobs, line.jobs) << line.arguments.back();
  }
}

TEST(CommandLineSettings, EachFormOfOutputGivesItsFile) {
  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"-o", "t.tsv", "a"}, {"-ot.tsv", "a"}, {"--output=t.tsv", "a"}, {"a", "--output", "t.tsv"}}) {
    const command read = parsed(arguments);
    EXPECT_EQ(read.kind, command_kind::run_file_mode) << read.refusal;
    EXPECT_EQ(read.file_mode.output, "t.tsv") << arguments.front();
    EXPECT_EQ(read.file_mode.inputs, std::vector<std::string>{"a"}) << arguments.front();
  }
}

TEST(CommandLineSettings, FilesKeepTheirOrderAndEndOfOptionsMakesAnyWordAFile) {
  const command read = parsed({"b", "-j2", "a", "-", "--", "-x.txt", "--", "--layout=modern", ""});
  EXPECT_EQ(read.kind, command_kind::run_file_mode) << read.refusal;
  EXPECT_EQ(read.file_mode.inputs,
            (std::vector<std::string>{"b", "a", "-", "-x.txt", "--", "--layout=modern", ""}));
  EXPECT_EQ(read.settings.layout, print_out_layout::automatic);  // the file mode's default
}

TEST(CommandLineSettings, EverySettingReachesItsField) {
  const command read = parsed({"--layout=modern", "-ot.csv", "--report=r.html", "--report-x=ALUMINUM",
                               "--format=csv", "--numbers=wide", "--decimal-comma", "a"});
  ASSERT_EQ(read.kind, command_kind::run_file_mode) << read.refusal;
  EXPECT_EQ(read.settings.layout, print_out_layout::modern);
  EXPECT_TRUE(read.settings.decimal_comma);
  EXPECT_EQ(read.file_mode.output, "t.csv");
  EXPECT_EQ(read.file_mode.report, "r.html");
  EXPECT_EQ(read.file_mode.report_x, "ALUMINUM");
  EXPECT_EQ(read.file_mode.style.format, table_format::csv);
  EXPECT_EQ(read.file_mode.style.numbers, number_form::wide);
  EXPECT_TRUE(read.file_mode.style.decimal_comma);

  const command classic = parsed({"--layout=modern", "--decimal-comma"});
  EXPECT_EQ(classic.kind, command_kind::run_classic);
  EXPECT_EQ(classic.settings.layout, print_out_layout::modern);
  EXPECT_TRUE(classic.settings.decimal_comma);
  EXPECT_EQ(parsed({}).settings.layout, print_out_layout::classic);  // the classic run's default
}

// --help names `option` as a user gives it.
void expect_named_in_help(const std::string& help, const option_definition& option) {
  SCOPED_TRACE(option.long_name);
  EXPECT_NE(help.find(option.long_name), std::string::npos);
  if (!option.short_name.empty()) {
    std::string both(option.short_name);
    if (!option.value_name.empty()) both.append(" ").append(option.value_name);
    EXPECT_NE(help.find(both.append(", ").append(option.long_name)), std::string::npos) << both;
  }
}

// --help gives `option` its value's name (--jobs=N) and its words.
void expect_words_in_help(const std::string& help, const option_definition& option) {
  SCOPED_TRACE(option.long_name);
  if (option.value == option_value::text || option.value == option_value::count) {
    EXPECT_NE(help.find(std::string(option.long_name).append("=").append(option.value_name)), std::string::npos);
  }
  if (!option.help.empty()) {
    EXPECT_NE(help.find(option.help.substr(0, 20)), std::string::npos);
  }
}

// --help names each choice of `option`: one with words of its own on a line of its own, the
// others where the option lists them.
void expect_choices_in_help(const std::string& help, const option_definition& option) {
  for (const option_choice& choice : option.choices) {
    const std::string named = std::string(option.long_name).append("=").append(choice.text);
    EXPECT_NE(help.find(choice.help.empty() ? std::string(choice.text) : named + "  "), std::string::npos)
        << named;
  }
}

// --help names each option of the table, in lines that fit an 80-column terminal.
TEST(HelpText, NamesEveryOptionOfTheTableAndFits79Columns) {
  const std::string help = help_text();
  for (const option_definition& option : tool_options()) {
    expect_named_in_help(help, option);
    expect_words_in_help(help, option);
    expect_choices_in_help(help, option);
  }
  ASSERT_EQ(help.back(), '\n');
  std::size_t start = 0;
  for (std::size_t end = help.find('\n'); end != std::string::npos; end = help.find('\n', start)) {
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
}  // namespace tornevix
