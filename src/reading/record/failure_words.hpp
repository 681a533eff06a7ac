// Failures in plain words, for messages that are read by people rather than matched by scripts
// (the file mode's 'tornevix: FILE:LINE: WHAT (failure N)').
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

// A print-out that could not be read whole: what the user is told on standard error as
// 'tornevix: SOURCE:LINE: WORDS (failure NUMBER)', LINE left out when it is 0, or as
// 'tornevix: SOURCE:LINE: WORDS: FIELD (failure NUMBER)' when the words name a field of the
// print-out. The field is the print-out's own bytes, kept apart from the words so that each place
// that shows it can show it safely (quoted as names are on standard error, escaped in HTML).
struct source_failure {
  std::uint32_t source = 0;
  failure_number number = failure_number::read_past_end;
  std::uint64_t line = 0;
  std::string words;
  std::string field;  // empty when the words name none
};

// What failure `number` means, in a few lower-case words.
std::string_view failure_number_words(failure_number number);

// What was expected and not found when the reading of case `case_number` (from 1) stopped. The
// field the failure names, if any (failure.field), is not in the words: it is told after them.
std::string case_failure_words(const read_failure& failure, std::uint64_t case_number);

// The failure of source `source` that could not be opened (a print-out, or a folder of the walk):
// `error` in words, with its failure number.
source_failure cannot_open(std::uint32_t source, platform::os_error error);
// The failure of a print-out whose reading ran out of memory.
source_failure out_of_memory_in(std::uint32_t source);

// A print-out's file that ended after `ended_at` bytes while it was read, though it held
// `size_at_open` when it was opened (failure 62, read_past_end: the print-out ends early).
std::string shrunk_file_words(std::uint64_t ended_at, std::uint64_t size_at_open);

}  // namespace tornevix
