#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "classic/numbered_files.hpp"
#include "classic/results_table_writer.hpp"
#include "classic/text_store.hpp"
#include "classic/text_store_keeper.hpp"
#include "support/scratch_directory.hpp"

namespace tornevix {
namespace {

struct ClassicResults : ::testing::Test {
  testing::scratch_directory scratch;
  testing::current_directory_change in{scratch.path};
  text_store store;
  run_files files{store};
  case_record record;

  void SetUp() override {
    record.ingredient_count = 2;
    record.ingredient_names[1] = "AP";
    record.ingredient_names[2] = "AL\tUMINUM";
    record.ingredient_amounts[1] = 68;
    record.ingredient_amounts[2] = -7.25f;
    record.density_lb_per_cu_in = 0.1f;
  }
};

TEST_F(ClassicResults, RowsAreTabSeparatedNumberTextsEndedByCrLf) {
  ASSERT_FALSE(open_output_file(files, "Tornevix.txt", 2, run_place::open_results_file));
  ASSERT_FALSE(write_heading_row(files, record));
  ASSERT_FALSE(write_case_row(files, record, decimal_mark::comma));
  ASSERT_FALSE(close_all_files(files, run_place::close_files_at_end));
  const std::string table = scratch.read("TORNEVIX.TXT");
  EXPECT_EQ(table.substr(0, table.find("DENSITY")), "AP\tAL UMINUM\t");  // a tab in a name is a blank
  const std::string row = table.substr(table.find("\r\n") + 2);
  EXPECT_EQ(row.substr(0, 31), " 68 \t-7,25 \t ,1000000014901161 ");
  EXPECT_EQ(row.substr(row.size() - 6), "\t 0 \r\n");
  EXPECT_EQ(store.used, 0u);
}

// The conversion comes before the write: a value without a text wins over a file not open.
TEST_F(ClassicResults, AValueWithoutATextIsFailure6BeforeAnyFaultOfTheFile) {
  record.ingredient_amounts[1] = std::numeric_limits<float>::quiet_NaN();
  const std::optional<run_failure> nan = write_case_row(files, record);
  ASSERT_TRUE(nan.has_value());
  EXPECT_EQ(nan->number, failure_number::overflow);
  EXPECT_EQ(nan->location, location_number(run_place::write_amount_item));
  record.ingredient_amounts[1] = 1;
  const std::optional<run_failure> not_open = write_case_row(files, record);
  ASSERT_TRUE(not_open.has_value());
  EXPECT_EQ(not_open->number, failure_number::file_not_open);
}

// Amid a row: the items before the value stay written, its tab included, and nothing of it.
TEST_F(ClassicResults, AValueWithoutATextAmidARowLeavesTheItemsBeforeIt) {
  ASSERT_FALSE(open_output_file(files, "Tornevix.txt", 2, run_place::open_results_file));
  record.chamber_values[1] = std::numeric_limits<float>::infinity();  // the fourth value
  const std::optional<run_failure> failure = write_case_row(files, record);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number, failure_number::overflow);
  EXPECT_EQ(failure->location, location_number(run_place::write_value_item));
  ASSERT_FALSE(close_all_files(files, run_place::close_files_at_end));
  EXPECT_EQ(scratch.read("TORNEVIX.TXT"), " 68 \t-7.25 \t .1000000014901161 \t 0 \t 0 \t");
}

// The items before it wait as any others: a disk that takes none of them names the first.
TEST_F(ClassicResults, TheItemsBeforeAValueWithoutATextAreNamedWhenTheDiskRefusesThem) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  std::filesystem::create_symlink("/dev/full", scratch.path / "TORNEVIX.TXT");
  ASSERT_FALSE(open_output_file(files, "Tornevix.txt", 2, run_place::open_results_file));
  record.chamber_values[1] = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(write_case_row(files, record).has_value());
  const std::optional<run_failure> refused = put_all_waiting_bytes(files);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->number, failure_number::disk_full);
  EXPECT_EQ(refused->location, location_number(run_place::write_amount_item));
  close_all_files_quietly(files);
}

// The heading row is one text: at most 32767 bytes, and it takes its room in the store.
TEST_F(ClassicResults, AHeadingRowPast32767BytesIsFailure15) {
  ASSERT_FALSE(open_output_file(files, "Tornevix.txt", 2, run_place::open_results_file));
  record.ingredient_names[1] = std::string(longest_text, 'n');  // and then its tab
  const std::optional<run_failure> failure = write_heading_row(files, record);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number, failure_number::text_too_long);
  EXPECT_EQ(failure->location, location_number(run_place::build_heading_row));
  close_all_files_quietly(files);
  EXPECT_EQ(store.used, 0u);
}

TEST_F(ClassicResults, AHeadingRowWithoutRoomIsFailure14) {
  ASSERT_FALSE(open_output_file(files, "Tornevix.txt", 2, run_place::open_results_file));
  store.used = store.capacity - 1000;  // the heading row of two short names needs about 2,000
  const std::optional<run_failure> failure = write_heading_row(files, record);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number, failure_number::text_store_full);
  EXPECT_EQ(failure->location, location_number(run_place::build_heading_row));
}

// A continued name: the piece, the blank, the name with the blank and the joined name are made
// one after another, and only then do the old ones give their room back.
TEST(ModernTextRoom, AContinuedNameNeedsRoomForEveryPieceAtOnce) {
  text_store store;
  text_store_keeper room(store);
  ASSERT_FALSE(room.keep_name(failure_place::store_modern_ingredient, 1, 100));
  EXPECT_EQ(store.used, 100u);
  ASSERT_FALSE(room.continue_name(failure_place::continue_ingredient_name, 1, 20));
  EXPECT_EQ(store.used, 121u);
  // 121 kept; the joining of 30 more needs 30 + 1 + 122 + 152 at once.
  store.capacity = 121 + 304;
  const std::optional<read_failure> full = room.continue_name(failure_place::continue_ingredient_name, 1, 30);
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->number, failure_number::text_store_full);
  EXPECT_EQ(store.used, 121u);  // the pieces made gave their room back
  store.capacity = 121 + 305;
  EXPECT_FALSE(room.continue_name(failure_place::continue_ingredient_name, 1, 30));
  room.release();
  EXPECT_EQ(store.used, 0u);
}

TEST(ModernTextRoom, ANamePast32767BytesIsFailure15) {
  text_store store;
  store.capacity = 200000;  // room enough: the length is what fails
  text_store_keeper room(store);
  ASSERT_FALSE(room.keep_name(failure_place::store_modern_ingredient, 3, 32000));
  ASSERT_FALSE(room.continue_name(failure_place::continue_ingredient_name, 3, 766));  // 32767 bytes
  const std::optional<read_failure> too_long = room.continue_name(failure_place::continue_ingredient_name, 3, 0);
  ASSERT_TRUE(too_long.has_value());
  EXPECT_EQ(too_long->number, failure_number::text_too_long);
  EXPECT_EQ(too_long->place, failure_place::continue_ingredient_name);
}

TEST(ModernTextRoom, AnAssignmentTakesTheNewRoomBeforeTheOldGivesItsBack) {
  text_store store;
  store.capacity = 300;
  text_store_keeper room(store);
  ASSERT_FALSE(room.keep_line(failure_place::search_case_heading, 200));
  const std::optional<read_failure> full = room.keep_line(failure_place::read_modern_ingredient_line, 150);
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->place, failure_place::read_modern_ingredient_line);
  EXPECT_EQ(store.used, 200u);  // the old line is kept
  EXPECT_FALSE(room.keep_line(failure_place::read_modern_ingredient_line, 100));
  EXPECT_EQ(store.used, 100u);
}

}  // namespace
}  // namespace tornevix
