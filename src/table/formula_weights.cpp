/*
 * Adds up a formula's weight in one pass from left to right, taking a symbol and then its count
 * each time round; the first part that cannot be read ends the pass with a weight of 0 and the
 * reason.
 */
#include "table/formula_weights.hpp"

#include <cstddef>

#include "numbers/number_grammar.hpp"

namespace tornevix {

namespace {

bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
bool is_small(char c) { return c >= 'a' && c <= 'z'; }

constexpr int largest_count = 9999;

// The count after a symbol, if digits follow it: 1 without digits, 0 for a count of 0 or one
// above the largest.
int take_count(std::string_view formula, std::size_t& at) {
  if (at == formula.size() || !is_digit(formula[at])) return 1;
  int count = 0;
  for (; at < formula.size() && is_digit(formula[at]); ++at) {
    count = count * 10 + (formula[at] - '0');
    // Tested after each digit, so count never passes 99999 and cannot overflow, however many
    // digits follow.
    if (count > largest_count) return 0;
  }
  return count;
}

}  // namespace

formula_weight_reading formula_weight(std::string_view formula) {
  // Only one mark is dropped; a second one fails the capital test below.
  if (!formula.empty() && (formula.back() == '*' || formula.back() == '&')) formula.remove_suffix(1);
  if (formula.empty()) return {0.0, formula_failure::malformed};
  double sum = 0.0;
  std::size_t at = 0;
  while (at < formula.size()) {
    if (!is_capital(formula[at])) return {0.0, formula_failure::malformed};
    const std::size_t start = at++;
    // A small letter joins the symbol: Co is one element, CO is two.
    if (at < formula.size() && is_small(formula[at])) ++at;
    const std::string_view symbol = formula.substr(start, at - start);
    const int count = take_count(formula, at);
    if (count == 0) return {0.0, formula_failure::malformed};
    const std::optional<double> weight = standard_atomic_weight(symbol);
    if (!weight) return {0.0, formula_failure::unknown_element};
    sum += static_cast<double>(count) * *weight;
  }
  return {sum, formula_failure::none};
}

}  // namespace tornevix
