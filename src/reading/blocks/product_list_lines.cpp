/*
 * Turns product lines into entries and gathers them into one list, fed line by line. The list's
 * state steers everything: it stays at `more` while lines are taken, and changes once, to `ended`
 * or `failed`, after which further lines are ignored. start_product_list has to come before the
 * first line of each section. Repeats are dropped only at the end, because only then is it known
 * which line was the last.
 */
#include "reading/blocks/product_list_lines.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

namespace tornevix {

namespace {

bool is_condensed_mark(char c) { return c == '*' || c == '&'; }

// A name: one to 8 characters, not a condensed mark alone, and not a number (which would mean
// that the number before it lacks its name).
bool is_product_name(std::string_view name) {
  return !name.empty() && name.size() <= product_name_width &&
         !(name.size() == 1 && is_condensed_mark(name[0])) && !has_number_form(name);
}

}  // namespace

bool same_product_entry(const product_entry& a, const product_entry& b) {
  // The mole numbers are compared by their bits, so 0.0 and -0.0 count as different and a NaN
  // equals one with the same bits.
  return a.name() == b.name() && std::bit_cast<std::uint32_t>(a.moles) == std::bit_cast<std::uint32_t>(b.moles);
}

product_line_reading read_product_line(std::string_view line) {
  std::string_view rest = line;
  product_line_reading reading;
  for (std::string_view number = take_word(rest); !number.empty(); number = take_word(rest)) {
    // Only the first word decides whether this is a product line at all; a bad word further on is
    // a failure of the line's own.
    if (reading.count == 0 && !has_number_form(number)) return {.failure = line_failure::other_line};
    // Tested before the entry is written, so a fifth number is refused and `count` stays a valid
    // index into `entries`.
    if (reading.count == products_per_line) return {.failure = line_failure::malformed};
    const number_word moles = read_number_word(number);
    if (moles.failure != line_failure::none) return {.failure = moles.failure};
    const std::string_view name = take_word(rest);
    if (!is_product_name(name)) return {.failure = line_failure::malformed};
    product_entry& entry = reading.entries[reading.count++];
    entry.moles = moles.value;
    std::copy(name.begin(), name.end(), entry.name_chars.begin());
    entry.name_length = static_cast<std::uint8_t>(name.size());
  }
  if (reading.count == 0) return {.failure = line_failure::other_line};
  return reading;
}

void start_product_list(product_list& list) {
  list.products.clear();
  list.last_line_start = 0;
  list.state = list_feed::more;
  list.failure = line_failure::none;
}

void end_product_list(product_list& list) {
  if (list.state != list_feed::more || list.products.empty()) return;
  const auto first = list.products.begin() + static_cast<std::ptrdiff_t>(list.last_line_start);
  // Only neighbours from the last line on are compared: a last line of A, B, B leaves A, B, while
  // an A that ends the full line before it is kept.
  if (std::distance(first, list.products.end()) < static_cast<std::ptrdiff_t>(products_per_line))
    list.products.erase(std::unique(first, list.products.end(), same_product_entry), list.products.end());
  list.state = list_feed::ended;
}

list_feed feed_product_list(product_list& list, std::string_view line) {
  if (list.state != list_feed::more) return list.state;
  if (is_blank_line(line)) {
    // Before the first product a blank line changes nothing, so the state stays `more`.
    if (!list.products.empty()) end_product_list(list);
    return list.state;
  }
  const product_line_reading reading = read_product_line(line);
  if (reading.failure != line_failure::none) {
    list.failure = reading.failure;
    list.state = list_feed::failed;
    return list.state;
  }
  // Taken before the insert, so it is the index of this line's first product: with 8 products
  // already held, the new line starts at 8.
  list.last_line_start = list.products.size();
  list.products.insert(list.products.end(), reading.entries.begin(), reading.entries.begin() + reading.count);
  return list.state;
}

}  // namespace tornevix
