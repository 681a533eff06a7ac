#include <gtest/gtest.h>

#include <utility>

#include "reading/record/os_failures.hpp"

namespace tornevix {
namespace {

using platform::os_error;

// A missing name is the only error whose number depends on the file's use.
TEST(OsFailures, MissingNameIsAMissingPrintOutOnlyWhenReading) {
  EXPECT_EQ(failure_number_for(os_error::not_found, file_use::reading), failure_number::file_not_found);
  EXPECT_EQ(failure_number_for(os_error::not_found, file_use::writing), failure_number::path_not_found);
  const std::pair<os_error, int> same_for_both[] = {
      {os_error::path_not_found, 76},      {os_error::drive_not_found, 53}, {os_error::access_denied, 75},
      {os_error::too_many_open_files, 67}, {os_error::out_of_memory, 7},    {os_error::disk_full, 61},
      {os_error::device_fault, 72},        {os_error::write_protected, 70}, {os_error::drive_not_ready, 71},
      {os_error::device_failure, 57},      {os_error::broken_pipe, 51},     {os_error::other, 51},
      {os_error::too_many_links, 51},      {os_error::name_too_long, 51},
  };
  for (const auto& [error, number] : same_for_both) {
    SCOPED_TRACE(static_cast<int>(error));
    EXPECT_EQ(number_of(failure_number_for(error, file_use::reading)), number);
    EXPECT_EQ(number_of(failure_number_for(error, file_use::writing)), number);
  }
}

}  // namespace
}  // namespace tornevix

namespace tornevix {
namespace {

// Every error the system can report has words of its own: only `other` is a failure without a
// name, so a loop of links or a name too long is never told as 'a system or device failure'.
TEST(OsFailures, EveryErrorButOtherHasWordsOfItsOwn) {
  const std::string_view unnamed = os_error_words(os_error::other);
  for (int e = 0; e <= static_cast<int>(os_error::other); ++e) {
    const auto error = static_cast<os_error>(e);
    if (error == os_error::other) continue;
    EXPECT_NE(os_error_words(error), unnamed) << e;
  }
  EXPECT_EQ(os_error_words(os_error::too_many_links), "too many levels of symbolic links");
  EXPECT_EQ(os_error_words(os_error::name_too_long), "the file name is too long");
}

}  // namespace
}  // namespace tornevix
