// What only Windows does: another program that holds a file open without sharing it (a
// spreadsheet showing TORNEVIX.TXT, an editor locking PRINT.TXT) keeps the tool out; the
// arguments travel as one command-line text.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/console_texts.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// A file of the directory opened by another program that shares it with no one, for as long as
// this lives.
struct file_held_open {
  HANDLE handle;
  file_held_open(const scratch_directory& where, const char* name)
      : handle(::CreateFileA((where.path / name).string().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~file_held_open() { release(); }
  file_held_open(const file_held_open&) = delete;
  file_held_open& operator=(const file_held_open&) = delete;
  void release() {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
  }
};

TEST(WindowsFiles, ResultsFileHeldOpenByAnotherProgramStopsWith75AndKeepsIt) {
  scratch_directory where;
  where.write("PRINT.TXT", example_file("PRINT.TXT"));
  where.write("TORNEVIX.TXT", "results of an earlier run\r\n");
  file_held_open spreadsheet(where, "TORNEVIX.TXT");
  ASSERT_NE(spreadsheet.handle, INVALID_HANDLE_VALUE);
  const tool_run run = run_tool_in(where);
  EXPECT_EQ(run.console, failure_console(75, 120));
  EXPECT_EQ(run.exit_status, 75);
  spreadsheet.release();
  EXPECT_EQ(where.read("TORNEVIX.TXT"), "results of an earlier run\r\n");
}

TEST(WindowsFiles, PrintOutHeldOpenByAnotherProgramStopsWith75BeforeTheResultsFile) {
  scratch_directory where;
  where.write("PRINT.TXT", example_file("PRINT.TXT"));
  file_held_open editor(where, "PRINT.TXT");
  ASSERT_NE(editor.handle, INVALID_HANDLE_VALUE);
  const tool_run run = run_tool_in(where);
  EXPECT_EQ(run.console, failure_console(75, 110));
  EXPECT_EQ(run.exit_status, 75);
  EXPECT_FALSE(where.exists("TORNEVIX.TXT"));
}

// A Windows program gets its arguments as one command-line text, which its C runtime splits
// again: blanks, quotes and backslashes in an argument must come back as they were given.
TEST(WindowsCommandLine, ArgumentWithBlanksQuotesAndBackslashesReachesTheToolWhole) {
  for (const std::string argument : {"two words", "say \"so\"", "C:\\runs\\", "a\\\"b", "\t"}) {
    scratch_directory where;
    run_options options;
    options.arguments = {"PRINT.TXT", "--format=" + argument};
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.exit_status, 2) << argument;
    EXPECT_EQ(run.errors, "tornevix: --format takes tsv, csv or jsonl, not '" + argument + "'\n");
  }
}

}  // namespace
}  // namespace tornevix::testing
