// The fields of an ingredient line of the modern print-out after its name:
//       0 AMMONIUM PERCHLORATE              79,800    -601  0,00001   1 CL   4 H    1 N    4 O
// The code stands right-aligned in columns 1 to 7 and the name in 9 to 40; from column 41 come,
// each separated from the next by blanks, the weight, the heat of formation (D-H, CAL/GM), the
// density (DENS, LB/CU-IN) and the composition: counts and element symbols as text, up to the
// line's end. The real print-outs put the weight's end in column 48, D-H's in 56, DENS in 59 to 65
// and the composition from 66 on (a count in four columns, a blank, a symbol in two); other
// writers of the layout place them otherwise, so the fields are read by their words from column 41.
#pragma once

#include <string_view>

#include "reading/lines/line_words.hpp"

namespace tornevix {

inline constexpr std::size_t ingredient_fields_column = 41;

struct ingredient_fields_reading {
  float weight = 0.0f;
  float heat_of_formation = 0.0f;  // D-H
  float density = 0.0f;            // DENS
  // The composition as the line writes it, without blanks at its ends ("1 CL   4 H    1 N    4 O");
  // a view into the caller's line, empty where the line has none.
  std::string_view composition{};
  line_failure failure = line_failure::none;
};

// `other_line` when columns 1 to 7 hold no code (blanks, then digits) or column 8 is not blank, as
// on a line that carries on a name, or the line ends before column 41; `malformed` when the
// weight, D-H or DENS is missing or not a number.
ingredient_fields_reading read_ingredient_fields(std::string_view line);

}  // namespace tornevix
