// Every failure number in plain words, for messages that are read by people rather than matched
// by scripts (the file mode's 'tornevix: FILE:LINE: WHAT (failure N)').
#pragma once

#include <array>
#include <string_view>

#include "classic/failure_report.hpp"

namespace tornevix {

// Every failure number the tool can report.
inline constexpr std::array all_failure_numbers{
    failure_number::bad_argument,       failure_number::overflow,           failure_number::out_of_memory,
    failure_number::index_out_of_range, failure_number::division_by_zero,   failure_number::text_store_full,
    failure_number::text_too_long,      failure_number::other_file_failure, failure_number::file_not_found,
    failure_number::file_not_open,      failure_number::file_already_open,  failure_number::device_failure,
    failure_number::disk_full,          failure_number::read_past_end,      failure_number::empty_file_name,
    failure_number::too_many_files,     failure_number::write_protected,    failure_number::drive_not_ready,
    failure_number::medium_fault,       failure_number::access_denied,      failure_number::path_not_found,
};

// What failure `number` means, in a few lower-case words; empty for a number the tool never
// reports.
std::string_view failure_number_words(int number);

}  // namespace tornevix
