// Which panels a chart shows: none whose values are all the same (condensed fractions that are 0
// in every case would be drawn on an axis about nothing), and none that repeats a panel shown
// before it (the exhaust molar mass, the total weight over the moles of gas, is the molecular
// weight to a part in a thousand). The chart says in words which it left out and why.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/quantities.hpp"
#include "report/values.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// A row's value of `quantity`; a motor design value from the table's, where it has one.
std::optional<float> value_of(const comparison_table& table, const case_row& row, const chart_quantity& quantity);

// The heading of the table's column that holds `quantity`.
std::string_view heading_of(const chart_quantity& quantity);

enum class panel_verdict_kind : std::uint8_t { shown, no_values, all_the_same, repeats };

struct panel_verdict {
  panel_verdict_kind kind = panel_verdict_kind::shown;
  float value = 0;                         // all_the_same: the value
  std::optional<chart_quantity> repeated;  // repeats: the quantity it repeats
};

// Whether the panel of `quantity` over `rows` is shown. `paired`: a panel of two quantities (the
// impulses), judged by `quantity` alone and never a repeat.
panel_verdict judge_panel(const comparison_table& table, const std::vector<const case_row*>& rows,
                          const chart_quantity& quantity, const std::vector<chart_quantity>& shown, bool paired);

struct left_out_panel {
  chart_quantity quantity;
  panel_verdict verdict;
};

// "No panel of Condensed mass fraction, 0 in every case; of Exhaust molar mass, which repeats
// Molecular weight." (nothing when none is left out)
void append_left_out_panels(std::string& out, const std::vector<left_out_panel>& left_out,
                            const number_style& style);

}  // namespace tornevix
