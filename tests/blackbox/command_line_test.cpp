// The command line: --help and --version only print, and an argument the tool does not take
// stops it before it touches any file (an accidental run would otherwise empty the old results).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

const std::string old_results = "old results\r\n";

// A folder holding a print-out and an old results file, as a user's folder does.
struct users_folder {
  scratch_directory where;
  users_folder() {
    where.write("PRINT.TXT", "first line\r\n");
    where.write("TORNEVIX.TXT", old_results);
  }
  std::set<std::string> names() const { return names_in(where); }
};

tool_run run_with(users_folder& folder, std::vector<std::string> arguments) {
  run_options options;
  options.arguments = std::move(arguments);
  return run_tool_in(folder.where, options);
}

void expect_folder_untouched(const users_folder& folder, const tool_run& run) {
  EXPECT_EQ(run.results, old_results);
  EXPECT_EQ(folder.names(), (std::set<std::string>{"PRINT.TXT", "TORNEVIX.TXT"}));
}

// Every line fits an 80-column terminal without wrapping (the CRs of a Windows console left out).
void expect_lines_fit_a_terminal(const std::string& text) {
  std::size_t line_start = 0;
  while (line_start < text.size()) {
    std::size_t line_end = text.find('\n', line_start);
    if (line_end == std::string::npos) line_end = text.size();
    std::string_view line(text.data() + line_start, line_end - line_start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    EXPECT_LE(line.size(), 79u) << line;
    line_start = line_end + 1;
  }
}

void expect_mentions(const std::string& help) {
  for (const char* mentioned : {"PRINT.TXT", "TORNEVIX.TXT", "--layout=modern", "--decimal-comma", "Exit status",
                                "FILE...", "-o FILE", "--format=tsv|csv|jsonl", "--numbers=shortest|wide",
                                "--layout=auto", "--report=FILE.html", "--report-x=NAME", "-j N"})
    EXPECT_NE(help.find(mentioned), std::string::npos) << mentioned;
}

TEST(CommandLine, HelpPrintsUsageAndTouchesNoFile) {
  for (const char* help : {"--help", "-h"}) {
    users_folder folder;
    const tool_run run = run_with(folder, {help});
    EXPECT_EQ(run.exit_status, 0) << help;
    EXPECT_EQ(run.console.rfind("Usage: tornevix", 0), 0u) << run.console;
    expect_mentions(run.console);
    expect_lines_fit_a_terminal(run.console);
    EXPECT_EQ(run.errors, "");
    expect_folder_untouched(folder, run);
  }
}

TEST(CommandLine, VersionPrintsTheProjectVersionAndTouchesNoFile) {
  users_folder folder;
  const tool_run run = run_with(folder, {"--version"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.console, std::string("tornevix ") + TORNEVIX_VERSION + "\n");
  expect_folder_untouched(folder, run);
}

// Each refused line: status 2, its one line on standard error, nothing on standard output, and
// the folder as it was (no results file emptied, no table written anywhere).
TEST(CommandLine, ArgumentsNotTakenStopWithStatus2BeforeAnyFile) {
  struct refused_line {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<refused_line> table{
      {{"-x"}, "'-x' is not an option (see --help)"},
      {{"--decimal-comma", "--frobnicate", "PRINT.TXT"}, "'--frobnicate' is not an option (see --help)"},
      {{"extra", "--help", "--bad"}, "'--bad' is not an option (see --help)"},
      {{"--layout=other"}, "--layout takes classic, modern or auto, not 'other'"},
      {{"--layout"}, "--layout needs a value (see --help)"},
      {{"--layout=classic", "--layout=modern"}, "--layout is given twice, as 'classic' and 'modern'"},
      {{"--layout=modern", "PRINT.TXT", "--layout=auto"}, "--layout is given twice, as 'modern' and 'auto'"},
      {{"--layout=auto"},
       "--layout=auto is for named print-outs: give FILE arguments, or --layout=classic or modern"},
      {{"-o", "table.tsv"}, "-o is for named print-outs: give FILE arguments (see --help)"},
      {{"--format=csv"}, "--format is for named print-outs: give FILE arguments (see --help)"},
      {{"PRINT.TXT", "-o"}, "-o needs a file name"},
      {{"PRINT.TXT", "--output="}, "-o needs a file name"},
      {{"PRINT.TXT", "--format=xls"}, "--format takes tsv, csv or jsonl, not 'xls'"},
      {{"PRINT.TXT", "--numbers=long"}, "--numbers takes shortest or wide, not 'long'"},
      {{"PRINT.TXT", "-j", "0"}, "-j takes a number of threads from 1 to 256, not '0'"},
      {{"PRINT.TXT", "--jobs=many"}, "-j takes a number of threads from 1 to 256, not 'many'"},
      {{"-", "PRINT.TXT", "-"}, "standard input ('-') can be read only once"},
      {{"PRINT.TXT", "--format=jsonl", "--decimal-comma"},
       "--decimal-comma does not go with --format=jsonl: JSON numbers have a decimal point"},
      {{"PRINT.TXT", "--report-x=ALUMINUM"},
       "--report-x chooses the x axis of --report=FILE.html: give --report too"},
      {{"PRINT.TXT", "-o", "."}, "-o names a directory: ."},
      // Refused before any print-out is read, not after reading them all.
      {{"PRINT.TXT", "-o", "missing/table.tsv"},
       "-o names a file in a folder that does not exist: missing/table.tsv"},
      {{"PRINT.TXT", "--report=no/such/page.html"},
       "--report names a file in a folder that does not exist: no/such/page.html"},
      {{"PRINT.TXT", "-o", "PRINT.TXT/table.tsv"},
       "-o names a file in a folder that does not exist: PRINT.TXT/table.tsv"},
      {{"PRINT.TXT", "-o", "PRINT.TXT"}, "-o names a print-out that the run reads: PRINT.TXT"},
      {{"PRINT.TXT", "-o", "./PRINT.TXT"}, "-o names a print-out that the run reads: ./PRINT.TXT"},
      {{"PRINT.TXT", "--report=TORNEVIX.TXT", "-o", "TORNEVIX.TXT"},
       "-o and --report name the same file: TORNEVIX.TXT"},
      // A name beginning with '-' is a FILE only after `--`; a flag takes no value, and the name
      // of an option is not shortened nor run together with another.
      {{"-x.txt"}, "'-x.txt' is not an option (see --help)"},
      {{"-5.txt"}, "'-5.txt' is not an option (see --help)"},
      {{"---x"}, "'---x' is not an option (see --help)"},
      {{"-hx"}, "'-hx' is not an option (see --help)"},
      {{"--help=x"}, "'--help=x' is not an option (see --help)"},
      {{"--decimal-comma=yes", "PRINT.TXT"}, "'--decimal-comma=yes' is not an option (see --help)"},
      {{"--lay=modern"}, "'--lay=modern' is not an option: did you mean --layout=modern? (see --help)"},
      // The first argument not taken is the one refused, whatever follows, --help included.
      {{"--layout=bad", "--frobnicate"}, "--layout takes classic, modern or auto, not 'bad'"},
      {{"--frobnicate", "--layout=bad"}, "'--frobnicate' is not an option (see --help)"},
      {{"--help", "--layout=bad"}, "--layout takes classic, modern or auto, not 'bad'"},
      {{"--version", "-j", "0"}, "-j takes a number of threads from 1 to 256, not '0'"},
      {{"-", "--layout=bad", "-"}, "--layout takes classic, modern or auto, not 'bad'"},
      {{"-", "-", "--layout=bad"}, "standard input ('-') can be read only once"},
      {{"--layout=classic", "--layout=bad"}, "--layout is given twice, as 'classic' and 'bad'"},
      // A value is the text given, whole: empty, or the next argument, whatever it looks like.
      {{"--output=", "PRINT.TXT"}, "-o needs a file name"},
      {{"PRINT.TXT", "--report="}, "--report needs a file name"},
      {{"PRINT.TXT", "--report"}, "--report needs a value (see --help)"},
      {{"PRINT.TXT", "--jobs"}, "-j needs a value (see --help)"},
      {{"PRINT.TXT", "--layout="}, "--layout takes classic, modern or auto, not ''"},
      {{"--layout", "--", "PRINT.TXT"}, "--layout takes classic, modern or auto, not '--'"},
      {{"PRINT.TXT", "--format=CSV"}, "--format takes tsv, csv or jsonl, not 'CSV': did you mean --format=csv?"},
      // -j takes decimal digits only, from 1 to 256; given twice, the same digits.
      {{"PRINT.TXT", "-j", "0x10"}, "-j takes a number of threads from 1 to 256, not '0x10'"},
      {{"PRINT.TXT", "-j", "+4"}, "-j takes a number of threads from 1 to 256, not '+4'"},
      {{"PRINT.TXT", "-j", " 4"}, "-j takes a number of threads from 1 to 256, not ' 4'"},
      {{"PRINT.TXT", "-j", "-1"}, "-j takes a number of threads from 1 to 256, not '-1'"},
      {{"PRINT.TXT", "-j257"}, "-j takes a number of threads from 1 to 256, not '257'"},
      {{"PRINT.TXT", "-j", "4294967297"}, "-j takes a number of threads from 1 to 256, not '4294967297'"},
      {{"-j4", "--jobs=5", "PRINT.TXT"}, "-j is given twice, as '4' and '5'"},
      {{"-j", "04", "--jobs=4", "PRINT.TXT"}, "-j is given twice, as '04' and '4'"},
      {{"-oa.tsv", "--output=b.tsv", "PRINT.TXT"}, "-o is given twice, as 'a.tsv' and 'b.tsv'"},
      // The rules of the options together, in this order: the first file-mode option given
      // without FILE, --layout=auto without FILE, --decimal-comma with --format=jsonl, then
      // --report-x without --report.
      {{"--layout=auto", "--format=csv"}, "--format is for named print-outs: give FILE arguments (see --help)"},
      {{"--report-x=ALUMINUM", "-o", "table.tsv"},
       "--report-x is for named print-outs: give FILE arguments (see --help)"},
      {{"--decimal-comma", "--format=jsonl"},
       "--format is for named print-outs: give FILE arguments (see --help)"},
      {{"PRINT.TXT", "--report-x=ALUMINUM", "--format=jsonl", "--decimal-comma"},
       "--decimal-comma does not go with --format=jsonl: JSON numbers have a decimal point"},
      {{"--version", "--layout=auto", "-j", "257"}, "-j takes a number of threads from 1 to 256, not '257'"},
  };
  for (const refused_line& line : table) {
    users_folder folder;
    const tool_run run = run_with(folder, line.arguments);
    EXPECT_EQ(run.exit_status, 2) << line.message;
    EXPECT_EQ(run.console, "") << line.message;
    EXPECT_EQ(run.errors, "tornevix: " + line.message + "\n");
    expect_folder_untouched(folder, run);
  }
}

// A slip of the fingers in an option's name, a group of --columns or a value of a choice gets the
// name it most likely meant (letters left out, added, changed or swapped, any letter case, or the
// start of one name), with the value given; a word close to no name gets none. A group named twice,
// or all beside another, is refused too.
TEST(CommandLine, ANameCloseToAKnownOneGetsDidYouMean) {
  struct refused_line {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<refused_line> table{
      {{"--fromat=csv", "PRINT.TXT"}, "'--fromat=csv' is not an option: did you mean --format=csv? (see --help)"},
      {{"--FORMAT=csv", "PRINT.TXT"}, "'--FORMAT=csv' is not an option: did you mean --format=csv? (see --help)"},
      {{"--outptu", "t.tsv", "PRINT.TXT"}, "'--outptu' is not an option: did you mean --output? (see --help)"},
      {{"--verbos", "PRINT.TXT"}, "'--verbos' is not an option: did you mean --verbose? (see --help)"},
      {{"-format=csv", "PRINT.TXT"}, "'-format=csv' is not an option: did you mean --format=csv? (see --help)"},
      {{"--oxidiser=AP", "PRINT.TXT"},
       "'--oxidiser=AP' is not an option: did you mean --oxidizer=AP? (see --help)"},
      {{"--rep=a.html", "PRINT.TXT"}, "'--rep=a.html' is not an option (see --help)"},  // --report or --report-x
      {{"--decimal", "PRINT.TXT"}, "'--decimal' is not an option: did you mean --decimal-comma? (see --help)"},
      {{"--jbos=2", "PRINT.TXT"}, "'--jbos=2' is not an option: did you mean --jobs=2? (see --help)"},
      {{"--jobz=2", "PRINT.TXT"}, "'--jobz=2' is not an option: did you mean --jobs=2? (see --help)"},
      {{"--formats", "PRINT.TXT"}, "'--formats' is not an option: did you mean --format? (see --help)"},
      {{"--colour=x", "PRINT.TXT"}, "'--colour=x' is not an option (see --help)"},  // 3 edits from --columns
      {{"--colums=motor", "PRINT.TXT"},
       "'--colums=motor' is not an option: did you mean --columns=motor? (see --help)"},
      {{"--xyz", "PRINT.TXT"}, "'--xyz' is not an option (see --help)"},
      {{"-q2", "PRINT.TXT"}, "'-q2' is not an option (see --help)"},
      {{"PRINT.TXT", "--format=jsnol"},
       "--format takes tsv, csv or jsonl, not 'jsnol': did you mean --format=jsonl?"},
      {{"PRINT.TXT", "--format=xml"}, "--format takes tsv, csv or jsonl, not 'xml'"},
      {{"--layout=modren"},
       "--layout takes classic, modern or auto, not 'modren': did you mean --layout=modern?"},
      {{"PRINT.TXT", "--numbers=short"},
       "--numbers takes shortest or wide, not 'short': did you mean --numbers=shortest?"},
      {{"PRINT.TXT", "--columns=amounts,motr"},
       "--columns takes amounts, performance, ingredients, mixture, heat, species, motor or all, separated by "
       "commas, not 'amounts,motr': did you mean --columns=amounts,motor?"},
      {{"PRINT.TXT", "--columns=perf,Species"},
       "--columns takes amounts, performance, ingredients, mixture, heat, species, motor or all, separated by "
       "commas, not 'perf,Species': did you mean --columns=performance,species?"},
      {{"PRINT.TXT", "--columns=motr,nothing"},
       "--columns takes amounts, performance, ingredients, mixture, heat, species, motor or all, separated by "
       "commas, not 'motr,nothing'"},
      {{"PRINT.TXT", "--columns=motor,motor"},
       "--columns names motor twice, in 'motor,motor': name each group once"},
      {{"PRINT.TXT", "--columns=amounts,heat,amounts"},
       "--columns names amounts twice, in 'amounts,heat,amounts': name each group once"},
      {{"PRINT.TXT", "--columns=all,motor"},
       "--columns names all with other groups, in 'all,motor': all is every group, give it alone"},
      {{"PRINT.TXT", "--oxidizer="}, "--oxidizer needs the names of the oxidizers"},
  };
  for (const refused_line& line : table) {
    users_folder folder;
    const tool_run run = run_with(folder, line.arguments);
    EXPECT_EQ(run.exit_status, 2) << line.message;
    EXPECT_EQ(run.console, "") << line.message;
    EXPECT_EQ(run.errors, "tornevix: " + line.message + "\n");
    expect_folder_untouched(folder, run);
  }
}

// --help and --version only print, whatever the other options ask together; --help before
// --version.
TEST(CommandLine, HelpAndVersionComeBeforeTheRulesOfTheOptionsTogether) {
  struct printing_line {
    std::vector<std::string> arguments;
    bool help;
  };
  const std::vector<printing_line> table{
      {{"--help", "--layout=auto"}, true},
      {{"--version", "--help"}, true},
      {{"-o", "table.tsv", "-h"}, true},
      {{"--version", "--report-x=ALUMINUM"}, false},
      {{"PRINT.TXT", "--format=jsonl", "--decimal-comma", "--version"}, false},
  };
  for (const printing_line& line : table) {
    users_folder folder;
    const tool_run run = run_with(folder, line.arguments);
    EXPECT_EQ(run.exit_status, 0) << line.arguments.front();
    if (line.help) EXPECT_EQ(run.console.rfind("Usage: tornevix", 0), 0u) << run.console;
    else EXPECT_EQ(run.console, std::string("tornevix ") + TORNEVIX_VERSION + "\n");
    EXPECT_EQ(run.errors, "");
    expect_folder_untouched(folder, run);
  }
}

// A command line the tool takes, run in a folder holding only its print-out.
struct accepted_line {
  std::vector<std::string> arguments;
  std::string output;   // the file the table goes to; empty: standard output
  bool dashed = false;  // the print-out is named -x.txt, not runs.txt
};

// The table of `line` is `expected`, on standard output or in its file, and nothing else is
// written.
void expect_table_in_its_place(const accepted_line& line, const std::string& print_out,
                               const std::string& expected) {
  SCOPED_TRACE(line.arguments.front());
  scratch_directory where;
  const std::string input = line.dashed ? "-x.txt" : "runs.txt";
  where.write(input, print_out);
  const tool_run run = run_tool_in(where, {.arguments = line.arguments});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  std::set<std::string> names{input};
  if (!line.output.empty()) names.insert(line.output);
  EXPECT_EQ(names_in(where), names);
  EXPECT_EQ(line.output.empty() ? run.console : where.read(line.output), expected);
  if (!line.output.empty()) {
    EXPECT_EQ(run.console, "");
  }
}

// Every way to give an option its value gives the table of its plain form, and after `--` a
// name beginning with '-' is a FILE. The table goes to standard output, or with -o to its file
// alone (even one named like an option).
TEST(CommandLine, OptionsTakeTheirValuesInEveryForm) {
  const std::string print_out = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  scratch_directory plain;
  plain.write("runs.txt", print_out);
  const tool_run reference = run_tool_in(plain, {.arguments = {"runs.txt"}});
  ASSERT_EQ(reference.exit_status, 0) << reference.errors;
  const std::size_t row = reference.console.find("\nruns.txt\t") + 1;
  ASSERT_NE(row, 0u) << reference.console;
  std::string dashed_reference = reference.console;
  // A name beginning with '-' is written after a ', as a spreadsheet would take it for a formula.
  dashed_reference.replace(row, std::string("runs.txt").size(), "'-x.txt");

  const std::vector<accepted_line> table{
      {{"-o", "table.tsv", "runs.txt"}, "table.tsv"},
      {{"-otable.tsv", "runs.txt"}, "table.tsv"},
      {{"--output=table.tsv", "runs.txt"}, "table.tsv"},
      {{"runs.txt", "--output", "table.tsv"}, "table.tsv"},
      {{"-o", "--format=csv", "runs.txt"}, "--format=csv"},
      {{"-o", "table.tsv", "runs.txt", "--output=table.tsv"}, "table.tsv"},
      {{"runs.txt", "-j4"}, ""},
      {{"runs.txt", "-j", "4"}, ""},
      {{"runs.txt", "--jobs", "4"}, ""},
      {{"runs.txt", "--jobs=4"}, ""},
      {{"-j", "004", "runs.txt", "-j004"}, ""},
      {{"-j256", "runs.txt"}, ""},
      {{"--", "-x.txt"}, "", true},
      {{"-j4", "--", "-x.txt"}, "", true},
      {{"--layout=modern", "--numbers=shortest", "--format=tsv", "runs.txt", "--layout=modern"}, ""},
  };
  for (const accepted_line& line : table)
    expect_table_in_its_place(line, print_out, line.dashed ? dashed_reference : reference.console);
}

TEST(CommandLine, ClassicLayoutNamedOutrightRunsAsWithoutArguments) {
  users_folder plain;
  users_folder named;
  const tool_run without = run_with(plain, {});
  const tool_run with = run_with(named, {"--layout=classic"});
  EXPECT_EQ(without.exit_status, 0);
  EXPECT_EQ(with.console, without.console);
  EXPECT_EQ(with.results, without.results);
  EXPECT_EQ(with.results, "");
}

}  // namespace
}  // namespace tornevix::testing
