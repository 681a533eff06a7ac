// The modern print-out layout: the same case record as the classic one, but each case is found by
// its markers instead of by line counts. Lines end at CR LF, a lone CR or a lone LF, and a decimal
// comma is read as a decimal point.
//
// A case starts at its ingredient heading line (blanks, then "Code"). Its ingredient lines follow
// (code in columns 1 to 7, name in 9 to 40, amount from 41; a name too long continues on the next
// line after 8 blanks) up to an empty or blank line; then "THE PROPELLANT DENSITY", the chamber
// section ("***", then "T(K)" and the values line, then "THE MOL"), the exhaust section in the same
// form, and the performance heading "IMPULSE" with the frozen and shifting lines after it. Every
// search for a marker fails with 62 at the end of the data and at the next case's heading line.
//
// The readers take a keeper of the texts they keep (reading/layouts/text_limits.hpp): unlimited_texts in
// the file mode.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numbers/decoding.hpp"
#include "reading/blocks/detail_lines.hpp"
#include "reading/lines/line_fields.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/lines/line_steps.hpp"
#include "reading/lines/value_list_scan.hpp"
#include "reading/record/case_details.hpp"
#include "reading/record/case_record.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

// Whether `line` is an ingredient heading line: blanks, then "Code".
constexpr bool is_ingredient_heading(std::string_view line) {
  return begins_with(trim_leading_blanks(line), "Code");
}
// Whether `line` opens a case of a print-out of several: blanks, then 'Run 1 of'.
constexpr bool is_first_run_line(std::string_view line) {
  return begins_with(trim_leading_blanks(line), "Run 1 of");
}

namespace modern_layout {

// The modern layout's fields, by the keeper's rule for fields of 19 digits or more.
template <class Keeper>
constexpr field_rules rules_of() {
  return {accepted_decimal_marks::point_or_comma, Keeper::long_fields};
}
inline constexpr std::size_t code_width = 8;  // the code in columns 1 to 7, then a blank
inline constexpr std::size_t name_end_column = 40;
inline constexpr std::size_t amount_column = 41;
inline constexpr std::size_t molecular_weight_column = 39;

// Where a marker must stand: from the first column, or after the line's leading blanks.
enum class marker_start { first_column, after_blanks };

constexpr bool holds_marker(std::string_view line, std::string_view marker, marker_start start) {
  return begins_with(start == marker_start::after_blanks ? trim_leading_blanks(line) : line, marker);
}

// A line that only carries on the previous ingredient's name: 8 or more leading blanks and
// nothing from the amount column on.
constexpr bool is_name_continuation(std::string_view line) {
  return line.substr(0, code_width) == std::string_view("        ") &&
         only_blanks(from_column(line, amount_column));
}

// A line read and kept as the current line.
template <class Keeper>
line_read read_kept_line(line_reader& lines, Keeper& keeper, failure_place where) {
  line_read line = read_line_at(lines, where);
  if (!line.failure) {
    // Only a failure is copied in: a whole empty optional would be copied (and first cleared) too.
    if (std::optional<read_failure> failed = keeper.keep_line(where, line.bytes.size())) line.failure = *failed;
  }
  return line;
}

// What the lines a search passes over are given to: nothing, or a case's details.
struct pass_over {
  void operator()(std::string_view /*line*/) const {}
};

// Lines read until one holds `marker`, which is kept; the lines before it are given to `passed`.
// The data ending first, or the next case beginning, means the case ended before all its
// sections: failure 62.
template <class Keeper, class Passed = pass_over>
line_read read_to_marker(line_reader& lines, Keeper& keeper, std::string_view marker, marker_start start,
                         failure_place where, Passed&& passed = {}) {
  for (;;) {
    // The lines passed over are taken as views alone: a line_read is made only for the last.
    const std::string_view bytes = lines.next_or_none();
    if (bytes.data() == nullptr) return {{}, no_line(lines, where)};
    if (holds_marker(bytes, marker, start)) {
      line_read line{bytes, std::nullopt};
      if (std::optional<read_failure> failed = keeper.keep_line(where, bytes.size())) line.failure = *failed;
      return line;
    }
    if (is_ingredient_heading(bytes))
      return {bytes, on_last_line(lines, failure_at(failure_number::read_past_end, where,
                                                    failure_detail::next_case_began))};
    passed(bytes);
  }
}

// The values of a kept line; what the scan leaves of it is kept as the current line.
template <class Keeper>
std::optional<read_failure> scan_kept_line(const line_reader& lines, Keeper& keeper, std::string_view line,
                                           std::span<float> values, failure_detail which) {
  constexpr field_rules rules = rules_of<Keeper>();
  const value_list scanned = scan_value_list(line, values, rules.marks, which, rules.long_ones);
  if (scanned.failure) return on_last_line(lines, *scanned.failure);
  if (scanned.rest.size() != line.size())
    return keeper.keep_line(failure_place::scan_next_tail, scanned.rest.size());
  return std::nullopt;
}

template <class Keeper>
std::optional<read_failure> read_ingredients(line_reader& lines, case_record& record, Keeper& keeper,
                                             case_details* details) {
  std::size_t n = 0;
  for (;;) {
    const line_read line = read_kept_line(lines, keeper, failure_place::read_modern_ingredient_line);
    if (line.failure) return line.failure;
    const std::string_view bytes = line.bytes;
    if (only_blanks(bytes)) break;
    if (n >= 1 && is_name_continuation(bytes)) {
      const std::string_view more = trim_blanks(bytes);
      if (auto failed = keeper.continue_name(failure_place::continue_ingredient_name, n, more.size()))
        return on_last_line(lines, *failed);
      record.ingredient_names[n].append(" ").append(more);
      continue;
    }
    if (n + 1 > highest_ingredient_index)
      return on_last_line(lines,
                          failure_at(failure_number::index_out_of_range, failure_place::store_modern_ingredient));
    ++n;
    const std::string_view name = trim_blanks(from_column(left_part(bytes, name_end_column), code_width + 1));
    if (auto failed = keeper.keep_ingredient_line(failure_place::copy_text, n, bytes.size()))
      return on_last_line(lines, *failed);
    record.ingredient_line_numbers[n] = lines.line_number();
    if (auto failed = keeper.keep_name(failure_place::store_modern_ingredient, n, name.size()))
      return on_last_line(lines, *failed);
    record.ingredient_names[n].assign(name);
    if (auto failed = decode_from(lines, bytes, amount_column, rules_of<Keeper>(), record.ingredient_amounts[n],
                                  failure_place::decode_modern_amount))
      return failed;
    if (details != nullptr) note_ingredient_line(*details, n, bytes);
  }
  record.ingredient_count = n;
  return std::nullopt;
}

// A chamber or exhaust section: its "***" line, the "T(K)" heading, the values line after it, and
// the molecular weight line.
struct section_places {
  failure_place search_section, search_heading, read_values, search_weight, decode_weight;
  failure_detail values_line;
};

// `mixture`: what the lines before the section's "***" line state (the total weight and the gram
// atoms stand before the chamber's); `section`: what the lines after its values line state.
template <class Keeper>
std::optional<read_failure> read_gas_section(line_reader& lines, Keeper& keeper, std::span<float> values,
                                             float& molecular_weight, const section_places& places,
                                             case_details* mixture, section_details* section) {
  const auto note_mixture = [mixture](std::string_view line) {
    if (mixture != nullptr) note_mixture_line(*mixture, line);
  };
  if (auto found = read_to_marker(lines, keeper, chamber_marker, marker_start::first_column,
                                  places.search_section, note_mixture);
      found.failure)
    return found.failure;
  if (auto found = read_to_marker(lines, keeper, "T(K)", marker_start::after_blanks, places.search_heading);
      found.failure)
    return found.failure;
  const line_read values_line = read_kept_line(lines, keeper, places.read_values);
  if (values_line.failure) return values_line.failure;
  if (auto failed = scan_kept_line(lines, keeper, values_line.bytes, values, places.values_line)) return failed;
  const auto note_section = [section](std::string_view line) {
    if (section != nullptr) note_section_line(*section, line);
  };
  const line_read weight = read_to_marker(lines, keeper, molecular_weight_marker, marker_start::first_column,
                                          places.search_weight, note_section);
  if (weight.failure) return weight.failure;
  return decode_from(lines, weight.bytes, molecular_weight_column, rules_of<Keeper>(), molecular_weight,
                     places.decode_weight);
}

}  // namespace modern_layout

// Reads lines up to the next ingredient heading line, which is kept: true when one is found,
// false when the data end first; nullopt with `failure` set when the reading failed.
template <class Keeper>
std::optional<bool> find_case_heading(line_reader& lines, Keeper& keeper, read_failure& failure) {
  constexpr auto where = failure_place::search_case_heading;
  for (;;) {
    const std::optional<bool> ended = lines.at_end();
    if (!ended) {
      failure = no_line(lines, where);
      return std::nullopt;
    }
    if (*ended) return false;
    const std::string_view line = lines.next_or_none();
    if (line.data() == nullptr) {
      failure = no_line(lines, where);
      return std::nullopt;
    }
    if (is_ingredient_heading(line)) {
      if (auto failed = keeper.keep_line(where, line.size())) {
        failure = on_last_line(lines, *failed);
        return std::nullopt;
      }
      return true;
    }
  }
}

// Reads the case whose heading line was just read into `record`; with `details`, what the case
// states beyond its 41 values too (reading/record/case_details.hpp).
template <class Keeper>
std::optional<read_failure> read_modern_case(line_reader& lines, case_record& record, Keeper& keeper,
                                             case_details* details = nullptr) {
  using namespace modern_layout;
  if (details != nullptr) {
    clear_case_details(*details);
    std::string scratch;
    const line_reader::bytes_before before = lines.bytes_before_last_line(scratch);
    details->run = run_number_before(before.bytes, before.from_start);
  }
  if (auto failed = read_ingredients(lines, record, keeper, details)) return failed;

  const line_read density = read_to_marker(lines, keeper, "THE PROPELLANT DENSITY", marker_start::first_column,
                                           failure_place::search_density_line);
  if (density.failure) return density.failure;
  if (auto failed = decode_densities(
          lines, density.bytes, rules_of<Keeper>(), record,
          {failure_place::decode_modern_density_lb_per_cu_in, failure_place::decode_modern_density_g_per_cc}))
    return failed;

  if (auto failed =
          read_gas_section(lines, keeper, record.chamber_values, record.chamber_molecular_weight,
                           {failure_place::search_chamber_section, failure_place::search_chamber_heading,
                            failure_place::read_modern_chamber_line, failure_place::search_modern_chamber_weight,
                            failure_place::decode_modern_chamber_weight, failure_detail::chamber_line},
                           details, details != nullptr ? &details->chamber : nullptr))
    return failed;
  if (auto failed =
          read_gas_section(lines, keeper, record.exhaust_values, record.exhaust_molecular_weight,
                           {failure_place::search_exhaust_section, failure_place::search_exhaust_heading,
                            failure_place::read_modern_exhaust_line, failure_place::search_modern_exhaust_weight,
                            failure_place::decode_modern_exhaust_weight, failure_detail::exhaust_line},
                           nullptr, details != nullptr ? &details->exhaust : nullptr))
    return failed;

  if (auto found = read_to_marker(lines, keeper, "IMPULSE", marker_start::after_blanks,
                                  failure_place::search_performance_heading);
      found.failure)
    return found.failure;
  const line_read frozen = read_kept_line(lines, keeper, failure_place::read_modern_frozen_line);
  if (frozen.failure) return frozen.failure;
  if (auto failed =
          scan_kept_line(lines, keeper, frozen.bytes, record.frozen_values, failure_detail::frozen_line))
    return failed;
  const line_read shifting = read_kept_line(lines, keeper, failure_place::read_modern_shifting_line);
  if (shifting.failure) return shifting.failure;
  return scan_kept_line(lines, keeper, shifting.bytes, record.shifting_values, failure_detail::shifting_line);
}

}  // namespace tornevix
