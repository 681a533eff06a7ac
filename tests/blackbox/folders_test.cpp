// Folders as FILE arguments: walked with their sub-folders in the order of the names compared byte
// for byte at every level, SOURCE the path as found, hidden entries left out, and the files found
// that hold no print-out counted on one line (named with --verbose) instead of failing the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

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
// (named with --verbose), and leave the exit status alone; a file named on the command line that
// holds no case is failure 62 as before.
TEST(Folders, FilesWithoutPrintOutsAreCountedNotFailed) {
  scratch_directory where;
  make_folders(where, {"runs/2024", "more"});
  where.write("runs/2024/a.txt", one_case("70"));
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
  EXPECT_EQ(sources_and_cases(where.read("t.tsv")), std::vector<std::string>{"runs/2024/a.txt 1"});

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
  EXPECT_EQ(sources_and_cases(verbose.console), std::vector<std::string>{"runs/2024/a.txt 1"});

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
// the same folder gives the same table.
TEST(Folders, TheRunsOwnOutputsAreNotReadBack) {
  scratch_directory where;
  make_folders(where, {"runs"});
  where.write("runs/a.txt", one_case("70"));
  for (int pass = 0; pass < 2; ++pass) {
    const tool_run run = run_in(where, {"runs", "-o", "runs/table.tsv", "--report=runs/page.html"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "") << pass;
    EXPECT_EQ(sources_and_cases(where.read("runs/table.tsv")), std::vector<std::string>{"runs/a.txt 1"});
  }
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
