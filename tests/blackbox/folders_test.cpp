// Folders as FILE arguments: walked with their sub-folders in the order of the names compared byte
// for byte at every level, SOURCE the path as found, hidden entries left out, and the files found
// that hold no print-out counted on one line (named with --verbose) instead of failing the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/text_forms.hpp"

namespace tornevix::testing {
namespace {

void make_folders(const scratch_directory& where, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) std::filesystem::create_directories(where.path / utf8_path(folder));
}

// The SOURCE and CASE fields of every row of a TSV table, "SOURCE CASE" each.
std::vector<std::string> sources_and_cases(const std::string& table) {
  std::vector<std::string> rows;
  std::size_t at = table.find('\n') + 1;
  while (at < table.size()) {
    const std::size_t end = table.find('\n', at);
    const std::size_t source_end = table.find('\t', at);
    const std::size_t case_end = table.find('\t', source_end + 1);
    rows.push_back(table.substr(at, source_end - at) + " " +
                   table.substr(source_end + 1, case_end - source_end - 1));
    at = end + 1;
  }
  return rows;
}

std::string one_case(const std::string& amount) { return modern_case({ingredient("1", "OXIDIZER", amount)}); }

// Names whose order byte for byte differs from other orders a walk might take: upper case before
// lower, "10" before "9", a folder "a" before the file "a-b.txt" (a whole path compared at once
// would put "a-b.txt" first, as '-' comes before '/'), and a name outside ASCII last.
TEST(Folders, WalkedInTheOrderOfTheNamesAtEveryLevel) {
  scratch_directory where;
  make_folders(where, {"runs/a", "runs/a/9", "runs/a/10", "runs/Zeta", "runs/\xC3\xA9t\xC3\xA9"});
  const std::vector<std::string> files{
      "runs/a-b.txt",
      "runs/a/9/x.txt",
      "runs/a/10/x.txt",
      "runs/a/b.txt",
      "runs/Zeta/z.txt",
      "runs/B.txt",
      "runs/\xC3\xA9t\xC3\xA9/e.txt",
      "runs/a/A.txt",
  };
  for (std::size_t at = 0; at < files.size(); ++at) where.write(files[at], one_case(std::to_string(at + 1)));
  const std::vector<std::string> expected{
      "runs/B.txt 1",   "runs/Zeta/z.txt 1", "runs/a/10/x.txt 1", "runs/a/9/x.txt 1",
      "runs/a/A.txt 1", "runs/a/b.txt 1",    "runs/a-b.txt 1",    "runs/\xC3\xA9t\xC3\xA9/e.txt 1",
  };
  for (const char* jobs : {"1", "4"}) {
    const tool_run run = run_in(where, {"runs", "-j", jobs});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(sources_and_cases(run.console), expected) << jobs;
  }
  // A folder given with its separator keeps it once; files and folders mix with the other
  // arguments in the order given.
  where.write("first.txt", one_case("70"));
  const tool_run mixed = run_in(where, {"runs/Zeta/", "first.txt", "runs/a/9"});
  EXPECT_EQ(mixed.exit_status, 0) << mixed.errors;
  EXPECT_EQ(sources_and_cases(mixed.console),
            (std::vector<std::string>{"runs/Zeta/z.txt 1", "first.txt 1", "runs/a/9/x.txt 1"}));
}

TEST(Folders, HiddenFilesAndFoldersAreLeftOut) {
  scratch_directory where;
  make_folders(where, {"runs/.git", "runs/.cache/deep", "runs/seen"});
  where.write("runs/.git/config.txt", one_case("1"));
  where.write("runs/.cache/deep/a.txt", one_case("2"));
  where.write("runs/.swap.txt", one_case("3"));
  where.write("runs/seen/.hidden.txt", one_case("4"));
  where.write("runs/seen/a.txt", one_case("5"));
  const tool_run run = run_in(where, {"runs"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(sources_and_cases(run.console), std::vector<std::string>{"runs/seen/a.txt 1"});
  // Named on the command line, a hidden file is read as any other.
  const tool_run named = run_in(where, {"runs/.swap.txt"});
  EXPECT_EQ(sources_and_cases(named.console), std::vector<std::string>{"runs/.swap.txt 1"});
}

// Files found in a folder that hold no case are skipped, counted on one line per folder argument
// (named with --verbose), and leave the exit status alone when the folder holds a print-out too;
// a file named on the command line that holds no case is failure 62 as before.
TEST(Folders, FilesWithoutPrintOutsAreCountedNotFailed) {
  scratch_directory where;
  make_folders(where, {"runs/2024", "more"});
  where.write("runs/2024/a.txt", one_case("70"));
  where.write("more/b.txt", one_case("71"));
  where.write("runs/2024/List.txt", "a list of the runs\n");
  using namespace std::string_view_literals;
  where.write("runs/paper.pdf", std::string("%PDF-1.4\n\0\x01\x02 stream\n"sv));
  where.write("runs/empty.txt", "");
  where.write("runs/script.m", "x = 1;\n");
  where.write("more/notes.txt", "nothing here\n");
  where.write("notes.txt", "nothing here either\n");

  const tool_run run = run_in(where, {"runs/", "more", "-o", "t.tsv"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors,
            "tornevix: runs/: 4 files hold no print-out (--verbose names them)\n"
            "tornevix: more: 1 file holds no print-out (--verbose names them)\n");
  EXPECT_EQ(sources_and_cases(where.read("t.tsv")),
            (std::vector<std::string>{"runs/2024/a.txt 1", "more/b.txt 1"}));

  const tool_run verbose = run_in(where, {"--verbose", "runs/", "notes.txt", "more"});
  EXPECT_EQ(verbose.exit_status, 62);
  EXPECT_EQ(verbose.errors,
            "tornevix: runs/2024/List.txt: no case found: is this a print-out? (skipped)\n"
            "tornevix: runs/empty.txt: no case found: is this a print-out? (skipped)\n"
            "tornevix: runs/paper.pdf: no case found: is this a print-out? (skipped)\n"
            "tornevix: runs/script.m: no case found: is this a print-out? (skipped)\n"
            "tornevix: runs/: 4 files hold no print-out\n"
            "tornevix: notes.txt: no case found: is this a print-out? (failure 62)\n"
            "tornevix: more/notes.txt: no case found: is this a print-out? (skipped)\n"
            "tornevix: more: 1 file holds no print-out\n");
  EXPECT_EQ(sources_and_cases(verbose.console), (std::vector<std::string>{"runs/2024/a.txt 1", "more/b.txt 1"}));

  // A broken print-out found in a folder is told and fails the run, as a named one does.
  std::string cut = one_case("70");
  cut.resize(cut.find(" *** PERFORMANCE"));
  where.write("more/cut.txt", cut);
  const tool_run broken = run_in(where, {"more"});
  EXPECT_EQ(broken.exit_status, 62);
  EXPECT_EQ(broken.errors,
            "tornevix: more/cut.txt:13: the print-out ends inside case 1: no IMPULSE heading after the exhaust "
            "section (failure 62)\n"
            "tornevix: more: 1 file holds no print-out (--verbose names them)\n");
}

// The run's own table and page are not read back when the walk finds them: a second run into
// the same folder gives the same table, in every format, whatever the rows name (a folder called
// "Code" makes rows whose lines begin as a print-out's ingredient heading line does).
TEST(Folders, TheRunsOwnOutputsAreNotReadBack) {
  scratch_directory where;
  make_folders(where, {"runs", "Code"});
  where.write("runs/a.txt", one_case("70"));
  where.write("Code/a.txt", one_case("70"));
  for (int pass = 0; pass < 2; ++pass) {
    const tool_run run = run_in(where, {"runs", "-o", "runs/table.tsv", "--report=runs/page.html"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "") << pass;
    EXPECT_EQ(sources_and_cases(where.read("runs/table.tsv")), std::vector<std::string>{"runs/a.txt 1"});
  }
  const std::vector<std::vector<std::string>> styles = {{},
                                                        {"--format=csv"},
                                                        {"--format=csv", "--decimal-comma"},
                                                        {"--headings=keys"},
                                                        {"--format=jsonl"},
                                                        {"--columns=amounts"}};
  for (const std::vector<std::string>& style : styles) {
    SCOPED_TRACE(style.empty() ? "tsv" : style.back());
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<std::string> arguments{"Code", "-o", "Code/table.txt", "--report=Code/page.html"};
      arguments.insert(arguments.end(), style.begin(), style.end());
      const tool_run run = run_in(where, arguments);
      EXPECT_EQ(run.exit_status, 0) << run.errors;
      EXPECT_EQ(run.errors, "") << pass;
    }
  }
}

// Every file under the scratch directory, by its path there, with its bytes.
std::map<std::string, std::string> files_of(const scratch_directory& where) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(where.path)) {
    if (!entry.is_regular_file()) continue;
    const std::u8string name = entry.path().lexically_relative(where.path).generic_u8string();
    files[std::string(name.begin(), name.end())] = where.read(std::string(name.begin(), name.end()));
  }
  return files;
}

// An output that would replace a print-out the walk finds (one the walk leaves out as the run's
// own, and would otherwise read) is refused before anything is read, as one named as an input is:
// status 2, one line, every file as it was. The print-out is told by the bytes the layout search
// takes as one: either layout, its heading line past the first 64 KiB too.
TEST(Folders, AnOutputThatWouldReplaceAPrintOutOfTheWalkIsRefused) {
  scratch_directory where;
  make_folders(where, {"runs/deep", "sub", "wide"});
  where.write("data.txt", one_case("70"));
  where.write("wide/little.txt", utf16_file_of(one_case("76"), false));
  where.write("sub/02 KNSB.txt", one_case("71"));
  where.write("runs/a.txt", one_case("72"));
  where.write("runs/deep/b.txt", one_case("73"));
  where.write("runs/classic.txt", print_out_of({case_block{}}));
  std::string far;
  while (far.size() < 80 * 1024) far += "a line of notes before the print-out\r\n";
  where.write("runs/far.txt", far + one_case("74"));
  struct refusal {
    std::vector<std::string> arguments;
    std::string told;
  };
  const refusal refusals[] = {
      {{"-o", "data.txt", "."}, "-o names a print-out that the run reads: data.txt"},
      {{"--report=sub/02 KNSB.txt", "sub"}, "--report names a print-out that the run reads: sub/02 KNSB.txt"},
      {{"runs", "-o", "runs/deep/b.txt"}, "-o names a print-out that the run reads: runs/deep/b.txt"},
      {{"-o", "sub/../runs/a.txt", "runs"}, "-o names a print-out that the run reads: sub/../runs/a.txt"},
      {{"-o", "t.tsv", "--report=runs/classic.txt", "runs"},
       "--report names a print-out that the run reads: runs/classic.txt"},
      // Found by the last folder argument; a missing file named before it is never opened.
      {{"-o", "runs/far.txt", "missing.txt", "sub", "runs"},
       "-o names a print-out that the run reads: runs/far.txt"},
      {{"-o", "runs/a.txt", "--layout=classic", "runs/"}, "-o names a print-out that the run reads: runs/a.txt"},
      // A print-out in UTF-16 is a print-out as its UTF-8 form is.
      {{"-o", "wide/little.txt", "wide"}, "-o names a print-out that the run reads: wide/little.txt"},
  };
  const std::map<std::string, std::string> before = files_of(where);
  for (const refusal& r : refusals) {
    SCOPED_TRACE(r.told);
    const tool_run run = run_in(where, r.arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors, "tornevix: " + r.told + "\n");
    EXPECT_EQ(run.console, "");
    EXPECT_TRUE(files_of(where) == before) << "a file changed";
  }

  // What the run does not read is replaced as ever: a file that holds no print-out (an old table,
  // a list), a hidden print-out.
  where.write("runs/notes.txt", "a list of the runs\n");
  where.write("runs/.hidden.txt", one_case("75"));
  for (const char* output : {"runs/notes.txt", "runs/.hidden.txt"}) {
    SCOPED_TRACE(output);
    const tool_run run = run_in(where, {"-o", output, "runs"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(
        sources_and_cases(where.read(output)),
        (std::vector<std::string>{"runs/a.txt 1", "runs/classic.txt 1", "runs/deep/b.txt 1", "runs/far.txt 1"}));
  }
}

// A folder argument in which no print-out is found (empty, or holding only files that hold none,
// hidden ones and sub-folders) is told on a line of its own, after the count of its files, and is
// failure 62 in argument order, as a named file that holds no case is; the other arguments are
// read as ever.
TEST(Folders, AFolderWithoutAPrintOutIsFailure62) {
  scratch_directory where;
  make_folders(where, {"runs", "empty", "others/deeper", "hidden/.git"});
  where.write("runs/a.txt", one_case("70"));
  where.write("runs/notes.txt", "nothing here\n");
  where.write("others/list.txt", "a list of the runs\n");
  where.write("others/deeper/script.m", "x = 1;\n");
  where.write("hidden/.a.txt", one_case("71"));
  where.write("hidden/.git/b.txt", one_case("72"));
  const std::string empty = "tornevix: empty: no print-out found in this folder (failure 62)\n";
  const std::string others =
      "tornevix: others: 2 files hold no print-out (--verbose names them)\n"
      "tornevix: others: no print-out found in this folder (failure 62)\n";
  const std::string runs = "tornevix: runs: 1 file holds no print-out (--verbose names them)\n";
  const std::string missing = "tornevix: missing.txt: cannot open: no such file or directory (failure 53)\n";
  struct folder_case {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
    std::vector<std::string> rows;
  };
  const folder_case cases[] = {
      {{"empty"}, 62, empty, {}},
      {{"others"}, 62, others, {}},
      {{"others/"},
       62,
       "tornevix: others/: 2 files hold no print-out (--verbose names them)\n"
       "tornevix: others/: no print-out found in this folder (failure 62)\n",
       {}},
      {{"hidden"}, 62, "tornevix: hidden: no print-out found in this folder (failure 62)\n", {}},
      {{"--verbose", "others"},
       62,
       "tornevix: others/deeper/script.m: no case found: is this a print-out? (skipped)\n"
       "tornevix: others/list.txt: no case found: is this a print-out? (skipped)\n"
       "tornevix: others: 2 files hold no print-out\n"
       "tornevix: others: no print-out found in this folder (failure 62)\n",
       {}},
      // Several folders: the one without a print-out is told, in its place.
      {{"runs", "empty", "others", "runs"}, 62, runs + empty + others + runs, {"runs/a.txt 1", "runs/a.txt 1"}},
      {{"runs", "others", "runs/a.txt"}, 62, runs + others, {"runs/a.txt 1", "runs/a.txt 1"}},
      {{"missing.txt", "empty", "runs"}, 53, missing + empty + runs, {"runs/a.txt 1"}},
      {{"empty", "missing.txt"}, 62, empty + missing, {}},
      {{"runs"}, 0, runs, {"runs/a.txt 1"}},
  };
  for (const folder_case& c : cases) {
    std::string trace;
    for (const std::string& argument : c.arguments) trace += argument + " ";
    SCOPED_TRACE(trace);
    const tool_run run = run_in(where, c.arguments);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(sources_and_cases(run.console), c.rows);
  }

  // The table is still written, and the report page names the failure with the others.
  make_folders(where, {"only"});
  where.write("only/table.tsv", "old table\n");
  const tool_run own = run_in(where, {"-o", "only/table.tsv", "--report=page.html", "only", "runs"});
  EXPECT_EQ(own.exit_status, 62);
  EXPECT_EQ(own.errors, "tornevix: only: no print-out found in this folder (failure 62)\n" + runs);
  EXPECT_EQ(sources_and_cases(where.read("only/table.tsv")), std::vector<std::string>{"runs/a.txt 1"});
  EXPECT_NE(
      where.read("page.html").find("<code>tornevix: only: no print-out found in this folder (failure 62)</code>"),
      std::string::npos);
}

// 10,000 files in nested folders, in one run: every one read, in the order of the names, the same
// with one thread and with several. No two names differ in letter case alone, which a file system
// that ignores case (Windows) would take for one.
TEST(Folders, TenThousandFilesInNestedFolders) {
  scratch_directory where;
  std::vector<std::string> folders;
  for (const char* top : {"b", "B0", "a", "10", "9"})
    for (const char* middle : {"x", "Y", "x-y"}) folders.push_back(std::string("runs/") + top + "/" + middle);
  make_folders(where, folders);
  const std::string bytes = one_case("70");
  std::vector<std::string> files;
  for (const std::string& folder : folders)
    for (int file = 0; files.size() < 10000 && file < 667; ++file)
      files.push_back(folder + "/f" + std::to_string(file) + ".txt");
  ASSERT_EQ(files.size(), 10000u);
  for (const std::string& file : files) where.write(file, bytes);
  // Each level sorted by its names: the paths compared name by name ("x" before "x-y", though
  // "x-y/" comes before "x/" as whole texts).
  const auto names_of = [](const std::string& path) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at <= path.size();) {
      const std::size_t slash = std::min(path.find('/', at), path.size());
      names.push_back(path.substr(at, slash - at));
      at = slash + 1;
    }
    return names;
  };
  std::sort(files.begin(), files.end(),
            [&](const std::string& a, const std::string& b) { return names_of(a) < names_of(b); });
  std::vector<std::string> expected;
  for (const std::string& file : files) expected.push_back(file + " 1");
  for (const char* jobs : {"1", "8"}) {
    const tool_run run = run_in(where, {"runs", "-j", jobs, "-o", "t.tsv"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(sources_and_cases(where.read("t.tsv")), expected) << jobs;
  }
}

}  // namespace
}  // namespace tornevix::testing
