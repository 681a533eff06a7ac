// Today's print-out layout: the same case record as the classic one, but each case block is
// found by its markers instead of by line counts. Lines end at CR LF, a lone CR or a lone LF, and
// a decimal comma is read as a decimal point.
//
// A case starts at its ingredient heading line (blanks, then "Code"). Its ingredient lines follow
// (code in columns 1 to 7, name in 9 to 40, amount from 41; a name too long continues on the next
// line after 8 blanks) up to an empty or blank line; then "THE PROPELLANT DENSITY", the chamber
// section ("***", then "T(K)" and the values line, then "THE MOL"), the exhaust section in the same
// form, and the performance heading "IMPULSE" with the frozen and shifting lines after it.
#pragma once

#include <string_view>

#include "classic/numbered_files.hpp"
#include "reading/case_record.hpp"

namespace tornevix {

// Whether `line` is an ingredient heading line: blanks, then "Code".
bool is_ingredient_heading(std::string_view line);
// Whether `line` opens a case of a print-out of several: blanks, then 'Run 1 of'.
bool is_first_run_line(std::string_view line);

// Reads lines into `line` up to the next ingredient heading line; false when the data end first.
bool find_case_heading(run_files& files, text& line);

// Reads the case whose heading line was just read into `record`. Every search for a marker stops
// with failure 62 at the end of the data and at the next case's heading line; an eleventh
// ingredient is failure 9.
void read_modern_case_block(run_files& files, text& line, case_record& record);

}  // namespace tornevix
