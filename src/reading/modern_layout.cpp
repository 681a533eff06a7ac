/*
 * Turns the lines of a print-out into the fields of one case record, in a single forward pass that
 * never steps back to an earlier line. The heading search must come first, because it uses up the
 * heading line and the block reader takes the very next line as an ingredient. From there the
 * sections are met in a fixed order, found by marker text and then read by column or as a list of
 * values. One line buffer is shared by all the steps, and each failure carries the place where the
 * reading stood.
 */
#include "reading/modern_layout.hpp"

#include <algorithm>
#include <span>

#include "numbers/decoding.hpp"
#include "classic/fixed_texts.hpp"
#include "reading/value_list_scan.hpp"

namespace tornevix {

namespace {

constexpr int print_out = 1;
constexpr auto marks = accepted_decimal_marks::point_or_comma;
constexpr std::int16_t code_width = 8;  // the code in columns 1 to 7, then a blank
// Columns count from 1: the name field is columns 9 to 40, and the amount at column 41 starts at
// offset 40.
constexpr std::int16_t name_end_column = 40;
constexpr std::int16_t amount_column = 41;
constexpr std::int16_t density_lb_per_cu_in_column = 27;
constexpr std::int16_t density_g_per_cc_column = 47;
constexpr std::int16_t molecular_weight_column = 39;

// Where a marker must stand: from the first column, or after the line's leading blanks.
enum class marker_start { first_column, after_blanks };

bool holds_marker(std::string_view line, std::string_view marker, marker_start start) {
  return begins_with(start == marker_start::after_blanks ? trim_leading_blanks(line) : line, marker);
}

// An empty line counts as blank too, but a tab does not.
bool only_blanks(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

void read_into(run_files& files, text& line, failure_place where) {
  read_line_into(files, print_out, line, where, line_rules::modern);
}

// Reads lines until one holds `marker`. The data ending first, or the next case beginning, means
// the case ended before all its sections: failure 62.
void read_to_marker(run_files& files, text& line, std::string_view marker, marker_start start,
                    failure_place where) {
  for (;;) {
    const std::string_view found = read_line_bytes(files, print_out, where, line_rules::modern);
    // The marker is tested before the heading, and lines holding neither are skipped without being
    // copied into `line`.
    if (holds_marker(found, marker, start)) return line.assign(*files.store, found, where);
    if (is_ingredient_heading(found)) fail_run_at_next_case(failure_number::read_past_end, where);
  }
}

// The decoder is handed the line from `column` on, not a field of fixed width, so later text on
// the line is passed along with the number.
float decode_from(const text& line, std::int16_t column, failure_place where) {
  return decode_number(tail_from_view(line.view(), column, where), where, marks);
}

// A line that only carries on the previous ingredient's name: 8 or more leading blanks and
// nothing from the amount column on.
bool is_name_continuation(std::string_view line) {
  // A line shorter than 8 characters never qualifies, as its prefix cannot equal 8 blanks. The
  // minimum keeps the second `substr` in range: a 19-character line gives offset 19 and an empty
  // rest, which counts as blank.
  return line.substr(0, code_width) == std::string_view("        ") &&
         only_blanks(line.substr(std::min<std::size_t>(line.size(), amount_column - 1)));
}

void read_ingredients(run_files& files, text& line, case_record& record) {
  float n = 0;
  for (;;) {
    read_into(files, line, failure_place::read_modern_ingredient_line);
    // This must come before the continuation test, which a line of 8 or more blanks would pass as
    // well, so that the list would not end there.
    if (only_blanks(line.view())) break;
    const std::string_view bytes = line.view();
    // Before the first ingredient there is no name to extend, so such a line is then read as an
    // ingredient itself.
    if (n >= 1 && is_name_continuation(bytes)) {
      constexpr auto where = failure_place::continue_ingredient_name;
      text& name = record.ingredient_names[ingredient_index(n, where)];
      // One blank joins the pieces: "AMMONIUM" followed by a line holding "PERCHLORATE" gives
      // "AMMONIUM PERCHLORATE". The stored ingredient line and its number stay those of the first
      // line.
      name = join_texts(join_texts(name, text(*files.store, " ", where), where),
                        text(*files.store, trim_blanks(bytes), where), where);
      continue;
    }
    n = n + 1;
    const std::size_t at = ingredient_index(n, failure_place::store_modern_ingredient);
    const std::string_view name_field =
        tail_from_view(left_part_view(bytes, name_end_column, failure_place::store_modern_ingredient),
                       code_width + 1, failure_place::store_modern_ingredient);
    record.ingredient_lines[at].assign(*files.store, line.view(), failure_place::copy_text);
    record.ingredient_line_numbers[at] = last_line_number(files, print_out);
    record.ingredient_names[at].assign(*files.store, trim_blanks(name_field),
                                       failure_place::store_modern_ingredient);
    record.ingredient_amounts[at] = decode_from(line, amount_column, failure_place::decode_modern_amount);
  }
  // Set once the blank line is reached, so a failure inside the list leaves the record's earlier
  // count beside entries already overwritten.
  record.ingredient_count = n;
}

// A chamber or exhaust section: its "***" line, the "T(K)" heading, the values line after it, and
// the molecular weight line.
struct section_places {
  // These five share one type, so two swapped in an initialiser still compile and merely report
  // the wrong place.
  failure_place search_section, search_heading, read_values, search_weight, decode_weight;
  failure_detail values_line;
};

// Both sections are searched with the same marker, so they are told apart by order alone: the
// first call takes the chamber, the second the exhaust.
void read_gas_section(run_files& files, text& line, std::span<float> values, float& molecular_weight,
                      const section_places& places) {
  read_to_marker(files, line, chamber_marker, marker_start::first_column, places.search_section);
  read_to_marker(files, line, "T(K)", marker_start::after_blanks, places.search_heading);
  // The values are taken from the line right after the heading, whatever it holds.
  read_into(files, line, places.read_values);
  scan_value_list(line, values, marks, places.values_line);
  read_to_marker(files, line, molecular_weight_marker, marker_start::first_column, places.search_weight);
  molecular_weight = decode_from(line, molecular_weight_column, places.decode_weight);
}

}  // namespace

bool is_ingredient_heading(std::string_view line) {
  return holds_marker(line, "Code", marker_start::after_blanks);
}

// The blank after the 1 matters: "Run 1 of 12" matches, while "Run 10 of 12" does not.
bool is_first_run_line(std::string_view line) {
  return holds_marker(line, "Run 1 of", marker_start::after_blanks);
}

bool find_case_heading(run_files& files, text& line) {
  for (;;) {
    if (at_end_of_file(files, print_out, failure_place::search_case_heading)) return false;
    const std::string_view found =
        read_line_bytes(files, print_out, failure_place::search_case_heading, line_rules::modern);
    if (is_ingredient_heading(found)) {
      line.assign(*files.store, found, failure_place::search_case_heading);
      return true;
    }
  }
}

void read_modern_case_block(run_files& files, text& line, case_record& record) {
  read_ingredients(files, line, record);

  read_to_marker(files, line, "THE PROPELLANT DENSITY", marker_start::first_column,
                 failure_place::search_density_line);
  // Both densities come from the same line, so nothing may be read into `line` between the two.
  record.density_lb_per_cu_in =
      decode_from(line, density_lb_per_cu_in_column, failure_place::decode_modern_density_lb_per_cu_in);
  record.density_g_per_cc =
      decode_from(line, density_g_per_cc_column, failure_place::decode_modern_density_g_per_cc);

  read_gas_section(files, line, record.chamber_values, record.chamber_molecular_weight,
                   {failure_place::search_chamber_section, failure_place::search_chamber_heading,
                    failure_place::read_modern_chamber_line, failure_place::search_modern_chamber_weight,
                    failure_place::decode_modern_chamber_weight, failure_detail::chamber_line});
  read_gas_section(files, line, record.exhaust_values, record.exhaust_molecular_weight,
                   {failure_place::search_exhaust_section, failure_place::search_exhaust_heading,
                    failure_place::read_modern_exhaust_line, failure_place::search_modern_exhaust_weight,
                    failure_place::decode_modern_exhaust_weight, failure_detail::exhaust_line});

  read_to_marker(files, line, "IMPULSE", marker_start::after_blanks, failure_place::search_performance_heading);
  // The two lines after the heading are told apart by position: frozen first, then shifting.
  read_into(files, line, failure_place::read_modern_frozen_line);
  scan_value_list(line, record.frozen_values, marks, failure_detail::frozen_line);
  read_into(files, line, failure_place::read_modern_shifting_line);
  scan_value_list(line, record.shifting_values, marks, failure_detail::shifting_line);
}

}  // namespace tornevix
