// The report's charts written element by element: start tags with their attributes, text, end
// tags. Text and attribute values are escaped as HTML text (a name holding < or & shows as
// text), and every number is turned into text through std::to_chars, whose answer is checked:
// a number that has no text in SVG (infinity, NaN, or a coordinate too long for its buffer,
// which no chart of the page reaches) writes nothing and is kept as the writer's failure, so that
// the page can leave the chart out instead of showing a broken one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/values.hpp"

namespace tornevix {

enum class svg_failure : std::uint8_t {
  none,
  number_not_finite,  // infinity or NaN: SVG has no text for them
  number_too_long,    // std::to_chars found no room (a coordinate far beyond any drawing)
};

// A number as SVG text, or the failure that it has none.
struct svg_number_text {
  std::array<char, 32> chars{};
  std::size_t size = 0;
  svg_failure failure = svg_failure::none;
  std::string_view view() const { return {chars.data(), size}; }
};

// A position in viewBox units: at most 2 decimals, which is a hundredth of a pixel at any size a
// page shows a chart; trailing zeros and a trailing point left out, and -0 written 0.
svg_number_text coordinate_text(double value);
// The shortest text that reads back to the same double (the axes' ends, for scripts and tests).
svg_number_text shortest_text(double value);

// One (x, y) of a polyline's points.
struct svg_point {
  double x = 0;
  double y = 0;
};

// Writes into `out`. Tag names are the chart code's own literals (the writer keeps them until
// their end tag). The elements must be closed in the order they were opened; a misuse is a fault
// of the chart code (checked where preconditions are).
class svg_writer {
 public:
  explicit svg_writer(std::string& out) : out_(out) {}

  // "<tag"; attributes follow until close_start ("...>", content follows) or close_empty ("/>").
  svg_writer& open(std::string_view tag);
  svg_writer& close_start();
  svg_writer& close_empty();
  // The end tag of the innermost element that is open.
  svg_writer& end();

  // name="value", the value escaped as text.
  svg_writer& attribute(std::string_view name, std::string_view value);
  svg_writer& attribute_int(std::string_view name, long long value);
  svg_writer& attribute_coordinate(std::string_view name, double value);
  svg_writer& attribute_shortest(std::string_view name, double value);
  // A value of the table, as the table writes it by default (shortest, with a point).
  svg_writer& attribute_value(std::string_view name, float value);
  // "x,y x,y ...", each a coordinate.
  svg_writer& attribute_points(std::string_view name, const std::vector<svg_point>& points);

  // Content: escaped text, a whole number, a value of the table as `style` writes it.
  svg_writer& text(std::string_view value);
  svg_writer& text_int(long long value);
  svg_writer& text_value(float value, const number_style& style);

  // The first number that had no text, or none.
  svg_failure failure() const { return failure_; }

 private:
  void note(svg_failure failure);  // keeps the first
  void append_number(const svg_number_text& number);
  void attribute_start(std::string_view name);

  std::string& out_;
  std::vector<std::string_view> open_tags_;
  bool in_start_tag_ = false;
  svg_failure failure_ = svg_failure::none;
};

}  // namespace tornevix
