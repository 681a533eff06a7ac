/*
 * Maps a failure number to a short phrase through one switch. The phrases are string literals, so
 * the returned views stay valid for the whole run and the caller owns nothing.
 */
#include "reading/failure_words.hpp"

namespace tornevix {

std::string_view failure_number_words(int number) {
  // The switch runs over a plain int, so the compiler cannot be relied on to point out a missing
  // case: a number added to all_failure_numbers needs its own phrase here as well.
  switch (number) {
    case failure_number::bad_argument: return "a value line holds too few values";
    case failure_number::overflow: return "a value beyond single precision";
    case failure_number::out_of_memory: return "not enough memory";
    // Worded for the ingredient tables, whose indices end at 10, rather than as a general index
    // failure.
    case failure_number::index_out_of_range: return "more than 10 ingredient lines in one case";
    case failure_number::division_by_zero: return "a division by zero";
    case failure_number::text_store_full: return "the tool's text store is full";
    case failure_number::text_too_long: return "a text longer than 32767 characters";
    case failure_number::other_file_failure: return "a system or device failure";
    case failure_number::file_not_found: return "no such file or directory";
    case failure_number::file_not_open: return "a file used that is not open";
    case failure_number::file_already_open: return "a file opened twice";
    case failure_number::device_failure: return "the device is not recognised or failed";
    case failure_number::disk_full: return "the disk is full or the file size limit is reached";
    case failure_number::read_past_end: return "the print-out ends inside a case";
    case failure_number::empty_file_name: return "an empty file name";
    case failure_number::too_many_files: return "too many files open";
    case failure_number::write_protected: return "the disk is write-protected";
    case failure_number::drive_not_ready: return "the drive is not ready";
    case failure_number::medium_fault: return "a read or write fault of the device";
    case failure_number::access_denied: return "permission denied";
    case failure_number::path_not_found: return "a folder of the path does not exist";
    // An unknown number gives an empty view, which a caller can test with empty() before building
    // a message.
    default: return {};
  }
}

}  // namespace tornevix
