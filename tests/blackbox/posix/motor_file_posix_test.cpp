// The motor file (--openmotor=FILE.ric) is written as -o writes the table, under the same rules,
// as only a POSIX system lets a test arrange them: a symbolic link stays and the file it names is
// replaced; a device is written straight to; a folder that does not exist is told before any
// print-out is read; and the motor file is committed together with the table, or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder holding the hybrid print-out (nitrous oxide and HTPB), and the arguments of a motor
// file of it.
struct hybrid_folder {
  scratch_directory where;
  hybrid_folder() {
    where.write("hybrid.txt", file_bytes(fs::path(TORNEVIX_FIXTURES_DIR) / "motor" / "hybrid.txt"));
  }
  tool_run run(const std::string& motor_file, std::vector<std::string> more = {},
               run_options options = {}) const {
    options.arguments = {"--openmotor=" + motor_file, "--burn-rate=5.13e-5,0.22", "--density=HTPB=0.93",
                         "hybrid.txt"};
    options.arguments.insert(options.arguments.end(), more.begin(), more.end());
    return run_tool_in(where, options);
  }
};

TEST(MotorFilePosix, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
  const hybrid_folder folder;
  ASSERT_EQ(folder.run("plain.ric").exit_status, 0);
  const std::string motor_file = folder.where.read("plain.ric");
  ASSERT_NE(motor_file.find("density: 755.72\n"), std::string::npos);
  fs::create_directory(folder.where.path / "elsewhere");
  folder.where.write("elsewhere/real.ric", "old motor file\n");
  fs::create_symlink("elsewhere/real.ric", folder.where.path / "hybrid.ric");
  const tool_run run = folder.run("hybrid.ric");
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(fs::is_symlink(folder.where.path / "hybrid.ric"));
  EXPECT_EQ(folder.where.read("elsewhere/real.ric"), motor_file);
  EXPECT_EQ(names_in(folder.where.path / "elsewhere"), std::set<std::string>{"real.ric"});
}

TEST(MotorFilePosix, ADeviceIsWrittenStraightTo) {
  const hybrid_folder folder;
  const tool_run run = folder.run("/dev/null");
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_NE(run.errors.find("tornevix: /dev/null: the propellant \"NITROUS OXIDE (LIQUID) 90.91, HTPB 9.09\""),
            std::string::npos);
  const tool_run stdout_run = folder.run("/dev/stdout", {"-o", "table.tsv"});
  EXPECT_EQ(stdout_run.exit_status, 0) << stdout_run.errors;
  EXPECT_EQ(stdout_run.console.substr(0, 34), "version: !!python/tuple [0, 6, 0]\n");
}

// Told before anything is read: nosuch.txt is not even opened.
TEST(MotorFilePosix, AFolderThatDoesNotExistIsToldBeforeReading) {
  const hybrid_folder folder;
  const tool_run run = folder.run("missing/hybrid.ric", {"nosuch.txt"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors,
            "tornevix: --openmotor names a file in a folder that does not exist: missing/hybrid.ric\n");
}

// A table that cannot be written leaves the old motor file as it was, and the old table: the
// sixth runs of the pressure study make a motor file of about 2 KB and a table of all columns of
// about 8 KB.
TEST(MotorFilePosix, TheMotorFileIsCommittedWithTheTableOrNotAtAll) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the limit would be the emulator's";
  scratch_directory where;
  fs::copy(fs::path(TORNEVIX_FIXTURES_DIR) / "motor" / "pressure study", where.path / "study");
  const std::vector<std::string> arguments = {"--openmotor=KNSB.ric",
                                              "--burn-rate=5.13e-5,0.22",
                                              "--cases=6",
                                              "--density=POTASSIUM NITRATE=2.109",
                                              "--density=SORBITOL=1.489",
                                              "-o",
                                              "table.tsv",
                                              "study"};
  run_options small_files;  // the motor file is smaller than the limit, the table is not
  small_files.file_size_limit = 4 * 1024;
  small_files.arguments = arguments;
  const tool_run fits = run_tool_in(where, small_files);
  ASSERT_EQ(fits.exit_status, 0) << fits.errors;
  ASSERT_LT(where.read("table.tsv").size(), 4u * 1024);
  where.write("KNSB.ric", "old motor file\n");
  where.write("table.tsv", "old table\n");
  const std::set<std::string> before = names_in(where);
  small_files.arguments.emplace_back("--columns=all");
  const tool_run too_big = run_tool_in(where, small_files);
  EXPECT_EQ(too_big.exit_status, 61);
  EXPECT_EQ(
      too_big.errors,
      "tornevix: table.tsv: cannot write: the disk is full or the file size limit is reached (failure 61)\n");
  EXPECT_EQ(where.read("KNSB.ric"), "old motor file\n");
  EXPECT_EQ(where.read("table.tsv"), "old table\n");
  EXPECT_EQ(names_in(where), before);
}

}  // namespace
}  // namespace tornevix::testing
