// What the system reported about a file, as the failure number the user sees and in a few words:
// the one table from the platform's errors to the failure numbers.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

// A missing name is a missing print-out when reading (53), but for a file that is created, only a
// missing folder of its path can be missing (76).
enum class file_use : std::uint8_t { reading, writing };

// The failure number for `error`, which is neither none nor interrupted.
failure_number failure_number_for(platform::os_error error, file_use use);

// What the system said, in a few words, for the file mode's messages ('cannot open: WORDS').
std::string_view os_error_words(platform::os_error error);

}  // namespace tornevix
