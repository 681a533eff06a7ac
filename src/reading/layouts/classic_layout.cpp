/*
 * Reads a classic case block from a line_reader into a case_record and reports failures as return
 * values: an empty optional means success, and the first failure ends the read. skip_first_line
 * takes a single line, another_case_block tells whether data remain, and read_classic_case
 * consumes one block. All of them move the same reader forward, so the steps must keep the
 * print-out's order. The field rules, decimal marks and long mantissas, are passed down unchanged
 * to every number that is decoded.
 */
#include "reading/layouts/classic_layout.hpp"

#include <span>
#include <string_view>

#include "numbers/decoding.hpp"
#include "reading/lines/line_fields.hpp"
#include "reading/lines/line_steps.hpp"
#include "reading/lines/value_list_scan.hpp"

namespace tornevix {

namespace {

constexpr std::size_t name_width = 40;
constexpr std::size_t amount_column = 41;
constexpr std::size_t molecular_weight_column = 39;

// `count` lines read; the last of them is the one that counts.
line_read skip_lines(line_reader& lines, int count, failure_place where) {
  line_read line;
  for (int i = 0; i < count; ++i) {
    line = read_line_at(lines, where);
    // A failed read stops the count at once, so the caller gets that failure and not a later one.
    if (line.failure) return line;
  }
  return line;
}

// Lines read until one begins with `marker`; the search has no limit but the end of the data.
line_read read_to_marker(line_reader& lines, std::string_view marker, failure_place where) {
  for (;;) {
    const line_read line = read_line_at(lines, where);
    // A failure and a match leave by the same return, so callers have to test `failure` before
    // using the bytes.
    if (line.failure || begins_with(line.bytes, marker)) return line;
  }
}

std::optional<read_failure> scan(const line_reader& lines, field_rules rules, std::string_view line,
                                 std::span<float> values, failure_detail which) {
  const value_list scanned = scan_value_list(line, values, rules.marks, which, rules.long_ones);
  // The scan sees only text and knows no line number, so its failure is passed on together with
  // the reader, which stands at the scanned line.
  if (scanned.failure) return on_last_line(lines, *scanned.failure);
  return std::nullopt;
}

// The line `count` lines on, and its values.
std::optional<read_failure> scan_line_after(line_reader& lines, field_rules rules, int count, failure_place where,
                                            std::span<float> values, failure_detail which) {
  // `count` includes the value line itself: 3 passes over two lines and scans the third, 1 scans
  // the very next line.
  const line_read line = skip_lines(lines, count, where);
  if (line.failure) return line.failure;
  return scan(lines, rules, line.bytes, values, which);
}

// The next line beginning "THE MOL", and its molecular weight.
std::optional<read_failure> read_weight_line(line_reader& lines, field_rules rules, failure_place search,
                                             failure_place decode, float& weight) {
  // The search starts after the last line read, so calling this twice in a block gives the
  // chamber's weight first and the exhaust's second.
  const line_read line = read_to_marker(lines, molecular_weight_marker, search);
  if (line.failure) return line.failure;
  return decode_from(lines, line.bytes, molecular_weight_column, rules, weight, decode);
}

std::optional<read_failure> read_ingredients(line_reader& lines, field_rules rules, case_record& record) {
  std::size_t n = 0;
  // Only a line of zero characters ends the list: a line of blanks is an ingredient line.
  for (;;) {
    const line_read line = read_line_at(lines, failure_place::read_ingredient_line);
    if (line.failure) return line.failure;
    if (line.bytes.empty()) break;
    // Tested before the count is raised: with n at 10 another line fails here, so n stays within 1
    // to 10 as an index and slot 0 is not used.
    if (n + 1 > highest_ingredient_index)
      return on_last_line(lines,
                          failure_at(failure_number::index_out_of_range, failure_place::store_ingredient_line));
    ++n;
    // The text is copied into the record because its name and amount are cut out only after the
    // rest of the list has been read.
    record.ingredient_lines[n].assign(line.bytes);
    record.ingredient_line_numbers[n] = lines.line_number();
  }
  // Set only when the empty line has closed the list; a failure before that returns with the count
  // of the block before still in place.
  record.ingredient_count = n;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::string& ingredient = record.ingredient_lines[i];
    // The name is cut to 40 columns first and trimmed afterwards; trimming first would shift text
    // from column 41 on into the name.
    record.ingredient_names[i].assign(trim_leading_blanks(left_part(ingredient, name_width)));
    const std::string_view field = from_column(ingredient, amount_column);
    const decoded_number amount = decode_number_checked(field, rules.marks, rules.long_ones);
    if (amount.overflow) {
      // The amounts are decoded after the whole list: the line is the ingredient's own.
      read_failure failure = failure_on_field(failure_number::overflow, failure_place::decode_ingredient_amount,
                                              field, static_cast<int>(i));
      // Needed because the reader already stands at the empty line after the list, so its own line
      // number would point past the ingredient.
      failure.line = record.ingredient_line_numbers[i];
      return failure;
    }
    record.ingredient_amounts[i] = amount.value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<read_failure> skip_first_line(line_reader& lines) {
  return read_line_at(lines, failure_place::discard_first_line).failure;
}

// Three answers: true when a block follows, false at the end of the data, and nothing when the end
// could not be determined. `failure` is written only in that last case.
std::optional<bool> another_case_block(line_reader& lines, read_failure& failure) {
  const std::optional<bool> ended = lines.at_end();
  if (!ended) {
    failure = no_line(lines, failure_place::case_pass_test);
    return std::nullopt;
  }
  return !*ended;
}

// Fills the record as it goes, so after a failure it holds a mixture of this block's values and
// those of the block before.
std::optional<read_failure> read_classic_case(line_reader& lines, case_record& record, long_mantissas long_ones) {
  // This layout accepts only the decimal point; the caller chooses just how long mantissas are
  // treated.
  const field_rules rules{accepted_decimal_marks::point, long_ones};
  if (const line_read head = skip_lines(lines, 4, failure_place::skip_block_head); head.failure)
    return head.failure;
  if (auto failed = read_ingredients(lines, rules, record)) return failed;

  const line_read density = read_line_at(lines, failure_place::read_density_line);
  if (density.failure) return density.failure;
  // Both densities come from the one line just read; each has its own failure place, so a report
  // can tell them apart.
  if (auto failed =
          decode_densities(lines, density.bytes, rules, record,
                           {failure_place::decode_density_lb_per_cu_in, failure_place::decode_density_g_per_cc}))
    return failed;

  // Only the position after the marker matters: the marker line's text is dropped, and the next
  // step counts three lines on from it.
  if (const line_read marker = read_to_marker(lines, chamber_marker, failure_place::search_chamber_marker);
      marker.failure)
    return marker.failure;
  if (auto failed = scan_line_after(lines, rules, 3, failure_place::read_to_chamber_line, record.chamber_values,
                                    failure_detail::chamber_line))
    return failed;
  if (auto failed = read_weight_line(lines, rules, failure_place::search_chamber_weight,
                                     failure_place::decode_chamber_weight, record.chamber_molecular_weight))
    return failed;
  // Five lines on from the chamber's weight line, so this step depends on the weight search having
  // stopped exactly there.
  if (auto failed = scan_line_after(lines, rules, 5, failure_place::read_to_exhaust_line, record.exhaust_values,
                                    failure_detail::exhaust_line))
    return failed;
  if (auto failed = read_weight_line(lines, rules, failure_place::search_exhaust_weight,
                                     failure_place::decode_exhaust_weight, record.exhaust_molecular_weight))
    return failed;
  if (auto failed = scan_line_after(lines, rules, 5, failure_place::read_to_frozen_line, record.frozen_values,
                                    failure_detail::frozen_line))
    return failed;
  // The last step's result is the block's result. After it the reader stands behind the shifting
  // line, where another_case_block can test for more data.
  return scan_line_after(lines, rules, 1, failure_place::read_shifting_line, record.shifting_values,
                         failure_detail::shifting_line);
}

}  // namespace tornevix
