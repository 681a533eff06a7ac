// What the lines of a chart of several print-outs are called: by what varies between them. Where
// each print-out has one chamber pressure and no two share it (a pressure study), a line is its
// pressure, in the print-out's units, atm with psi beside it ("68.05 atm (1000 psi)"), and the
// lines come in the order of their pressures; else it is the shortest distinct part of the
// print-out's name (its last folders and file name that tell it from the others, a common file
// extension left out), not its whole path.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/values.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

struct chamber_pressure_of {
  float atm = 0;
  float psi = 0;
};

// The one chamber pressure of `rows` (the same P(ATM) and P(PSI) in each); none for none or several.
std::optional<chamber_pressure_of> single_pressure(const std::vector<const case_row*>& rows);

// "68.05 atm (1000 psi)", the numbers as the table writes them.
std::string pressure_name(const chamber_pressure_of& pressure, const number_style& style);

// The shortest trailing part of each name, in whole folders and file name (split at / and \),
// that tells the names apart, without an extension they all share ("data15bar" for
// "study/data15bar.txt" beside "study/data18bar.txt"); the whole names where no part does.
std::vector<std::string> shortest_distinct_parts(const std::vector<std::string_view>& names);

// The folders all the names begin with, with their last /, or empty ("study/2024/").
std::string common_folders(const std::vector<std::string_view>& names);

struct line_naming {
  std::vector<std::string> names;   // of each line, as given
  std::vector<std::string> briefs;  // the same, shorter where it can be: "68.05 atm"
  std::vector<std::size_t> order;   // the lines in the order to draw them
  bool by_pressure = false;
};

// The names of the lines of print-outs whose cases are `rows_of[i]` and whose names are `sources[i]`.
line_naming name_lines(const std::vector<std::vector<const case_row*>>& rows_of,
                       const std::vector<std::string_view>& sources, const number_style& style);

}  // namespace tornevix
