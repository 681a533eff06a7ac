#include "reading/lines/line_words.hpp"

#include <cstddef>

#include "numbers/decoding.hpp"
#include "numbers/number_grammar.hpp"

namespace tornevix {

namespace {

bool is_letter_or_digit(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether `word` is wholly a number text as numbers/number_grammar.hpp has it, its exponent letter
// an E, with at most 18 mantissa digits (the decoding takes no more as an exact number).
bool is_number_word(const number_text& number, std::string_view word) {
  return number.length != 0 && number.length == word.size() &&
         number.mantissa_digits <= most_exact_mantissa_digits;
}

number_text number_text_of(std::string_view word) {
  return number_text_at(word, accepted_decimal_marks::point_or_comma, exponent_letters::e_only);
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

bool has_number_form(std::string_view word) { return is_number_word(number_text_of(word), word); }

number_word read_number_word(std::string_view word) {
  const number_text number = number_text_of(word);
  if (!is_number_word(number, word)) return {0.0f, line_failure::malformed};
  // The decoding gives +0 for an exponent beyond its reach; a nonzero mantissa there is far
  // beyond the single range.
  if (number.nonzero && number.exponent > largest_decoded_exponent) return {0.0f, line_failure::out_of_range};
  const decoded_number decoded = decode_number_checked(word, accepted_decimal_marks::point_or_comma);
  if (decoded.overflow) return {0.0f, line_failure::out_of_range};
  return {decoded.value, line_failure::none};
}

}  // namespace tornevix
