// What a case of the modern layout states beyond the 41 values, for the file mode's further column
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

#include "reading/record/case_record.hpp"
#include "reading/record/detail_lists.hpp"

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

}  // namespace tornevix
