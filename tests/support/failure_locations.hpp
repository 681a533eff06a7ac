// Whether a location a failure report shows is one of the tool's places: for checks of reports
// that come from any input (the fuzz target's).
#pragma once

#include <array>

#include "classic/failure_report.hpp"
#include "reading/record/failure.hpp"

namespace tornevix::testing {

// The location numbers of every place, of the reading and of the run.
inline constexpr std::array failure_locations{
#define TORNEVIX_LOCATION_VALUE(name, number) number,
    TORNEVIX_READING_PLACES(TORNEVIX_LOCATION_VALUE) TORNEVIX_RUN_PLACES(TORNEVIX_LOCATION_VALUE)
#undef TORNEVIX_LOCATION_VALUE
};

// Whether `location` is one of the tool's places.
constexpr bool is_failure_location(int location) {
  for (const int known : failure_locations)
    if (known == location) return true;
  return false;
}

}  // namespace tornevix::testing
