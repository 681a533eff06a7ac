// The report page's sweeps: for each print-out that is a sweep, line charts of its impulses,
// chamber temperature, C* and molecular weight against one x; print-outs with the same
// ingredients and x share one chart per quantity, one line per print-out, with a legend.
#pragma once

#include <string>

#include "report/page.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// Appends the section, when the table holds a sweep.
void append_sweeps(std::string& out, const comparison_table& table, const report_settings& settings);

}  // namespace tornevix
