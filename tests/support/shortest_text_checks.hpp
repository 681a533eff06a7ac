// The properties of the file mode's shortest number text that hold for every finite single, checked
// from the text alone: it reads back (std::from_chars) to the same single; it is a plain decimal
// exactly when its first digit lies at 1e-5 up to, not including, 1e15, and in the exponent form
// otherwise; and no text of fewer significant digits reads back to that single. The unit tests
// check a sample, tests/crosscheck/shortest_text_exhaustive every single.
#pragma once

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "numbers/shortest_number_text.hpp"

namespace tornevix::shortest_text_checks {

// The single a text reads back as, or nothing when it reads as no finite single.
inline std::optional<float> read_back(std::string_view text) {
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// What a text says: its sign, its significant digits (no leading or trailing zero), the power of
// ten of its first digit, and whether it is plain or in the exponent form "d.ddde-06".
struct decimal_parts {
  bool negative = false;
  std::string digits;
  int power = 0;
  bool plain = true;
};

// The parts of a text of either form, or nothing when it is in neither: a plain text is digits
// with at most one point, no leading zero before the point but a lone one; an exponent form has
// one digit other than 0 before its point, and a sign and two or more digits after its 'e'.
inline std::optional<decimal_parts> parts_of(std::string_view text) {
  decimal_parts parts;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    parts.negative = true;
    ++at;
  }
  const std::size_t mantissa_end = std::min(text.find('e'), text.size());
  const std::string_view mantissa = text.substr(at, mantissa_end - at);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction = point < mantissa.size() ? mantissa.substr(point + 1) : std::string_view{};
  const auto all_digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || !all_digits(whole) || !all_digits(fraction)) return std::nullopt;
  if (point < mantissa.size() && fraction.empty()) return std::nullopt;  // "5." is no text of ours
  if (whole.size() > 1 && whole[0] == '0') return std::nullopt;
  if (!fraction.empty() && fraction.back() == '0') return std::nullopt;  // trailing zeros after the point
  int first_digit_power = static_cast<int>(whole.size()) - 1;
  bool leading = true;
  for (const char c : std::string(whole) + std::string(fraction)) {
    if (leading && c == '0') {
      --first_digit_power;
      continue;
    }
    leading = false;
    parts.digits += c;
  }
  while (parts.digits.size() > 1 && parts.digits.back() == '0') parts.digits.pop_back();
  if (parts.digits.empty()) parts.digits += '0';  // zero
  parts.power = parts.digits == "0" ? 0 : first_digit_power;
  if (mantissa_end == text.size()) return parts;

  parts.plain = false;
  if (whole.size() != 1 || whole[0] == '0') return std::nullopt;
  const std::string_view exponent = text.substr(mantissa_end + 1);
  if (exponent.size() < 3 || (exponent[0] != '+' && exponent[0] != '-') || !all_digits(exponent.substr(1)))
    return std::nullopt;
  int written = 0;
  std::from_chars(exponent.data() + 1, exponent.data() + exponent.size(), written);
  parts.power += exponent[0] == '-' ? -written : written;
  return parts;
}

// `digits` plus one in its last place (9.99 gives 10.00, one digit more, which is 1 followed by
// zeros).
inline std::string next_up(std::string digits) {
  std::size_t at = digits.size();
  while (at > 0) {
    --at;
    if (digits[at] != '9') {
      ++digits[at];
      return digits;
    }
    digits[at] = '0';
  }
  return "1" + digits;
}

// The text reads back to the value; it is plain exactly when its first digit's power lies in the
// plain range, and no text of fewer significant digits reads back. For that last part, two
// candidates are enough: ours cut to one digit less, and that plus one in its last place. A
// shorter text S that reads back lies in the value's rounding interval, as ours does; the interval
// then holds every number between them. If S is below ours and of a lower power, it holds the
// power of ten between them, and so the cut, which lies between that power and ours; if S is
// below ours in our decade, S is on the grid of the cut, at or below it; if S is above ours, it
// is on that grid too, at or above the cut plus one.
// What is wrong with the text of `value`, or nothing when it is right.
inline std::optional<std::string> shortest_text_fault(float value) {
  const shortest_number_chars chars = shortest_number_text(value);
  const std::string text(chars.view());
  const auto bits_of = [](float x) { return std::bit_cast<std::uint32_t>(x); };
  const std::optional<float> back = read_back(text);
  if (!back.has_value() || bits_of(*back) != bits_of(value)) return text + " reads back as another single";
  if (text.size() > 16) return text + " is longer than 16 characters";
  const std::optional<decimal_parts> parts = parts_of(text);
  if (!parts.has_value()) return text + " is in neither form";
  if (value == 0) {
    if (text != (std::signbit(value) ? "-0" : "0")) return text + " is not the text of a zero";
    return std::nullopt;
  }
  const bool in_plain_range =
      parts->power >= lowest_plain_decimal_power && parts->power <= highest_plain_decimal_power;
  if (parts->plain != in_plain_range) return text + (in_plain_range ? " is not plain" : " is plain");
  if (parts->digits.size() < 2) return std::nullopt;
  const std::string cut = parts->digits.substr(0, parts->digits.size() - 1);
  const int cut_exponent = parts->power - static_cast<int>(cut.size()) + 1;
  for (const std::string& fewer : {cut, next_up(cut)}) {
    const std::string candidate = (parts->negative ? "-" : "") + fewer + "e" + std::to_string(cut_exponent);
    const std::optional<float> candidate_back = read_back(candidate);
    if (candidate_back.has_value() && bits_of(*candidate_back) == bits_of(value))
      return candidate + " reads back as the same single as " + text + " with fewer digits";
  }
  return std::nullopt;
}

}  // namespace tornevix::shortest_text_checks
