// Failures in plain words, for messages that are read by people rather than matched by scripts
// (the file mode's 'tornevix: FILE:LINE: WHAT (failure N)').
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reading/record/failure.hpp"

namespace tornevix {

// What failure `number` means, in a few lower-case words.
std::string_view failure_number_words(failure_number number);

// What was expected and not found when the reading of case `case_number` (from 1) stopped. The
// field the failure names, if any (failure.field), is not in the words: it is told after them.
std::string case_failure_words(const read_failure& failure, std::uint64_t case_number);

// A print-out's file that ended after `ended_at` bytes while it was read, though it held
// `size_at_open` when it was opened (failure 62, read_past_end: the print-out ends early).
std::string shrunk_file_words(std::uint64_t ended_at, std::uint64_t size_at_open);

}  // namespace tornevix
