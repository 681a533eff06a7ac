// The grammar of a decimal number text, written once: [sign] digits [mark digits] [letter [sign]
// digits], each part taken by a step of its own that moves past what it takes. The decoding
// (numbers/decoding.cpp) reads a field's value by these steps; the readers of a print-out's lines
// ask number_text_at how long the number at a place is, and what its parts are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tornevix {

constexpr bool is_digit(char c) { return static_cast<unsigned>(c - '0') < 10u; }

// Under `point_or_comma` (the modern print-outs written under comma locales) a comma is taken
// exactly as the decimal point is.
enum class accepted_decimal_marks : std::uint8_t { point, point_or_comma };

// The letters that open an exponent part: E and D in either case (the fields the decoding reads),
// or E alone in either case (the words of the modern print-out's further lines, and the texts
// written for a user).
enum class exponent_letters : std::uint8_t { e_or_d, e_only };

// The most mantissa digits (leading zeros counting) read as an exact 64-bit number: a mantissa of
// more is read otherwise, or not at all (numbers/decoding.hpp).
inline constexpr std::size_t most_exact_mantissa_digits = 18;
// Beyond this decimal exponent a field gives +0 (the decoding's reach); a nonzero mantissa of at
// most 18 digits there lies beyond the single range whatever its digits.
inline constexpr int largest_decoded_exponent = 306;
// Beyond this many an exponent's digits spoil the number; its value is held there.
inline constexpr int largest_exponent_digits_value = 324;

namespace number_grammar {

// An optional '+' or '-': whether it was '-'.
constexpr bool take_sign(const char*& at, const char* const end) {
  if (at == end || (*at != '+' && *at != '-')) return false;
  return *at++ == '-';
}

// Digits, each added to `value` (which wraps past 19 of them); how many.
constexpr std::size_t take_digits(const char*& at, const char* const end, std::uint64_t& value) {
  const char* const first = at;
  while (at != end && is_digit(*at)) value = value * 10 + static_cast<std::uint64_t>(*at++ - '0');
  return static_cast<std::size_t>(at - first);
}

constexpr bool is_decimal_mark(char c, accepted_decimal_marks marks) {
  return c == '.' || (c == ',' && marks == accepted_decimal_marks::point_or_comma);
}

// The mantissa: digits, then one decimal mark and the digits after it. Every digit goes into
// `value`, those after the mark counted as fraction digits; `first` and `fraction_first` are where
// the digits before and after the mark begin.
struct mantissa_digits {
  std::uint64_t value = 0;
  std::size_t count = 0;
  std::size_t fraction_count = 0;
  const char* first = nullptr;
  const char* fraction_first = nullptr;
};

constexpr mantissa_digits take_mantissa(const char*& at, const char* const end, accepted_decimal_marks marks) {
  mantissa_digits mantissa;
  mantissa.first = at;
  mantissa.count = take_digits(at, end, mantissa.value);
  mantissa.fraction_first = at;
  if (at != end && is_decimal_mark(*at, marks)) {
    mantissa.fraction_first = ++at;
    mantissa.fraction_count = take_digits(at, end, mantissa.value);
    mantissa.count += mantissa.fraction_count;
  }
  return mantissa;
}

constexpr bool is_exponent_letter(char c, exponent_letters letters) {
  return c == 'E' || c == 'e' || (letters == exponent_letters::e_or_d && (c == 'D' || c == 'd'));
}

// The exponent part after its letter: an optional sign and at least one digit, all taken. Its
// value is held at the first past largest_exponent_digits_value, so that a long one cannot wrap;
// `digits` is 0 (nothing taken) when no digit follows the sign.
struct exponent_part {
  int value = 0;
  std::size_t digits = 0;
};

constexpr exponent_part take_exponent(const char*& at, const char* const end) {
  const char* const start = at;
  const bool negative = take_sign(at, end);
  exponent_part part;
  for (; at != end && is_digit(*at); ++at, ++part.digits)
    if (part.value <= largest_exponent_digits_value) part.value = part.value * 10 + (*at - '0');
  if (part.digits == 0) {
    at = start;
    return {};
  }
  if (negative) part.value = -part.value;
  return part;
}

}  // namespace number_grammar

// The number text that begins at the first character of `text`, by the grammar above: how many
// characters it takes (0 when none begins there: no mantissa digit), the digits of its mantissa
// (leading zeros counting), whether one of those is not 0, and its exponent part's value (0
// without one; a letter without digits after it is not taken).
struct number_text {
  std::size_t length = 0;
  std::size_t mantissa_digits = 0;
  bool nonzero = false;
  bool has_exponent = false;
  int exponent = 0;
};

constexpr number_text number_text_at(std::string_view text, accepted_decimal_marks marks,
                                     exponent_letters letters) {
  using namespace number_grammar;
  const char* at = text.data();
  const char* const end = at + text.size();
  take_sign(at, end);
  const mantissa_digits mantissa = take_mantissa(at, end, marks);
  if (mantissa.count == 0) return {};
  number_text number;
  number.mantissa_digits = mantissa.count;
  for (const char* digit = mantissa.first; digit != at && !number.nonzero; ++digit)
    number.nonzero = is_digit(*digit) && *digit != '0';
  if (at != end && is_exponent_letter(*at, letters)) {
    const char* exponent_at = at + 1;
    const exponent_part exponent = take_exponent(exponent_at, end);
    if (exponent.digits != 0) {
      at = exponent_at;
      number.has_exponent = true;
      number.exponent = exponent.value;
    }
  }
  number.length = static_cast<std::size_t>(at - text.data());
  return number;
}

}  // namespace tornevix
