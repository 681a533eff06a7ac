/*
 * Exercises the numbered-file operations against real files in a scratch directory made current
 * for each fixture test. The usual path is to open a number, write items and line ends to it,
 * close everything, then compare the bytes on disk and the room still taken in the text store. An
 * operation hands back an empty optional on success, so EXPECT_FALSE means it worked; otherwise
 * the optional holds a failure number and the location of the step that failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "classic/numbered_files.hpp"
#include "support/scratch_directory.hpp"

namespace tornevix {
namespace {

// Stands in where a test needs some place to pass; the failure must carry this place's number
// back.
constexpr auto here = run_place::write_value_item;

void expect_failure(const std::optional<run_failure>& failure, failure_number number, int location) {
  // On an empty optional this leaves the helper before the dereferences below; the calling test
  // still goes on.
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number, number);
  EXPECT_EQ(failure->location, location);
}

TEST(FileNames, ReachTheFileSystemUpperCased) {
  EXPECT_EQ(file_system_name("Tornevix.txt"), "TORNEVIX.TXT");
  EXPECT_EQ(file_system_name("print.txt"), "PRINT.TXT");
  EXPECT_EQ(file_system_name("a\xE4z-9_"), "A\xE4Z-9_");  // only a to z change
  EXPECT_EQ(file_system_name(std::string(300, 'n')), std::string(255, 'N'));
}

// Declaration order matters: the directory change needs the scratch path and the files need the
// store. Destruction runs in reverse, so each goes before what it was built from.
struct NumberedFiles : ::testing::Test {
  testing::scratch_directory scratch;
  testing::current_directory_change in{scratch.path};
  text_store store;
  run_files files{store};
};

TEST_F(NumberedFiles, WrongNumbersAndDirectionsAreFailures) {
  scratch.write("PRINT.TXT", "abc\r\n");
  ASSERT_FALSE(open_input_file(files, "print.txt", 1, run_place::open_print_out));
  const int at = location_number(here);
  expect_failure(open_input_file(files, "print.txt", 1, here), failure_number::file_already_open, at);
  // Number 1 is open, but for input, so writing to it counts as not open. Numbers 0 and 16 below
  // were not opened at all and give the same failure.
  expect_failure(write_text(files, 1, "x", here), failure_number::file_not_open, at);
  expect_failure(write_line_end(files, 0, here), failure_number::file_not_open, at);
  expect_failure(write_text(files, 16, "x", here), failure_number::file_not_open, at);
  expect_failure(open_output_file(files, "", 2, here), failure_number::empty_file_name, at);
  close_all_files_quietly(files);
  EXPECT_EQ(store.used, 0u);  // every record gave its room back
}

TEST_F(NumberedFiles, AnOpenFileTakesRoomInTheTextStore) {
  scratch.write("PRINT.TXT", "abc\r\n");
  store.used = store.capacity - 150;                                                // what other texts hold
  ASSERT_FALSE(open_input_file(files, "PRINT.TXT", 1, run_place::open_print_out));  // 144 bytes
  // 150 bytes were free and the first file took 144, so the 6 left cannot hold a second record.
  expect_failure(open_output_file(files, "OUT.TXT", 2, run_place::open_results_file),
                 failure_number::text_store_full, location_number(run_place::open_results_file));
  EXPECT_FALSE(std::filesystem::exists(scratch.path / "OUT.TXT"));  // refused before it is made
}

TEST_F(NumberedFiles, ItemsAndLineEndsArriveByteForByte) {
  scratch.write("TORNEVIX.TXT", "old contents that must go");
  ASSERT_FALSE(open_output_file(files, "Tornevix.txt", 2, here));
  const std::string long_item(600, 'h');
  EXPECT_FALSE(write_text(files, 2, long_item, here));
  EXPECT_FALSE(write_line_end(files, 2, here));
  EXPECT_FALSE(write_text(files, 2, "", here));
  EXPECT_FALSE(write_text(files, 2, " 1 \t", here));
  EXPECT_FALSE(write_line_end(files, 2, here));
  EXPECT_FALSE(close_all_files(files, run_place::close_files_at_end));
  // 600 + 2 + 0 + 4 + 2 = 608 bytes: the empty item adds nothing, and the trailing blank and tab
  // survive.
  EXPECT_EQ(scratch.read("TORNEVIX.TXT"), long_item + "\r\n 1 \t\r\n");  // no 1Ah on close
  EXPECT_EQ(store.used, 0u);
}

TEST_F(NumberedFiles, MoreThanTheBufferHoldsArrivesWhole) {
  ASSERT_FALSE(open_output_file(files, "big.txt", 2, here));
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    // Item lengths vary, so line ends fall at shifting offsets in the buffer: 36 gets 36 dots, 37
    // gets none.
    const std::string item = std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '.');
    ASSERT_FALSE(write_text(files, 2, item, here));
    ASSERT_FALSE(write_line_end(files, 2, run_place::write_row_end));
    expected += item + "\r\n";
  }
  EXPECT_FALSE(close_all_files(files, run_place::close_files_at_end));
  // Guards the test itself: the 118810 bytes written must exceed the buffer, or no flush before
  // the close would be exercised.
  EXPECT_GT(expected.size(), output_buffer_size);
  EXPECT_EQ(scratch.read("BIG.TXT"), expected);
}

TEST_F(NumberedFiles, AFullDiskIsFailure61AtTheItemItCut) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  // The link's name is in capitals because the open below looks for FULL.TXT.
  std::filesystem::create_symlink("/dev/full", scratch.path / "FULL.TXT");
  ASSERT_FALSE(open_output_file(files, "full.txt", 2, run_place::open_results_file));
  // Succeeds because three bytes fit in the buffer; the device refuses them when the close writes
  // them out.
  ASSERT_FALSE(write_text(files, 2, "row", run_place::write_amount_item));
  // Reported where the bytes the disk refused were written, as if nothing had waited.
  expect_failure(close_all_files(files, run_place::close_files_at_end), failure_number::disk_full,
                 location_number(run_place::write_amount_item));
  close_all_files_quietly(files);
  EXPECT_EQ(store.used, 0u);
}

TEST_F(NumberedFiles, TheResultsFileIsNeverThePrintOut) {
#ifdef _WIN32
  GTEST_SKIP() << "hard links are a POSIX system's here";
#endif
  scratch.write("PRINT.TXT", "the print-out\r\n");
  // Two names for one file, so comparing names could not reveal the clash.
  std::filesystem::create_hard_link(scratch.path / "PRINT.TXT", scratch.path / "TORNEVIX.TXT");
  ASSERT_FALSE(open_input_file(files, "PRINT.TXT", 1, run_place::open_print_out));
  expect_failure(open_output_file(files, "Tornevix.txt", 2, run_place::open_results_file),
                 failure_number::access_denied, location_number(run_place::open_results_file));
  close_all_files_quietly(files);
  // The refusal has to come before the output file is emptied, or the print-out would be lost
  // through its other name.
  EXPECT_EQ(scratch.read("PRINT.TXT"), "the print-out\r\n");
}

TEST_F(NumberedFiles, InputFoundWhenOnlyTheCaseOfItsNameDiffers) {
  scratch.write("print.txt", "first\r\n");
  EXPECT_FALSE(open_input_file(files, "PRINT.TXT", 1, run_place::open_print_out));
  EXPECT_NE(input_handle(files, 1), platform::no_file);
  close_all_files_quietly(files);
}

TEST_F(NumberedFiles, TwoCaseVariantsLeaveTheInputMissing) {
  scratch.write("print.txt", "a\r\n");
  scratch.write("Print.txt", "b\r\n");
  // Where case is ignored both writes hit one file, so the first name reads back "b" and there are
  // no two variants to test.
  if (scratch.read("print.txt") != "a\r\n")  // the second name wrote over the first
    GTEST_SKIP() << "this file system takes names that differ in letter case for the same file";
  // Neither name matches exactly and two match apart from case, so no choice is made between them.
  expect_failure(open_input_file(files, "PRINT.TXT", 1, run_place::open_print_out),
                 failure_number::file_not_found, location_number(run_place::open_print_out));
  EXPECT_EQ(store.used, 0u);
}

}  // namespace
}  // namespace tornevix
