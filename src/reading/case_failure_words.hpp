// What a failure met while reading a case means, in words: the file mode's report
// 'tornevix: FILE:LINE: WHAT (failure N)' says what was expected and not found.
#pragma once

#include <cstdint>
#include <string>

#include "classic/failure_report.hpp"

namespace tornevix {

struct case_failure_context {
  std::uint64_t case_number;  // the case being read, from 1
  std::uint64_t cut_line;     // a line of this case longer than 255 bytes, read as several; 0 if none
};

std::string case_failure_words(const run_failure& failure, const case_failure_context& context);

}  // namespace tornevix
