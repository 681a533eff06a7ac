#include "reading/lines/line_words.hpp"

#include <cstddef>

#include "numbers/decoding.hpp"

namespace tornevix {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter_or_digit(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Beyond this many mantissa digits the decoding takes no number; beyond this exponent a nonzero
// mantissa (18 digits at most) lies beyond the single range whatever its digits.
constexpr std::size_t most_mantissa_digits = 18;
constexpr int largest_kept_exponent = 306;

// What the number form check found: whether the word is one, whether its mantissa has a digit
// other than 0, and its exponent (saturated, so that a long exponent cannot wrap).
struct number_shape {
  bool is_number = false;
  bool nonzero = false;
  int exponent = 0;
};

void pass_sign(std::string_view word, std::size_t& at) {
  if (at < word.size() && (word[at] == '+' || word[at] == '-')) ++at;
}

// The mantissa: digits with one decimal mark at most among or before them. Its count of digits.
std::size_t take_mantissa(std::string_view word, std::size_t& at, number_shape& shape) {
  std::size_t digits = 0;
  bool mark_seen = false;
  for (; at < word.size(); ++at) {
    const char c = word[at];
    if ((c == '.' || c == ',') && !mark_seen) {
      mark_seen = true;
      continue;
    }
    if (!is_digit(c)) break;
    ++digits;
    shape.nonzero = shape.nonzero || c != '0';
  }
  return digits;
}

// The exponent after its letter: an optional sign and at least one digit, up to the word's end.
bool take_exponent(std::string_view word, std::size_t at, number_shape& shape) {
  const bool negative = at < word.size() && word[at] == '-';
  pass_sign(word, at);
  if (at == word.size()) return false;
  for (; at < word.size(); ++at) {
    if (!is_digit(word[at])) return false;
    if (shape.exponent <= largest_kept_exponent) shape.exponent = shape.exponent * 10 + (word[at] - '0');
  }
  if (negative) shape.exponent = -shape.exponent;
  return true;
}

number_shape shape_of(std::string_view word) {
  number_shape shape;
  std::size_t at = 0;
  pass_sign(word, at);
  const std::size_t digits = take_mantissa(word, at, shape);
  if (digits == 0 || digits > most_mantissa_digits) return shape;
  if (at < word.size()) {
    if (word[at] != 'e' && word[at] != 'E') return shape;
    if (!take_exponent(word, at + 1, shape)) return shape;
  }
  shape.is_number = true;
  return shape;
}

}  // namespace

std::string_view without_carriage_return(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view without_outer_blanks(std::string_view line) {
  line = without_carriage_return(line);
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool is_blank_line(std::string_view line) { return without_outer_blanks(line).empty(); }

std::string_view take_word(std::string_view& rest) {
  rest = without_carriage_return(rest);
  const std::size_t first = rest.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    rest = {};
    return {};
  }
  const std::size_t end = rest.find(' ', first);
  const std::string_view word = rest.substr(first, end == std::string_view::npos ? end : end - first);
  rest.remove_prefix(first + word.size());
  return word;
}

bool take_label(std::string_view& rest, std::string_view label) {
  const std::size_t first = rest.find_first_not_of(' ');
  if (label.empty() || first == std::string_view::npos || rest.substr(first, label.size()) != label) return false;
  const std::size_t end = first + label.size();
  if (is_letter_or_digit(label.back()) && end < rest.size() && is_letter_or_digit(rest[end])) return false;
  rest.remove_prefix(end);
  return true;
}

bool has_number_form(std::string_view word) { return shape_of(word).is_number; }

number_word read_number_word(std::string_view word) {
  const number_shape shape = shape_of(word);
  if (!shape.is_number) return {0.0f, line_failure::malformed};
  // The decoding gives +0 for an exponent beyond its reach; a nonzero mantissa there is far
  // beyond the single range.
  if (shape.nonzero && shape.exponent > largest_kept_exponent) return {0.0f, line_failure::out_of_range};
  const decoded_number decoded = decode_number_checked(word, accepted_decimal_marks::point_or_comma);
  if (decoded.overflow) return {0.0f, line_failure::out_of_range};
  return {decoded.value, line_failure::none};
}

}  // namespace tornevix
