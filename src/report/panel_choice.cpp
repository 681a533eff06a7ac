/*
 * Judges a chart panel from the finite values its quantity has over the chart's rows, and words
 * the note about panels left out. Both judge_panel and its repeat test read values through
 * value_of, so fixed columns and motor design values are treated alike. The verdict carries what
 * the note later needs: the shared value, or the quantity repeated.
 */
#include "report/panel_choice.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "report/html_text.hpp"
#include "report/values.hpp"
#include "table/fixed_columns.hpp"

namespace tornevix {

namespace {

// Two values of one case that agree to a part in a thousand.
bool agree(float a, float b) {
  // The tolerance scales with the larger magnitude: 28.00 and 28.02 differ by 0.02, within
  // 0.02802, so they agree. Two zeros agree, but zero never agrees with a nonzero value.
  const double larger = std::max(std::fabs(static_cast<double>(a)), std::fabs(static_cast<double>(b)));
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= larger * 1e-3;
}

// Columns count only when neither is a motor value, since motor quantities leave column at a
// placeholder 0.
bool same_quantity(const chart_quantity& a, const chart_quantity& b) {
  return a.motor == b.motor && (a.motor || a.column == b.column);
}

// Whether `quantity` holds, case by case, the values of `other` (both where either has one).
bool repeats(const comparison_table& table, const std::vector<const case_row*>& rows,
             const chart_quantity& quantity, const chart_quantity& other) {
  // Stays false when neither quantity has a finite value in any row, so two empty quantities are
  // no repeat.
  bool any = false;
  for (const case_row* row : rows) {
    const std::optional<float> value = value_of(table, *row, quantity);
    const std::optional<float> earlier = value_of(table, *row, other);
    const bool here = value && std::isfinite(*value);
    const bool there = earlier && std::isfinite(*earlier);
    if (here != there) return false;
    if (!here) continue;
    if (!agree(*value, *earlier)) return false;
    any = true;
  }
  return any;
}

}  // namespace

std::optional<float> value_of(const comparison_table& table, const case_row& row,
                              const chart_quantity& quantity) {
  if (!quantity.motor) return row.values[quantity.column];
  // The index comes from the row's address, so `row` must be an element of table.rows itself, not
  // a copy.
  const auto r = static_cast<std::size_t>(&row - table.rows.data());
  if (r >= table.motor.size() || !table.motor[r][*quantity.motor]) return std::nullopt;
  return static_cast<float>(*table.motor[r][*quantity.motor]);
}

std::string_view heading_of(const chart_quantity& quantity) {
  return quantity.motor ? quantity.motor_heading : fixed_headings[quantity.column];
}

panel_verdict judge_panel(const comparison_table& table, const std::vector<const case_row*>& rows,
                          const chart_quantity& quantity, const std::vector<chart_quantity>& shown, bool paired) {
  panel_verdict verdict;
  std::optional<std::uint32_t> first;
  bool same = true;
  for (const case_row* row : rows) {
    const std::optional<float> value = value_of(table, *row, quantity);
    if (!value || !std::isfinite(*value)) continue;
    // Bits are compared exactly, so a difference in the last digit already counts as varying; only
    // the two zeros are merged.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(*value == 0 ? 0.0F : *value);  // -0 is 0
    if (!first) {
      first = bits;
      verdict.value = *value;
    }
    same = same && bits == *first;
  }
  if (!first) {
    verdict.kind = panel_verdict_kind::no_values;
    return verdict;
  }
  // Two lines in one panel (the impulses) are a panel of two quantities: shown while they differ.
  if (same && !paired) {
    verdict.kind = panel_verdict_kind::all_the_same;
    return verdict;
  }
  // A paired panel gets this far with at least one finite value, even if all are equal.
  if (paired) return verdict;
  for (const chart_quantity& other : shown) {
    // Skipping the quantity itself keeps a panel already in `shown` from counting as its own
    // repeat.
    if (same_quantity(other, quantity) || !repeats(table, rows, quantity, other)) continue;
    verdict.kind = panel_verdict_kind::repeats;
    verdict.repeated = other;
    return verdict;
  }
  return verdict;
}

void append_left_out_panels(std::string& out, const std::vector<left_out_panel>& left_out,
                            const number_style& style) {
  if (left_out.empty()) return;
  out += "<p class=\"note panels-left-out\" data-panels=\"";
  out += std::to_string(left_out.size());
  out += "\">No panel of ";
  for (std::size_t i = 0; i < left_out.size(); ++i) {
    const left_out_panel& panel = left_out[i];
    // Each later panel continues the one sentence begun above, so the cases below add no full
    // stop.
    if (i > 0) out += "; of ";
    append_html_text(out, panel.quantity.words);
    switch (panel.verdict.kind) {
      case panel_verdict_kind::shown: break;
      case panel_verdict_kind::no_values: out += ", which no case states"; break;
      case panel_verdict_kind::all_the_same:
        out += ", ";
        append_report_number(out, panel.verdict.value, style);
        if (!panel.quantity.unit.empty()) {
          out += ' ';
          append_html_text(out, panel.quantity.unit);
        }
        out += " in every case";
        break;
      case panel_verdict_kind::repeats:
        out += ", which repeats ";
        append_html_text(out, panel.verdict.repeated ? panel.verdict.repeated->words : "");
        break;
    }
  }
  out += ".</p>";
}

}  // namespace tornevix
