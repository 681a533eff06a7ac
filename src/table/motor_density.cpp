/*
 * Settles the mixture density of a case for the motor columns and reads the option that overrides
 * an ingredient's density. read_density_option turns one text into a name and kg/m3;
 * settle_motor_density takes such densities already arranged by table column and writes the result
 * and the placeholder marks into the case's extras. print_out_density_is_placeholder judges the
 * print-out alone. Both judge a density by the same helper, in LB/CU-IN and before any conversion.
 */
#include "table/motor_density.hpp"

#include <cmath>

#include "numbers/decimal_double.hpp"

namespace tornevix {

namespace {

constexpr std::size_t density_lb_per_cu_in_value = 0;
constexpr std::size_t density_g_per_cc_value = 1;

bool below_placeholder_line(double lb_per_cu_in) {
  // Written as a negation so that a NaN counts as below the line; exactly 0.001 does not.
  return !(lb_per_cu_in >= placeholder_density_below_lb_per_cu_in);
}

std::optional<double> given_for(const given_densities& given, std::uint32_t column) {
  return column < given.size() ? given[column] : std::nullopt;
}

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (folded(a[i]) != folded(b[i])) return false;
  return true;
}

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// kg/m3 per unit of a density, by the unit's text; nothing for another text.
std::optional<double> density_unit(std::string_view unit) {
  if (unit.empty() || same_folded(unit, "g/cc") || same_folded(unit, "g/cm3")) return 1000.0;
  if (same_folded(unit, "kg/m3")) return 1.0;
  if (same_folded(unit, "lb/in3")) return kg_per_m3_per_lb_per_cu_in;
  return std::nullopt;
}

}  // namespace

std::optional<given_density> read_density_option(std::string_view text) {
  // Splitting at the last sign lets a name contain '=' itself: "A=B=1.8" gives the name "A=B".
  const std::size_t equals = text.rfind('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = without_blanks(text.substr(0, equals));
  const std::string_view value = text.substr(equals + 1);
  if (name.empty() || value.empty()) return std::nullopt;
  const std::optional<decimal_double> read = read_decimal_double(value);
  if (!read || !std::isfinite(read->value) || !(read->value > 0.0)) return std::nullopt;
  const double number = read->value;
  // Whatever follows the number must be blank or a known unit, so trailing text makes the option
  // fail.
  const std::optional<double> unit = density_unit(without_blanks(value.substr(read->length)));
  if (!unit) return std::nullopt;
  const double kg_per_m3 = number * *unit;
  // Checked again after conversion because a finite number can overflow here: 1e306 g/cc times
  // 1000 is infinite.
  if (!std::isfinite(kg_per_m3) || !(kg_per_m3 > 0.0)) return std::nullopt;
  return given_density{std::string(name), kg_per_m3};
}

bool print_out_density_is_placeholder(const case_row& row, const case_extras* extras) {
  if (below_placeholder_line(static_cast<double>(row.values[density_lb_per_cu_in_value]))) return true;
  if (extras == nullptr) return false;
  for (std::size_t k = 0; k < row.ingredient_count; ++k) {
    const std::optional<float>& density = extras->density[k];
    if (density && row.amounts[k] > 0.0F && below_placeholder_line(static_cast<double>(*density))) return true;
  }
  return false;
}

void settle_motor_density(const case_row& row, case_extras& extras, const given_densities& given) {
  // Earlier results are cleared before the early return, so a case without details ends with no
  // density and no marks, and a repeated call starts afresh.
  extras.placeholder_ingredients = 0;
  extras.placeholder_density = false;
  std::optional<double>& density = extras.motor[motor_density_value];
  density.reset();
  if (!extras.details_read) return;
  std::uint16_t placeholders = 0;  // DENS below the line, of an amount above 0, nothing given
  std::uint16_t unknown = 0;       // no DENS read, nothing given
  bool any_given = false;
  double weight = 0.0;
  double volume = 0.0;
  for (std::size_t k = 0; k < row.ingredient_count; ++k) {
    // Bit k stands for ingredient slot k, so the 16-bit masks need slots below 16.
    const auto bit = static_cast<std::uint16_t>(1U << k);
    const double amount = static_cast<double>(row.amounts[k]);
    double kg_per_m3 = 0.0;
    if (const std::optional<double> value = given_for(given, row.columns[k])) {
      any_given = true;
      kg_per_m3 = *value;
    } else if (extras.density[k]) {
      const double lb_per_cu_in = static_cast<double>(*extras.density[k]);
      if (amount > 0.0 && below_placeholder_line(lb_per_cu_in)) placeholders |= bit;
      kg_per_m3 = lb_per_cu_in * kg_per_m3_per_lb_per_cu_in;
    } else {
      // Counts only if some other ingredient has a given density; otherwise the print-out's own
      // mixture density is used and this mask is ignored.
      if (amount > 0.0) unknown |= bit;
      continue;
    }
    weight += amount;
    // An amount of 0 is skipped because over a density of 0 it would make the volume NaN.
    if (amount != 0.0) volume += amount / kg_per_m3;
  }
  if (!any_given) {
    extras.placeholder_ingredients = placeholders;
    extras.placeholder_density =
        placeholders != 0 || below_placeholder_line(static_cast<double>(row.values[density_lb_per_cu_in_value]));
    if (!extras.placeholder_density) density = static_cast<double>(row.values[density_g_per_cc_value]) * 1000.0;
    return;
  }
  extras.placeholder_ingredients = static_cast<std::uint16_t>(placeholders | unknown);
  extras.placeholder_density = extras.placeholder_ingredients != 0;
  if (extras.placeholder_density || !(weight > 0.0) || !(volume > 0.0)) return;
  // For example 80 g at 2000 kg/m3 and 20 g at 1000 give 100 / (0.04 + 0.02), about 1667 kg/m3;
  // the unit of weight cancels out.
  const double mixture = weight / volume;
  if (std::isfinite(mixture)) density = mixture;
}

}  // namespace tornevix
