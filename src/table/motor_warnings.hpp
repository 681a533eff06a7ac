// The motor group's warnings: short words for what makes a case's own numbers unfit for a motor
// design program, each naming what it concerns:
//   placeholder density of NAME and NAME       an ingredient's DENS is a placeholder (or not read,
//                                               where another's density is given)
//   placeholder density of the mixture         the mixture's own density is one
//   failed shifting solution: WHY, WHY          IS EX not above 1, P* not below the chamber
//                                               pressure, C* more than 10% off the ideal c*
//   product name cut at 8 characters: NAME (no condensed fraction)
//   condensed product of unknown formula: NAME (no condensed fraction)
// TSV and CSV join them with "; ", JSON Lines lists them. The words hold no numbers, so that no
// decimal mark is in question.
#pragma once

#include <string>
#include <vector>

#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// The warnings of a row (its extras settled, motor_density.hpp), in the order above; none for a
// case without the details.
std::vector<std::string> motor_warnings(const comparison_table& table, const case_row& row,
                                        const case_extras& extras);

// The warnings of a row whose details were not read, from its 41 values alone: a placeholder
// density of the mixture, a shifting solution whose IS EX is not above 1 or whose P* is not below
// the chamber pressure (the ideal c* needs the details). Joined by "; ".
std::string joined_warnings_of_values(const case_row& row);

// What the report page tells of a row: from its details where `extras` holds them (the rows were
// read with them), else from its 41 values.
row_note report_note(const comparison_table& table, const case_row& row, const case_extras* extras);

// The same joined by "; ", as one field.
std::string joined_motor_warnings(const comparison_table& table, const case_row& row, const case_extras& extras);

}  // namespace tornevix
