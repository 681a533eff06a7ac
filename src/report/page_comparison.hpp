// The report page's comparison of several print-outs: bars of the shifting impulse and of the
// shifting D-ISP, one per case, highest first. D-ISP bars are left out for cases whose density
// is a placeholder, and a note says how many.
#pragma once

#include <string>

#include "report/page.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// A bar's label is drawn in at most this many characters (shortened in the middle).
inline constexpr std::size_t bar_label_characters = 40;

// Appends the section.
void append_comparison(std::string& out, const comparison_table& table, const report_settings& settings);

}  // namespace tornevix
