// The classic run's fixed texts: what it shows and the names of its two files, each defined here
// once, and the texts that take room in its text store for the whole run.
#pragma once

#include <array>
#include <string_view>

#include "reading/lines/line_fields.hpp"

namespace tornevix {

inline constexpr std::string_view credit_line = "Tornevix team    info@tornevix.example";
static_assert(credit_line.size() == 38);
inline constexpr std::string_view extracting_message = "Extracting data...";
inline constexpr std::string_view done_message = "DONE";

inline constexpr std::string_view print_out_name = "PRINT.TXT";
// The results file's name as the tool spells it when it opens the file. The file that appears is
// "TORNEVIX.TXT": names reach the file system upper-cased (file_system_name).
inline constexpr std::string_view results_file_name_as_spelt = "Tornevix.txt";

// The texts above that take room in the text store for the whole run.
inline constexpr std::array<std::string_view, 7> texts_kept_for_the_run{
    credit_line,  extracting_message, print_out_name,         results_file_name_as_spelt,
    done_message, chamber_marker,     molecular_weight_marker};

// On standard error after the report of a classic run that found no PRINT.TXT (run, perhaps, with
// a print-out on its standard input or meant to be named).
inline constexpr std::string_view no_print_out_here =
    "tornevix: no PRINT.TXT here; to read print-outs by name: tornevix FILE... (tornevix --help)\n";

// On standard error after the report of a classic run whose print-out looks like the modern layout.
inline constexpr std::string_view modern_layout_hint =
    "\nHint: PRINT.TXT looks like a print-out of today's layout; run tornevix --layout=modern to read it.\n";

}  // namespace tornevix
