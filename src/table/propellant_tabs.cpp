/*
 * Turns burn-rate texts and cases into the tabs of a propellant. A text is parsed by
 * read_burn_rate and converted by in_si_units; the bands then go through sort_and_check_bands, and
 * only bands that pass may go to propellant_tabs, which relies on their order and on their meeting
 * end to start.
 */
#include "table/propellant_tabs.hpp"

#include <algorithm>
#include <cmath>

#include "numbers/decimal_double.hpp"
#include "numbers/plain_math.hpp"

namespace tornevix {

namespace {

// The number must fill the whole text and be finite, so trailing characters make the field fail
// instead of being ignored.
std::optional<double> number_of(std::string_view text) {
  const std::optional<decimal_double> read = read_decimal_double(text);
  if (!read || read->length != text.size() || !std::isfinite(read->value)) return std::nullopt;
  return read->value;
}

// Metres per length unit and pascals per pressure unit.
struct unit_scales {
  double metres;
  double pascals;
};
unit_scales scales_of(burn_rate_unit unit) {
  switch (unit) {
    case burn_rate_unit::si: break;
    case burn_rate_unit::mm_mpa: return {1e-3, 1e6};
    case burn_rate_unit::in_psi: return {0.0254, pascals_per_psi};
  }
  return {1.0, 1.0};
}

}  // namespace

std::optional<given_burn_rate> read_burn_rate(std::string_view text) {
  std::vector<double> numbers;
  for (std::string_view rest = text;;) {
    const std::size_t comma = rest.find(',');
    const std::optional<double> number = number_of(rest.substr(0, comma));
    // A fifth number is refused before it is stored; three numbers are refused after the loop.
    if (!number || numbers.size() == 4) return std::nullopt;
    numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (numbers.size() != 2 && numbers.size() != 4) return std::nullopt;
  given_burn_rate given{numbers[0], numbers[1], std::nullopt, std::nullopt};
  if (numbers.size() == 4) {
    if (!(numbers[2] >= 0.0) || !(numbers[2] < numbers[3])) return std::nullopt;
    given.lowest_pressure = numbers[2];
    given.highest_pressure = numbers[3];
  }
  return given;
}

// `given` stays 0 here: with several bands the caller sets it, as sort_and_check_bands names the
// failing bands by it.
burn_rate_band in_si_units(const given_burn_rate& given, burn_rate_unit unit) {
  const unit_scales scales = scales_of(unit);
  burn_rate_band band;
  band.n = given.n;
  // The exponent moves the pressure scale into a. With a = 5 and n = 0.5 in mm/s and MPa, a
  // becomes 5 x 1e-3 x 1e6^-0.5 = 5e-6; at 4 MPa both forms give 10 mm/s.
  band.a = unit == burn_rate_unit::si ? given.a : given.a * scales.metres * power_of(scales.pascals, -given.n);
  if (given.lowest_pressure) band.lowest_pa = *given.lowest_pressure * scales.pascals;
  if (given.highest_pressure) band.highest_pa = *given.highest_pressure * scales.pascals;
  return band;
}

band_check sort_and_check_bands(std::vector<burn_rate_band>& bands) {
  std::stable_sort(bands.begin(), bands.end(),
                   [](const burn_rate_band& a, const burn_rate_band& b) { return a.lowest_pa < b.lowest_pa; });
  for (std::size_t b = 1; b < bands.size(); ++b) {
    const burn_rate_band& before = bands[b - 1];
    const burn_rate_band& after = bands[b];
    // Bounds are compared exactly, so neighbours must share the same value. Checking neighbours is
    // enough: once each pair meets, the bands form one unbroken range.
    if (before.highest_pa > after.lowest_pa) return {band_failure::overlap, before.given, after.given};
    if (before.highest_pa < after.lowest_pa) return {band_failure::gap, before.given, after.given};
  }
  return {};
}

// Cuts the pressure range at each band edge and each case boundary inside it. One band from 0 to
// 7e7 with cases at 2e6 and 4e6 is cut at 3e6 (if `boundary` leaves that unchanged), giving 0 to
// 3e6 with the first case and 3e6 to 7e7 with the second.
std::vector<propellant_tab> propellant_tabs(const std::vector<burn_rate_band>& bands,
                                            const std::vector<tab_case>& cases, double (*boundary)(double)) {
  std::vector<propellant_tab> tabs;
  if (bands.empty() || cases.empty()) return tabs;
  // Where one case's pressures end and the next one's begin.
  std::vector<double> case_ends;
  for (std::size_t c = 1; c < cases.size(); ++c)
    case_ends.push_back(boundary((cases[c - 1].chamber_pa + cases[c].chamber_pa) / 2.0));
  std::vector<double> edges;
  for (const burn_rate_band& band : bands) {
    edges.push_back(band.lowest_pa);
    edges.push_back(band.highest_pa);
  }
  const double lowest = bands.front().lowest_pa;
  const double highest = bands.back().highest_pa;
  for (const double end : case_ends)
    if (end > lowest && end < highest) edges.push_back(end);
  std::sort(edges.begin(), edges.end());
  // Bands that meet give the same edge twice; without this a tab of no width would appear.
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // Both indexes only move forward, as the edges ascend. Case boundaries below the first band are
  // no edges, but are still stepped over here, so the first tab gets the right case.
  std::size_t band = 0;
  std::size_t of_case = 0;
  for (std::size_t e = 1; e < edges.size(); ++e) {
    const double from = edges[e - 1];
    const double to = edges[e];
    while (band + 1 < bands.size() && bands[band].highest_pa <= from) ++band;
    while (of_case < case_ends.size() && case_ends[of_case] <= from) ++of_case;
    const tab_case& held = cases[of_case];
    tabs.push_back({from, to, bands[band].a, bands[band].n, held.k, held.t, held.m, of_case});
  }
  return tabs;
}

}  // namespace tornevix
