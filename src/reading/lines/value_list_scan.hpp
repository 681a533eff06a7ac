// The value list scan, with which a line of blank-separated numbers is taken apart: a fixed number
// of values, strictly in order of appearance (column positions, units and signs are not looked at,
// and a value written with an embedded blank splits into two).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "numbers/decoding.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

// What a scan gave: the rest of the line from the last value read on, or why it stopped.
struct value_list {
  std::string_view rest;
  std::optional<read_failure> failure;
};

// The first values.size() values of `line` (at least 2). A line with fewer values and no blank
// after its last value is failure 5 (the values it holds counted, `which` naming the line); blanks
// after the last value make each missing value 0. A value beyond single precision is failure 6.
// `long_ones`: how a value of 19 digits or more is read (numbers/decoding.hpp).
value_list scan_value_list(std::string_view line, std::span<float> values,
                           accepted_decimal_marks marks = accepted_decimal_marks::point,
                           failure_detail which = failure_detail::none,
                           long_mantissas long_ones = long_mantissas::read_as_zero);

}  // namespace tornevix
