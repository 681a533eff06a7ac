#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/numbered_files.hpp"
#include "support/expect_failure.hpp"
#include "support/scratch_directory.hpp"

namespace tornevix {
namespace {

using namespace std::string_literals;
constexpr auto here = failure_place::read_ingredient_line;

// A print-out's bytes, the lines they give, and after each line whether the end-of-file test is
// true ('E') or not ('-').
struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;
  std::string at_end_after;
};

const std::vector<LineCase> line_cases = {
    {"abc\r\ndef\r\n", {"abc", "def"}, "-E"},
    {"abc\r\n\n\ndef\r\n", {"abc", "def"}, "-E"},  // extra LF bytes vanish
    {"abc\rdef", {"abc", "def"}, "-E"},            // lone CR, no final line end
    {"\r\n\r\n", {"", ""}, "-E"},
    {"abc\ndef\r\n", {"abc\ndef"}, "E"},          // LF alone is text
    {"abc\n\r\ndef\r\n", {"abc\n\r\ndef"}, "E"},  // CR right after a text LF too
    {"abc\r\n\x1Axyz\r\n", {"abc"}, "E"},         // nothing after the mark
    {"abc\x1A", {"abc"}, "E"},
    {"a\r\r\nb", {"a", "", "b"}, "--E"},
    {"\n\r", {"\n\r"}, "E"},
    {"\r", {""}, "E"},
    {"x\r\n\n\n", {"x"}, "E"},                      // dropped LFs up to the end
    {"\0\t\x80\xFF\r\n"s, {"\0\t\x80\xFF"s}, "E"},  // every other byte passes
    {std::string(254, 'x') + "\r\nnext\r\n", {std::string(254, 'x'), "next"}, "-E"},
    {std::string(255, 'x') + "\r\nnext\r\n", {std::string(255, 'x'), "", "next"}, "--E"},
    {std::string(300, 'y'), {std::string(255, 'y'), std::string(45, 'y')}, "-E"},
};

// Every case read with blocks of several sizes, so block edges fall everywhere.
TEST(LineInput, SplitsLinesByTheRulesOfThePrintOut) {
  for (const LineCase& c : line_cases) {
    for (std::size_t chunk : {1u, 2u, 3u, 128u, 65536u}) {
      SCOPED_TRACE(::testing::Message() << "case " << ::testing::PrintToString(c.bytes) << " chunk " << chunk);
      text_store store;
      run_files files(store);
      open_input_memory(files, c.bytes, chunk, 1, here);
      for (std::size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(std::string(read_line(files, 1, here).view()), c.lines[i]) << "line " << i;
        EXPECT_EQ(at_end_of_file(files, 1, here), c.at_end_after[i] == 'E') << "after line " << i;
      }
      EXPECT_RUN_FAILURE(62, here, read_line(files, 1, here));
      EXPECT_TRUE(at_end_of_file(files, 1, here));  // the end is met again, never consumed
    }
  }
}

// Today's print-outs: CR LF, a lone CR and a lone LF each end a line; the mark and the cap stay.
const std::vector<LineCase> modern_line_cases = {
    {"abc\r\ndef\r\n", {"abc", "def"}, "-E"},
    {"abc\ndef\n", {"abc", "def"}, "-E"},         // LF alone ends a line
    {"abc\r\n\ndef", {"abc", "", "def"}, "--E"},  // CR LF LF: an empty line
    {"abc\rdef\r", {"abc", "def"}, "-E"},
    {"a\n\rb", {"a", "", "b"}, "--E"},  // LF, then a lone CR
    {"a\r\r\nb", {"a", "", "b"}, "--E"},
    {"\n\n", {"", ""}, "-E"},
    {"abc\n\x1Axyz\n", {"abc"}, "E"},
    {std::string(255, 'x') + "\nnext\n", {std::string(255, 'x'), "", "next"}, "--E"},
    {std::string(300, 'y') + "\n", {std::string(255, 'y'), std::string(45, 'y')}, "-E"},
};

TEST(LineInput, ModernRulesEndALineAtEveryLineEndForm) {
  for (const LineCase& c : modern_line_cases) {
    for (std::size_t chunk : {1u, 2u, 3u, 65536u}) {
      SCOPED_TRACE(::testing::Message() << "case " << ::testing::PrintToString(c.bytes) << " chunk " << chunk);
      text_store store;
      run_files files(store);
      open_input_memory(files, c.bytes, chunk, 1, here);
      text line;
      for (std::size_t i = 0; i < c.lines.size(); ++i) {
        read_line_into(files, 1, line, here, line_rules::modern);
        EXPECT_EQ(std::string(line.view()), c.lines[i]) << "line " << i;
        EXPECT_EQ(at_end_of_file(files, 1, here), c.at_end_after[i] == 'E') << "after line " << i;
      }
      EXPECT_RUN_FAILURE(62, here, read_line(files, 1, here, line_rules::modern));
    }
  }
}

// A line read into the current line gives back the old line's room before it is done with.
TEST(LineInput, ReadingIntoTheCurrentLineKeepsTheStoreBalanced) {
  text_store store;
  run_files files(store);
  open_input_memory(files, "first line\r\nsecond, longer line\r\n\r\n", 128, 1, here);
  const std::size_t with_record = store.used;
  text line;
  read_line_into(files, 1, line, here);
  EXPECT_EQ(store.used, with_record + 10);
  read_line_into(files, 1, line, here);
  EXPECT_EQ(store.used, with_record + 19);
  read_line_into(files, 1, line, here);
  EXPECT_EQ(store.used, with_record);
}

TEST(LineInput, EmptyDataAreAtTheirEndAtOnce) {
  for (const std::string& bytes : {""s, "\x1A"s, "\x1A\r\nabc\r\n"s}) {
    text_store store;
    run_files files(store);
    open_input_memory(files, bytes, 128, 1, here);
    EXPECT_TRUE(at_end_of_file(files, 1, here));
    EXPECT_RUN_FAILURE(62, failure_place::discard_first_line,
                       read_line(files, 1, failure_place::discard_first_line));
  }
}

TEST(LineInput, LinesTakeRoomInTheTextStore) {
  text_store store;
  store.used = store.capacity - 200;  // what other texts hold
  run_files files(store);
  open_input_memory(files, "short\r\n" + std::string(100, 'z') + "\r\n", 128, 1, here);
  const text line = read_line(files, 1, here);  // the record took 144 of the 200 bytes
  EXPECT_EQ(line.view(), "short");
  EXPECT_RUN_FAILURE(14, here, read_line(files, 1, here));
}

TEST(FileNumbers, WrongNumbersAndDirectionsStopTheRun) {
  text_store store;
  run_files files(store);
  open_input_memory(files, "abc\r\n", 128, 1, here);
  EXPECT_RUN_FAILURE(55, here, open_input_memory(files, "x", 128, 1, here));
  EXPECT_RUN_FAILURE(54, here, read_line(files, 2, here));
  EXPECT_RUN_FAILURE(54, here, write_text(files, 1, "x", here));
  EXPECT_RUN_FAILURE(54, here, write_line_end(files, 0, here));
  EXPECT_RUN_FAILURE(54, here, at_end_of_file(files, 16, here));
  EXPECT_RUN_FAILURE(64, here, open_output_file(files, "", 2, here));
}

TEST(FileNames, ReachTheFileSystemUpperCased) {
  EXPECT_EQ(file_system_name("Tornevix.txt"), "TORNEVIX.TXT");
  EXPECT_EQ(file_system_name("print.txt"), "PRINT.TXT");
  EXPECT_EQ(file_system_name("a\xE4z-9_"), "A\xE4Z-9_");  // only a to z change
  EXPECT_EQ(file_system_name(std::string(300, 'n')), std::string(255, 'N'));
}

struct OutputFile : ::testing::Test {
  testing::scratch_directory scratch;
  testing::current_directory_change in{scratch.path};
  text_store store;
  run_files files{store};
};

TEST_F(OutputFile, ItemsAndLineEndsArriveByteForByte) {
  scratch.write("TORNEVIX.TXT", "old contents that must go");
  open_output_file(files, "Tornevix.txt", 2, here);
  const std::string long_item(600, 'h');
  write_text(files, 2, long_item, here);
  write_line_end(files, 2, here);
  write_text(files, 2, "", here);
  write_text(files, 2, " 1 \t", here);
  write_line_end(files, 2, here);
  close_all_files(files, here);
  EXPECT_EQ(scratch.read("TORNEVIX.TXT"), long_item + "\r\n 1 \t\r\n");  // no 1Ah on close
  EXPECT_EQ(store.used, 0u);
}

TEST_F(OutputFile, MoreThanTheBufferHoldsArrivesWhole) {
  open_output_file(files, "big.txt", 2, here);
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string item = std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '.');
    write_text(files, 2, item, here);
    write_line_end(files, 2, here);
    expected += item + "\r\n";
  }
  close_all_files(files, here);
  EXPECT_GT(expected.size(), output_buffer_size);
  EXPECT_EQ(scratch.read("BIG.TXT"), expected);
}

TEST_F(OutputFile, AFullDiskIsFailure61WhenTheBytesGoOut) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  std::filesystem::create_symlink("/dev/full", scratch.path / "FULL.TXT");
  open_output_file(files, "full.txt", 2, here);
  write_text(files, 2, "row", here);
  // Reported where the bytes the disk refused were written, as if nothing had waited.
  EXPECT_RUN_FAILURE(61, here, close_all_files(files, failure_place::close_files_at_end));
  close_all_files_quietly(files);
  EXPECT_EQ(store.used, 0u);
}

TEST_F(OutputFile, InputFoundWhenOnlyTheCaseOfItsNameDiffers) {
  scratch.write("print.txt", "first\r\n");
  open_input_file(files, "PRINT.TXT", 1, here);
  EXPECT_EQ(read_line(files, 1, here).view(), "first");
  close_all_files(files, here);
}

TEST_F(OutputFile, TwoCaseVariantsLeaveTheInputMissing) {
  scratch.write("print.txt", "a\r\n");
  scratch.write("Print.txt", "b\r\n");
  if (scratch.read("print.txt") != "a\r\n")  // the second name wrote over the first
    GTEST_SKIP() << "this file system takes names that differ in letter case for the same file";
  EXPECT_RUN_FAILURE(53, here, open_input_file(files, "PRINT.TXT", 1, here));
  EXPECT_EQ(store.used, 0u);
}

}  // namespace
}  // namespace tornevix
