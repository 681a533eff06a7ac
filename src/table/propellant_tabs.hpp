// The propellant of a motor file (openMotor's .ric, openmotor_file.hpp): its burn rate as the
// command line gives it (--burn-rate=A,N or A,N,PMIN,PMAX, in the units of --burn-rate-units),
// and its tabs: the pieces of the pressure axis on which both one burn-rate band and one case
// hold. The case of a pressure is the one whose chamber pressure is nearest, so neighbouring
// cases meet halfway between their pressures; a band without bounds covers 0 to 7e7 Pa, the
// range openMotor takes. The tabs come in the order of their pressures, each ending where the
// next begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tornevix {

// The units of a burn rate r = a p^n: SI (m/s, Pa), mm/s and MPa (as Nakka's tables give them),
// in/s and psi.
enum class burn_rate_unit : std::uint8_t { si, mm_mpa, in_psi };

inline constexpr double pascals_per_psi = 6894.757293168361;  // 0.45359237 kg x 9.80665 / 0.0254^2
inline constexpr double highest_tab_pressure_pa = 7e7;

// A band as given, in its units.
struct given_burn_rate {
  double a = 0.0;
  double n = 0.0;
  std::optional<double> lowest_pressure;
  std::optional<double> highest_pressure;
};

// A, N or A, N, PMIN, PMAX: numbers as C writes them (a point, an exponent), separated by commas,
// the bounds PMIN below PMAX and not below 0. Nothing for any other text.
std::optional<given_burn_rate> read_burn_rate(std::string_view text);

// A band in SI: r (m/s) = a p^n for p (Pa) from `lowest_pa` to `highest_pa`.
struct burn_rate_band {
  double a = 0.0;
  double n = 0.0;
  double lowest_pa = 0.0;
  double highest_pa = highest_tab_pressure_pa;
  std::size_t given = 0;  // which --burn-rate it is, from 0
};

// The band in SI: a x (metres per length unit) x (pascals per pressure unit)^-n, the bounds in
// Pa (0 and 7e7 where none are given).
burn_rate_band in_si_units(const given_burn_rate& given, burn_rate_unit unit);

// Why bands cannot make one burn rate: two cover the same pressures, or the pressures between
// two are covered by none (tabs must meet end to start).
enum class band_failure : std::uint8_t { none, overlap, gap };
struct band_check {
  band_failure failure = band_failure::none;
  std::size_t first = 0;  // the bands of the failure, by their `given`
  std::size_t second = 0;
};
// The bands sorted by their lowest pressure (in place) and checked.
band_check sort_and_check_bands(std::vector<burn_rate_band>& bands);

// A case of the propellant: its chamber pressure and the values of its tabs.
struct tab_case {
  double chamber_pa = 0.0;
  double k = 0.0;
  double t = 0.0;
  double m = 0.0;
};

struct propellant_tab {
  double lowest_pa = 0.0;
  double highest_pa = 0.0;
  double a = 0.0;
  double n = 0.0;
  double k = 0.0;
  double t = 0.0;
  double m = 0.0;
  std::size_t case_index = 0;  // in the cases given
};

// The tabs of sorted, checked bands and of cases in the order of their chamber pressures, no two
// the same. `boundary` gives a pressure halfway between two cases as it will be written, so that
// a tab ends exactly where the next begins.
std::vector<propellant_tab> propellant_tabs(const std::vector<burn_rate_band>& bands,
                                            const std::vector<tab_case>& cases, double (*boundary)(double));

}  // namespace tornevix
