// What the lines of a case of the modern layout state beyond its 41 values, noted into its
// details (reading/record/case_details.hpp) as the reader passes them on its way to the next
// marker: the run number before the heading, the ingredient lines' further fields, the total
// weight and the gram atoms before the chamber section, and each section's molar heats, moles and
// product list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "reading/record/case_details.hpp"

namespace tornevix {

// Empties the details for the next case, keeping the room they have taken.
void clear_case_details(case_details& details);

// The k of a 'Run k of N' line (leading blanks allowed), or nothing.
std::optional<std::uint32_t> run_number_of(std::string_view line);

// The run number of the case whose heading line follows `preceding` (the bytes right before the
// heading line, at most the last KiB): the k of a 'Run k of N' line that is one of the two whole
// lines (at most 255 bytes each, ended by the modern line ends) right before the heading, the nearer
// first. `from_start`: `preceding` begins at the print-out's first byte.
std::optional<std::uint32_t> run_number_before(std::string_view preceding, bool from_start);

// What the lines between the density line and the chamber section state: the total weight and the
// gram atoms block.
void note_mixture_line(case_details& details, std::string_view line);
// What an ingredient line states beyond its name and weight.
void note_ingredient_line(case_details& details, std::size_t ingredient, std::string_view line);
// What the lines between a section's values line and its molecular weight line state.
void note_section_line(section_details& section, std::string_view line);

}  // namespace tornevix
