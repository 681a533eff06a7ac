/*
 * Builds the report line from a failure number and a location, and stops the build when a location
 * number is negative or used twice. The reading's and the run's places expand into one array, so a
 * place added to either list is compared with both.
 */
#include "classic/failure_report.hpp"

#include <array>

namespace tornevix {

namespace {

constexpr std::array all_locations{
#define TORNEVIX_LOCATION_VALUE(name, number) number,
    TORNEVIX_READING_PLACES(TORNEVIX_LOCATION_VALUE) TORNEVIX_RUN_PLACES(TORNEVIX_LOCATION_VALUE)
#undef TORNEVIX_LOCATION_VALUE
};

constexpr bool locations_are_distinct_and_non_negative() {
  for (std::size_t i = 0; i < all_locations.size(); ++i) {
    if (all_locations[i] < 0) return false;
    for (std::size_t j = i + 1; j < all_locations.size(); ++j)
      if (all_locations[i] == all_locations[j]) return false;
  }
  return true;
}
static_assert(locations_are_distinct_and_non_negative(), "two failure places share a location number");

// One blank, the decimal digits without leading zeros, one blank.
void append_framed_number(std::string& out, int value) {
  out += ' ';
  out += std::to_string(value);
  out += ' ';
}

}  // namespace

std::string failure_report_text(failure_number number, int location) {
  // Each framed number brings its own blanks: 5 and 110 give 'Error 5  at pgm-ctr: 110 '.
  std::string report = "Error";
  append_framed_number(report, number_of(number));
  report += " at pgm-ctr:";
  append_framed_number(report, location);
  return report;
}

}  // namespace tornevix
