// What a case of today's layout states beyond the 41 values, for the file mode's further column
// groups: the run number, the total weight, the gram atoms of each element, each ingredient's
// heat of formation, density and composition, and for the chamber and the exhaust the molar
// specific heats, the moles of gas and of condensed products and the product list. Each is read
// where it stands, from lines the reader passes on its way to the next marker; a line that is
// missing, or not in the layout's form, leaves its part empty: the details never fail a case.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reading/case_record.hpp"
#include "reading/gram_atoms_lines.hpp"
#include "reading/product_list_lines.hpp"

namespace tornevix {

struct ingredient_details {
  std::optional<float> heat_of_formation;  // D-H
  std::optional<float> density;            // DENS
  std::string composition;                 // as written, "1 CL   4 H    1 N    4 O"
};

// A chamber's or an exhaust's lines after its values line.
struct section_details {
  std::optional<float> gas_molar_heat;
  std::optional<float> total_molar_heat;
  std::optional<float> gas_moles;
  std::optional<float> condensed_moles;
  product_list products;  // read when products.state is list_feed::ended
  bool products_read() const { return products.state == list_feed::ended; }
};

struct case_details {
  std::optional<std::uint32_t> run;  // k of the 'Run k of N' line before the case
  std::optional<float> total_weight;
  gram_atoms_list atoms;  // read when atoms.state is list_feed::ended
  bool atoms_read() const { return atoms.state == list_feed::ended; }
  std::array<ingredient_details, highest_ingredient_index + 1> ingredients;
  section_details chamber;
  section_details exhaust;
};

// Empties the details for the next case, keeping the room they have taken.
void clear_case_details(case_details& details);

// The k of a 'Run k of N' line (leading blanks allowed), or nothing.
std::optional<std::uint32_t> run_number_of(std::string_view line);

// The run number of the case whose heading line follows `preceding` (the bytes right before the
// heading line, at most the last KiB): the k of a 'Run k of N' line that is one of the two whole
// lines (at most 255 bytes each, ended by today's line ends) right before the heading, the nearer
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
