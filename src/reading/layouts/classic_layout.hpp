// The classic print-out layout, read by line counts and two kinds of marker line. After the
// print-out's first line, which is never looked at, each case block has: 4 heading lines; the
// ingredient lines (name in columns 1 to 40, amount from column 41) up to an empty line (a line of
// blanks is an ingredient line); the density line (values at columns 27 and 47); a line beginning
// "***" and the chamber line 3 lines after it (9 values); a line beginning "THE MOL" (the molecular
// weight from column 39) and the exhaust line 5 lines after it (9 values); the next "THE MOL" line,
// the frozen performance line 5 lines after it (9 values) and the shifting line right after that
// (10 values). Lines end by the classic rules.
#pragma once

#include <optional>

#include "numbers/decoding.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/record/case_record.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

// Reads the print-out's first line, which is never looked at; an empty print-out is failure 62.
std::optional<read_failure> skip_first_line(line_reader& lines);
// Whether another case block follows: true while any byte is left before the end of the data.
// nullopt with `failure` set when the look failed.
std::optional<bool> another_case_block(line_reader& lines, read_failure& failure);

// Reads one case block into `record`, from the line after the previous block's shifting line (or
// after the first line). An eleventh ingredient line is failure 9, a value line short of values 5,
// a value beyond single precision 6, the data ending inside the block 62.
// `long_ones`: how a field of 19 digits or more is read (numbers/decoding.hpp).
std::optional<read_failure> read_classic_case(line_reader& lines, case_record& record,
                                              long_mantissas long_ones = long_mantissas::read_as_zero);

}  // namespace tornevix
