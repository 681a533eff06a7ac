/*
 * Reads one case block from file 1 into the record, going forward only. Lines are found by
 * counting from the block's start or from a marker line, and values by column or by a scan of the
 * whole line. Since each step starts where the one before it stopped, the order of the reads is
 * the layout itself: one line too many or too few shifts what follows. Helpers return no status;
 * failures are raised with the `where` they are given.
 */
#include "reading/classic_layout.hpp"

#include "numbers/decoding.hpp"
#include "classic/fixed_texts.hpp"
#include "reading/value_list_scan.hpp"

namespace tornevix {

namespace {

constexpr int print_out = 1;
constexpr std::int16_t name_width = 40;
constexpr std::int16_t amount_column = 41;
constexpr std::int16_t density_lb_per_cu_in_column = 27;
constexpr std::int16_t density_g_per_cc_column = 47;
constexpr std::int16_t molecular_weight_column = 39;

void read_into(run_files& files, text& line, failure_place where) {
  read_line_into(files, print_out, line, where);
}

// Skips `count` lines; only the last is kept in `line`.
void skip_lines(run_files& files, text& line, int count, failure_place where) {
  // For a count of 4 the loop passes over three lines and the fourth goes into `line`. Even a
  // count of 0 would read one line.
  for (int i = 1; i < count; ++i) read_line_bytes(files, print_out, where);
  read_into(files, line, where);
}

// Reads lines until one begins with `marker`; the search has no limit but the end of the data.
// Only the line found is kept in `line`.
void read_to_marker(run_files& files, text& line, std::string_view marker, failure_place where) {
  std::string_view found;
  // The test comes after the read, so the line already in `line` is not looked at again; the
  // search begins at the next one.
  do found = read_line_bytes(files, print_out, where);
  while (!begins_with(found, marker));
  line.assign(*files.store, found, where);
}

float decode_from(const text& line, std::int16_t column, failure_place where) {
  return decode_number(tail_from_view(line.view(), column, where), where);
}

}  // namespace

void read_case_block(run_files& files, text& line, case_record& record) {
  float n = 0;
  skip_lines(files, line, 4, failure_place::skip_block_head);

  // Only a line of zero characters ends the list: a line of blanks is an ingredient line.
  for (;;) {
    read_into(files, line, failure_place::read_ingredient_line);
    if (line.empty()) break;
    n = n + 1;
    // Copied into the record's own text, whose memory serves block after block.
    const std::size_t at = ingredient_index(n, failure_place::store_ingredient_line);
    record.ingredient_lines[at].assign(*files.store, line.view(), failure_place::copy_text);
    record.ingredient_line_numbers[at] = last_line_number(files, print_out);
  }
  record.ingredient_count = n;
  // A second pass, so an eleventh line is reported before an amount that overflows.
  for (float i = 1; i <= n; i = i + 1) {
    const std::size_t at = ingredient_index(i, failure_place::index_ingredient);
    const text& ingredient = record.ingredient_lines[at];
    record.ingredient_names[at].assign(
        *files.store,
        trim_leading_blanks(left_part_view(ingredient.view(), name_width, failure_place::cut_ingredient_name)),
        failure_place::trim_blank);
    constexpr auto where = failure_place::decode_ingredient_amount;
    const std::string_view field = tail_from_view(ingredient.view(), amount_column, where);
    const decoded_number amount = decode_number_checked(field);
    // The index goes along with the failure because the last line read is by now the empty one
    // that closed the list, not the ingredient's own.
    if (amount.overflow) fail_run_on_field(failure_number::overflow, where, field, static_cast<int>(at));
    record.ingredient_amounts[at] = amount.value;
  }

  read_into(files, line, failure_place::read_density_line);
  record.density_lb_per_cu_in =
      decode_from(line, density_lb_per_cu_in_column, failure_place::decode_density_lb_per_cu_in);
  // Both densities stand on the same line, at columns 27 and 47, so no read comes between them.
  record.density_g_per_cc = decode_from(line, density_g_per_cc_column, failure_place::decode_density_g_per_cc);

  read_to_marker(files, line, chamber_marker, failure_place::search_chamber_marker);
  // The chamber values stand on the third line after the marker line.
  skip_lines(files, line, 3, failure_place::read_to_chamber_line);
  scan_value_list(line, record.chamber_values, accepted_decimal_marks::point, failure_detail::chamber_line);

  read_to_marker(files, line, molecular_weight_marker, failure_place::search_chamber_weight);
  record.chamber_molecular_weight =
      decode_from(line, molecular_weight_column, failure_place::decode_chamber_weight);
  skip_lines(files, line, 5, failure_place::read_to_exhaust_line);
  scan_value_list(line, record.exhaust_values, accepted_decimal_marks::point, failure_detail::exhaust_line);

  // The same marker as for the chamber. The second search finds the exhaust's line only because
  // the first one has already been read past.
  read_to_marker(files, line, molecular_weight_marker, failure_place::search_exhaust_weight);
  record.exhaust_molecular_weight =
      decode_from(line, molecular_weight_column, failure_place::decode_exhaust_weight);
  skip_lines(files, line, 5, failure_place::read_to_frozen_line);
  scan_value_list(line, record.frozen_values, accepted_decimal_marks::point, failure_detail::frozen_line);

  // The shifting values follow directly on the frozen ones, with no lines to skip.
  read_into(files, line, failure_place::read_shifting_line);
  scan_value_list(line, record.shifting_values, accepted_decimal_marks::point, failure_detail::shifting_line);
}

}  // namespace tornevix
