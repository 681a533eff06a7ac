/*
 * Appends SVG markup to the caller's string while tracking which elements are open and whether a
 * start tag is still unfinished. Attributes are accepted only between open and close_start or
 * close_empty, and text and end tags only outside a start tag; the assertions hold callers to that
 * order. Numbers are first turned into text in a small buffer, and one that fails adds no
 * characters but is noted in failure_. Writing goes on after a failure, so the caller has to ask
 * failure() once the chart is done.
 */
#include "report/svg_writer.hpp"

#include <charconv>
#include <cmath>

#include "platform/precondition.hpp"
#include "report/html_text.hpp"

namespace tornevix {
namespace {

// The answer of std::to_chars as the text or its failure.
void take_result(svg_number_text& number, const std::to_chars_result& result) {
  // On failure the size stays 0, so view() is empty and the unspecified characters in the buffer
  // are not shown.
  if (result.ec != std::errc{}) {
    number.failure = svg_failure::number_too_long;
    return;
  }
  number.size = static_cast<std::size_t>(result.ptr - number.chars.data());
}

}  // namespace

svg_number_text coordinate_text(double value) {
  svg_number_text number;
  if (!std::isfinite(value)) {
    number.failure = svg_failure::number_not_finite;
    return number;
  }
  char* const start = number.chars.data();
  // Two decimals take three characters of the 32, so 1e30, with 31 digits before the point, is
  // number_too_long.
  take_result(number, std::to_chars(start, start + number.chars.size(), value, std::chars_format::fixed, 2));
  // Returning here matters: the trimming below reads chars[size - 1], which needs a size above 0.
  // The point stops the loop, so zeros before it survive: "100.00" becomes "100." and then "100",
  // and "12.50" becomes "12.5".
  if (number.failure != svg_failure::none) return number;
  while (number.chars[number.size - 1] == '0') --number.size;
  if (number.chars[number.size - 1] == '.') --number.size;
  // A small negative value rounds to this: -0.001 is written "-0.00" and trimmed to "-0".
  if (number.view() == "-0") {
    number.chars[0] = '0';
    number.size = 1;
  }
  return number;
}

svg_number_text shortest_text(double value) {
  svg_number_text number;
  if (!std::isfinite(value)) {
    number.failure = svg_failure::number_not_finite;
    return number;
  }
  char* const start = number.chars.data();
  // Without a format or precision, std::to_chars gives the shortest text that reads back exactly,
  // in scientific form where that is shorter.
  take_result(number, std::to_chars(start, start + number.chars.size(), value));
  return number;
}

svg_writer& svg_writer::open(std::string_view tag) {
  TORNEVIX_ASSERT(!in_start_tag_);
  out_ += '<';
  out_ += tag;
  open_tags_.push_back(tag);
  in_start_tag_ = true;
  return *this;
}

svg_writer& svg_writer::close_start() {
  TORNEVIX_ASSERT(in_start_tag_);
  out_ += '>';
  in_start_tag_ = false;
  return *this;
}

// Takes the element off the open ones itself, so no end() may follow for it.
svg_writer& svg_writer::close_empty() {
  TORNEVIX_ASSERT(in_start_tag_ && !open_tags_.empty());
  out_ += "/>";
  open_tags_.pop_back();
  in_start_tag_ = false;
  return *this;
}

svg_writer& svg_writer::end() {
  TORNEVIX_ASSERT(!in_start_tag_ && !open_tags_.empty());
  out_ += "</";
  out_ += open_tags_.back();
  out_ += '>';
  open_tags_.pop_back();
  return *this;
}

// Leaves the value's quote open; each caller appends the value and then the closing quote.
void svg_writer::attribute_start(std::string_view name) {
  TORNEVIX_ASSERT(in_start_tag_);
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
}

void svg_writer::note(svg_failure failure) {
  if (failure_ == svg_failure::none) failure_ = failure;
}

// A failed number leaves the attribute in place with its quotes, so the markup around it stays
// well formed.
void svg_writer::append_number(const svg_number_text& number) {
  if (number.failure != svg_failure::none) {
    note(number.failure);
    return;
  }
  out_.append(number.view());
}

svg_writer& svg_writer::attribute(std::string_view name, std::string_view value) {
  attribute_start(name);
  append_html_text(out_, value);
  out_ += '"';
  return *this;
}

svg_writer& svg_writer::attribute_int(std::string_view name, long long value) {
  attribute_start(name);
  out_ += std::to_string(value);
  out_ += '"';
  return *this;
}

svg_writer& svg_writer::attribute_coordinate(std::string_view name, double value) {
  attribute_start(name);
  append_number(coordinate_text(value));
  out_ += '"';
  return *this;
}

svg_writer& svg_writer::attribute_shortest(std::string_view name, double value) {
  attribute_start(name);
  append_number(shortest_text(value));
  out_ += '"';
  return *this;
}

svg_writer& svg_writer::attribute_value(std::string_view name, float value) {
  attribute_start(name);
  // Works inside a start tag because text_value, unlike text and text_int, does not assert that
  // the tag is finished.
  text_value(value, number_style{});
  out_ += '"';
  return *this;
}

// Points (0, 1.5) and (10, 2) give "0,1.5 10,2"; no points give an empty value.
svg_writer& svg_writer::attribute_points(std::string_view name, const std::vector<svg_point>& points) {
  attribute_start(name);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out_ += ' ';
    append_number(coordinate_text(points[i].x));
    out_ += ',';
    append_number(coordinate_text(points[i].y));
  }
  out_ += '"';
  return *this;
}

svg_writer& svg_writer::text(std::string_view value) {
  TORNEVIX_ASSERT(!in_start_tag_);
  append_html_text(out_, value);
  return *this;
}

svg_writer& svg_writer::text_int(long long value) {
  TORNEVIX_ASSERT(!in_start_tag_);
  out_ += std::to_string(value);
  return *this;
}

svg_writer& svg_writer::text_value(float value, const number_style& style) {
  // Tested first so that infinity and NaN are told apart from a number that report_number_text has
  // no text for, which is noted as number_too_long.
  if (!std::isfinite(value)) {
    note(svg_failure::number_not_finite);
    return *this;
  }
  const std::optional<report_number_chars> number = report_number_text(value, style);
  if (!number) {
    note(svg_failure::number_too_long);
    return *this;
  }
  append_html_text(out_, number->view());
  return *this;
}

}  // namespace tornevix
