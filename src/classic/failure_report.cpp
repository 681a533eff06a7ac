#include "classic/failure_report.hpp"

#include <algorithm>
#include <array>

namespace tornevix {

namespace {

constexpr std::array all_places{
#define TORNEVIX_PLACE_VALUE(name, number) failure_place::name,
    TORNEVIX_FAILURE_PLACES(TORNEVIX_PLACE_VALUE)
#undef TORNEVIX_PLACE_VALUE
};

constexpr bool locations_are_distinct_and_non_negative() {
  for (std::size_t i = 0; i < all_places.size(); ++i) {
    if (location_number(all_places[i]) < 0) return false;
    for (std::size_t j = i + 1; j < all_places.size(); ++j)
      if (all_places[i] == all_places[j]) return false;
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

[[noreturn]] void fail_run(int number, failure_place where) { throw run_failure{number, location_number(where)}; }

[[noreturn]] void fail_run_at_next_case(int number, failure_place where) {
  throw run_failure{number, location_number(where), failure_detail::next_case_began};
}

[[noreturn]] void fail_run_counting(int number, failure_place where, failure_detail detail, int count) {
  throw run_failure{number, location_number(where), detail, count};
}

[[noreturn]] void fail_run_on_field(int number, failure_place where, std::string_view field, int count) {
  run_failure failure{number, location_number(where), failure_detail::none, count};
  std::size_t start = 0;
  while (start < field.size() && (field[start] == ' ' || field[start] == '\t' || field[start] == '\n')) ++start;
  field.remove_prefix(start);
  // The field ends at the first blank or control byte (a tab, a line end that the line rules let
  // into the line): what is named is one piece of text on one line.
  const auto end = std::find_if(field.begin(), field.end(),
                                [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
  field = field.substr(0, std::min(static_cast<std::size_t>(end - field.begin()), failure.field.chars.size()));
  std::copy(field.begin(), field.end(), failure.field.chars.begin());
  failure.field.length = static_cast<std::uint8_t>(field.size());
  throw failure;
}

std::string failure_report_text(int number, int location) {
  std::string report = "Error";
  append_framed_number(report, number);
  report += " at pgm-ctr:";
  append_framed_number(report, location);
  return report;
}

}  // namespace tornevix
