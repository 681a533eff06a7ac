/*
 * Lines of one case come in one at a time, and what they state is stored in its case_details; a
 * line that can't be read is no error and leaves the plain values as they were. clear_case_details
 * therefore has to run before each case, or values of the case before would show through. The
 * states of the gram atoms and product lists decide how the next line is taken, so lines must come
 * in print-out order.
 */
#include "reading/blocks/detail_lines.hpp"

#include <charconv>

#include "reading/blocks/gram_atoms_lines.hpp"
#include "reading/blocks/heat_and_moles_lines.hpp"
#include "reading/blocks/ingredient_fields.hpp"
#include "reading/blocks/product_list_lines.hpp"
#include "reading/blocks/total_weight_line.hpp"
#include "reading/lines/line_fields.hpp"
#include "reading/lines/line_reader.hpp"

namespace tornevix {

namespace {

// Whether the gram atoms list has begun: its heading was seen.
constexpr bool listening(const gram_atoms_list& list) { return list.state == list_feed::more; }

}  // namespace

void clear_case_details(case_details& details) {
  details.run.reset();
  details.total_weight.reset();
  details.atoms.elements.clear();
  details.atoms.state = list_feed::failed;  // until its heading is seen
  details.atoms.failure = line_failure::none;
  for (ingredient_details& ingredient : details.ingredients) {
    ingredient.heat_of_formation.reset();
    ingredient.density.reset();
    ingredient.composition.clear();
  }
  for (section_details* section : {&details.chamber, &details.exhaust}) {
    section->gas_molar_heat.reset();
    section->total_molar_heat.reset();
    section->gas_moles.reset();
    section->condensed_moles.reset();
    start_product_list(section->products);
    section->products.state = list_feed::failed;  // until the section's values line is read
  }
}

// 'Run 12 of 40' gives 12; what follows ' of ' isn't looked at. A sign, a second blank before the
// number or a number too large for 32 bits gives nothing.
std::optional<std::uint32_t> run_number_of(std::string_view line) {
  std::string_view rest = trim_leading_blanks(line);
  if (!begins_with(rest, "Run ")) return std::nullopt;
  rest.remove_prefix(4);
  std::uint32_t run = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), run);
  if (error != std::errc{} ||
      !std::string_view(end, static_cast<std::size_t>(rest.data() + rest.size() - end)).starts_with(" of "))
    return std::nullopt;
  return run;
}

// Walks back from the end, one line a round. With 'Run 3 of 9', CR LF, CR LF (14 bytes, from the
// start), the first round finds an empty line at 12, the second the line from 0 to 10, giving 3.
std::optional<std::uint32_t> run_number_before(std::string_view preceding, bool from_start) {
  std::size_t at = preceding.size();
  for (int line = 0; line < 2; ++line) {
    if (at == 0) return std::nullopt;
    std::size_t end = at;
    if (preceding[at - 1] == '\n') end = at >= 2 && preceding[at - 2] == '\r' ? at - 2 : at - 1;
    else if (preceding[at - 1] == '\r') end = at - 1;
    else return std::nullopt;  // not at a line's start
    // Looking from the line's last byte back skips the line's own end, so a hit is the end of the
    // line before.
    const std::size_t before = preceding.find_last_of("\r\n", end == 0 ? std::string_view::npos : end - 1);
    std::size_t start = 0;
    if (end == 0) start = 0;
    else if (before != std::string_view::npos) start = before + 1;
    else if (!from_start) return std::nullopt;  // the line begins before what is known
    if (end == 0 && !from_start && before == std::string_view::npos) return std::nullopt;
    if (const auto run = run_number_of(preceding.substr(start, end - start))) return run;
    at = start;
  }
  return std::nullopt;
}

// An open gram atoms list takes the line alone, even the one that ends or fails it; the heading
// and the total weight are looked for only while no list is open.
void note_mixture_line(case_details& details, std::string_view line) {
  if (listening(details.atoms)) {
    feed_gram_atoms_list(details.atoms, line);
    return;
  }
  if (is_gram_atoms_heading(line)) {
    start_gram_atoms_list(details.atoms);
    return;
  }
  if (const total_weight_reading weight = read_total_weight_line(line); weight.failure == line_failure::none)
    details.total_weight = weight.grams;
}

// `ingredient` isn't checked here: it must be a valid index into the case's ingredients.
void note_ingredient_line(case_details& details, std::size_t ingredient, std::string_view line) {
  const ingredient_fields_reading fields = read_ingredient_fields(line);
  if (fields.failure != line_failure::none) return;
  ingredient_details& into = details.ingredients[ingredient];
  into.heat_of_formation = fields.heat_of_formation;
  into.density = fields.density;
  into.composition.assign(fields.composition);
}

void note_section_line(section_details& section, std::string_view line) {
  if (section.products.state == list_feed::more) {
    // The product list follows the moles line (and a blank line); the heat lines come before it.
    if (section.gas_moles) {
      feed_product_list(section.products, line);
      return;
    }
  }
  // Still reached with the product list open, as long as no moles line has been read.
  if (const number_pair_reading heats = read_molar_heats_line(line); heats.failure == line_failure::none) {
    section.gas_molar_heat = heats.gas;
    section.total_molar_heat = heats.other;
  } else if (const number_pair_reading moles = read_gas_and_condensed_moles_line(line);
             moles.failure == line_failure::none) {
    section.gas_moles = moles.gas;
    section.condensed_moles = moles.other;
    // Starting afresh here makes the line after the moles line the first one fed to the list.
    start_product_list(section.products);
  }
}

}  // namespace tornevix
