// Folder walks where only a POSIX system lets a test arrange it: symbolic links (a loop of them, a
// link to a file), a folder its user may not read, a FIFO among the files, and outputs that are
// print-outs of the walk through links.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

std::string one_case(const std::string& amount) { return modern_case({ingredient("1", "OXIDIZER", amount)}); }

// The SOURCE field of every row of a TSV table.
std::vector<std::string> sources_of(const std::string& table) {
  std::vector<std::string> sources;
  for (std::size_t at = table.find('\n') + 1; at < table.size(); at = table.find('\n', at) + 1)
    sources.push_back(table.substr(at, table.find('\t', at) - at));
  return sources;
}

// Links to folders are not followed, so a loop of them ends; a link to a file is read through.
TEST(FoldersPosix, LinksToFoldersAreNotFollowed) {
  scratch_directory where;
  std::filesystem::create_directories(where.path / "runs/a/b");
  where.write("runs/a/b/x.txt", one_case("1"));
  where.write("elsewhere.txt", one_case("2"));
  std::filesystem::create_directory_symlink("..", where.path / "runs/a/b/up");
  std::filesystem::create_directory_symlink("../../a", where.path / "runs/a/b/again");
  std::filesystem::create_directory_symlink(where.path / "runs", where.path / "runs/a/top");
  std::filesystem::create_symlink("../elsewhere.txt", where.path / "runs/linked.txt");
  run_options options;
  options.arguments = {"runs"};
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(sources_of(run.console), (std::vector<std::string>{"runs/a/b/x.txt", "runs/linked.txt"}));
  // Named on the command line, a link to a folder is walked.
  options.arguments = {"runs/a/top"};
  const tool_run named = run_tool_in(where, options);
  EXPECT_EQ(sources_of(named.console),
            (std::vector<std::string>{"runs/a/top/a/b/x.txt", "runs/a/top/linked.txt"}));
}

// A folder that cannot be read is a failure in words (75), and the rest of the walk goes on. Run
// as another user when the tests run as root, for whom permissions do not bind.
TEST(FoldersPosix, FolderThatCannotBeReadIsToldAndTheWalkGoesOn) {
  scratch_directory where;
  open_to_everyone(where);
  std::filesystem::create_directories(where.path / "runs/locked");
  std::filesystem::create_directories(where.path / "runs/open");
  where.write("runs/locked/a.txt", one_case("1"));
  where.write("runs/open/b.txt", one_case("2"));
  where.write("runs/z.txt", one_case("3"));
  ASSERT_EQ(::chmod((where.path / "runs/locked").c_str(), 0), 0);
  run_options options;
  options.unprivileged = true;
  options.arguments = {"runs"};
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 75);
  EXPECT_EQ(run.errors, "tornevix: runs/locked: cannot open: permission denied (failure 75)\n");
  EXPECT_EQ(sources_of(run.console), (std::vector<std::string>{"runs/open/b.txt", "runs/z.txt"}));
  options.arguments = {"runs/locked", "runs/z.txt"};
  const tool_run named = run_tool_in(where, options);
  EXPECT_EQ(named.exit_status, 75);
  EXPECT_EQ(named.errors, "tornevix: runs/locked: cannot open: permission denied (failure 75)\n");
  EXPECT_EQ(sources_of(named.console), std::vector<std::string>{"runs/z.txt"});
  ::chmod((where.path / "runs/locked").c_str(), 0755);
}

// A FIFO found in a folder is no file to read: the walk does not wait on it.
TEST(FoldersPosix, FifosInAFolderAreLeftOut) {
  scratch_directory where;
  std::filesystem::create_directories(where.path / "runs");
  where.write("runs/a.txt", one_case("1"));
  ASSERT_EQ(::mkfifo((where.path / "runs/b.fifo").c_str(), 0600), 0);
  run_options options;
  options.arguments = {"runs"};
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(sources_of(run.console), std::vector<std::string>{"runs/a.txt"});
}

// An output that is a print-out of the walk under another name (a symbolic or a hard link to it,
// or a link in the folder to a print-out elsewhere) is refused as the print-out itself is; a link
// in the folder to an old table is replaced through as ever.
TEST(FoldersPosix, AnOutputLinkedToAPrintOutOfTheWalkIsRefused) {
  scratch_directory where;
  std::filesystem::create_directories(where.path / "runs");
  where.write("runs/a.txt", one_case("1"));
  where.write("elsewhere.txt", one_case("2"));
  where.write("old.tsv", "old table\n");
  std::filesystem::create_symlink("runs/a.txt", where.path / "link.tsv");
  std::filesystem::create_hard_link(where.path / "runs/a.txt", where.path / "hard.tsv");
  std::filesystem::create_symlink("../elsewhere.txt", where.path / "runs/out.tsv");
  std::filesystem::create_symlink("../old.tsv", where.path / "runs/old.tsv");
  run_options options;
  for (const char* output : {"link.tsv", "hard.tsv", "runs/out.tsv"}) {
    SCOPED_TRACE(output);
    options.arguments = {"-o", output, "runs"};
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors, std::string("tornevix: -o names a print-out that the run reads: ") + output + "\n");
  }
  EXPECT_EQ(where.read("runs/a.txt"), one_case("1"));
  EXPECT_EQ(where.read("elsewhere.txt"), one_case("2"));
  options.arguments = {"-o", "runs/old.tsv", "runs"};
  const tool_run replaced = run_tool_in(where, options);
  EXPECT_EQ(replaced.exit_status, 0) << replaced.errors;
  EXPECT_EQ(sources_of(where.read("old.tsv")), (std::vector<std::string>{"runs/a.txt", "runs/out.tsv"}));
  EXPECT_TRUE(std::filesystem::is_symlink(where.path / "runs/old.tsv"));
}

}  // namespace
}  // namespace tornevix::testing
