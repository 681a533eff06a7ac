// What the system reported about a file, as the failure number the user sees: the one table from
// the platform's errors to the numbers of failure_reports.hpp.
#pragma once

#include <cstdint>
#include <string_view>

#include "classic/failure_report.hpp"
#include "platform/platform.hpp"

namespace tornevix {

// A missing name is a missing print-out when reading (53), but for the results file, which is
// created, only a missing folder of its path can be missing (76).
enum class file_use : std::uint8_t { reading, writing };

// The failure number for `error`, which is neither none nor interrupted.
int failure_number_for(platform::os_error error, file_use use);

// What the system said, in a few words, for the file mode's messages ('cannot open: WORDS').
std::string_view os_error_words(platform::os_error error);

// Stops the run for `error` at `where`: a break or termination signal that cut a blocking call
// short ends the run as interrupted, anything else with its failure number.
[[noreturn]] void stop_for_os_error(platform::os_error error, file_use use, failure_place where);

}  // namespace tornevix
