/*
 * Makes one openMotor propellant file out of the cases of a merged table, and words the refusals
 * and notes that go with it. Nothing is written to disk or shown here: plan_motor_file returns the
 * bytes and the lines to tell, and the checks return their refusal as text, empty when there is
 * none. The burn rates are checked from the settings alone, and must be checked before a plan is
 * made, as the plan does not look at the outcome of its own band check. The given densities are
 * settled into the merged table, from which the plan then gathers its cases. Values are mostly
 * rounded as the file writes them before they are tested, so that a check judges what openMotor
 * will read.
 */
#include "cli/motor_file_run.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "cli/shown_names.hpp"
#include "numbers/shortest_number_text.hpp"
#include "numbers/significant_number_text.hpp"
#include "report/x_ingredient.hpp"
#include "table/motor_values.hpp"
#include "table/motor_warnings.hpp"
#include "table/openmotor_file.hpp"
#include "table/propellant_tabs.hpp"

namespace tornevix {

namespace {

// openMotor's ranges of a propellant's values: a value outside is silently taken as its limit.
constexpr double lowest_density = 1.0;
constexpr double highest_density = 10000.0;
// The lower limit of k has no constant: out_of_range asks for more than 1, with 1 itself refused.
constexpr double highest_k = 10.0;
constexpr double lowest_t = 1.0;
constexpr double highest_t = 10000.0;
// In g/mol; the lower limit is again an open one, above 0.
constexpr double highest_m = 100.0;
// In m/(s Pa^n), so a band must be in SI units before it is held against these two.
constexpr double lowest_a = 1e-8;
constexpr double highest_a = 2.0;
// Used with both signs: n may run from -0.99 to 0.99.
constexpr double highest_n = 0.99;

// The compositions told when the cases hold more than one, at most.
constexpr std::size_t compositions_listed = 12;
// Bounds the rows held at once while gathering, however many a print-out has.
constexpr std::size_t rows_per_pass = 256;

std::string text_of(double value, int digits = derived_significant_digits) {
  return std::string(significant_number_text(value, digits).view());
}

// A name from a print-out or the command line in a message: in double quotes, or quoted as file
// names are when it holds what a terminal would act on (as the --report-x refusal names them).
std::string quoted(std::string_view name) {
  std::string shown = shown_name(name);
  return shown == name ? "\"" + shown + "\"" : shown;
}

// "case 6 of runs/KNSB 30bar.txt"
std::string case_named(const comparison_table& table, std::uint32_t source, std::uint32_t case_number) {
  return "case " + std::to_string(case_number) + " of " + shown_name(table.sources[source]);
}

// The bands of --burn-rate in SI, each value as the file writes it.
std::vector<burn_rate_band> written_bands(const file_mode_settings& file_mode) {
  std::vector<burn_rate_band> bands;
  for (std::size_t b = 0; b < file_mode.burn_rates.size(); ++b) {
    const std::optional<given_burn_rate> given = read_burn_rate(file_mode.burn_rates[b]);
    if (!given) continue;  // the command line took only what reads
    // Units are converted first and rounded after, as it is the SI values that the file holds.
    burn_rate_band band = in_si_units(*given, file_mode.burn_rate_units);
    band.a = as_written(band.a, motor_file_pressure_digits);
    band.n = as_written(band.n, motor_file_pressure_digits);
    band.lowest_pa = as_written(band.lowest_pa, motor_file_pressure_digits);
    band.highest_pa = as_written(band.highest_pa, motor_file_pressure_digits);
    // The position on the command line travels with the band, since sorting the bands loses it and
    // messages must still quote the option as it was given.
    band.given = b;
    bands.push_back(band);
  }
  return bands;
}

// `given` is the position among the --burn-rate options, not a place in a sorted list of bands.
std::string band_named(const file_mode_settings& file_mode, std::size_t given) {
  return "--burn-rate=" + file_mode.burn_rates[given];
}

// A pressure between two cases as the file writes it.
double written_pressure(double pa) { return as_written(pa, motor_file_pressure_digits); }

// One case of the composition, with what the motor file takes of it.
struct motor_case {
  std::uint32_t source = 0;
  std::uint32_t case_number = 0;
  // Not rounded: the sorting and the check for equal pressures use the value as computed from the
  // row.
  double chamber_pa = 0.0;
  // Index 1 is k, 2 the chamber temperature in K and 3 the exhaust molar mass in g/mol; the
  // density and the frozen C* have named indexes. An entry is empty when the case has no such
  // value.
  std::array<std::optional<double>, motor_value_count> values{};
  std::string placeholder;  // the warning of its placeholder density, or empty
  std::uint8_t flags = 0;
};

// A composition: the ingredient columns and amounts of a case, in column order.
struct composition {
  // Pairs of column index and amount. Two cases have one composition when these lists are equal,
  // amounts compared exactly.
  std::vector<std::pair<std::uint32_t, float>> amounts;
  std::uint32_t source = 0;  // its first case
  std::uint32_t case_number = 0;
  std::string words;  // "POTASSIUM NITRATE 65, SORBITOL 35", in the first case's order
};

composition composition_of(const comparison_table& table, const case_row& row) {
  composition held;
  held.source = row.source;
  held.case_number = row.case_number;
  for (std::size_t k = 0; k < row.ingredient_count; ++k) {
    held.amounts.emplace_back(row.columns[k], row.amounts[k]);
    if (k > 0) held.words += ", ";
    held.words.append(table.ingredient_columns[row.columns[k]]).append(" ");
    append_shortest_number_text(held.words, row.amounts[k]);
  }
  // Sorted only after the words are made: a case listing column 4 before column 1 keeps that order
  // in its words, yet equals a case listing them the other way round.
  std::sort(held.amounts.begin(), held.amounts.end());
  return held;
}

// What the pass over the rows found.
struct gathered_cases {
  std::vector<composition> compositions;  // the first ones found, at most compositions_listed + 1
  std::vector<motor_case> cases;          // of the first composition
};

// Index of the chamber pressure among a row's values, in psi; take_row turns it into Pa.
constexpr std::size_t chamber_p_psi_value = 5;

// Takes one row into what the pass found; false once enough compositions are found to refuse.
bool take_row(const comparison_table& table, const case_row& row, const case_extras& extras,
              gathered_cases& into) {
  composition found = composition_of(table, row);
  const auto known = std::find_if(into.compositions.begin(), into.compositions.end(),
                                  [&](const composition& held) { return held.amounts == found.amounts; });
  if (known == into.compositions.end()) {
    // Up to 13 compositions are kept, one more than is listed, so that the refusal can say "more
    // than 12". The next new one after that ends the pass, as nothing further would change the
    // message.
    if (into.compositions.size() > compositions_listed) return false;
    into.compositions.push_back(std::move(found));
  } else if (known != into.compositions.begin()) {
    // A case of a later composition that is already known adds nothing: there is a refusal to
    // come, and its first case is on record.
    return true;
  }
  // From the second composition on the refusal is certain. Cases gathered before that stay in the
  // list, so a filled list alone does not mean that the cases can be used; cases_refused looks at
  // the compositions first.
  if (into.compositions.size() > 1) return true;  // refused: its cases are not needed
  motor_case& held = into.cases.emplace_back();
  held.source = row.source;
  held.case_number = row.case_number;
  held.chamber_pa = static_cast<double>(row.values[chamber_p_psi_value]) * pascals_per_psi;
  held.values = extras.motor;
  held.flags = extras.motor_flags;
  // Relies on motor_warnings giving at least one warning for such a row, with the placeholder's in
  // front; `front()` on an empty list would be undefined.
  if (extras.placeholder_density) held.placeholder = motor_warnings(table, row, extras).front();
  return true;
}

// Reads the rows of every print-out in argument order, so the first composition and the first case
// named are those of the earliest argument. An error of table_rows is passed on at once, with
// `into` filled only in part.
platform::os_error gather(const std::vector<print_out_result>& results, const merged_table& merged,
                          gathered_cases& into) {
  std::vector<case_row> rows;
  std::vector<case_extras> extras;
  for (std::size_t source = 0; source < results.size(); ++source) {
    // A print-out of 600 rows takes three passes, from rows 0, 256 and 512. The loop inside goes
    // by the rows actually handed back, not by the number asked for.
    for (std::size_t first = 0; first < results[source].rows.size(); first += rows_per_pass) {
      if (const platform::os_error error =
              table_rows(results, merged, source, first, rows_per_pass, rows, &extras);
          error != platform::os_error::none)
        return error;
      for (std::size_t r = 0; r < rows.size(); ++r)
        if (!take_row(merged.table, rows[r], extras[r], into)) return platform::os_error::none;
    }
  }
  return platform::os_error::none;
}

std::vector<std::string> compositions_refused(const comparison_table& table, const gathered_cases& gathered) {
  std::vector<std::string> lines;
  // With 13 kept, 12 are listed and the heading says "more than 12"; with 3 kept, it says 3 and
  // lists them all.
  const std::size_t shown = std::min(gathered.compositions.size(), compositions_listed);
  lines.push_back("the cases hold " +
                  std::string(gathered.compositions.size() > compositions_listed ? "more than " : "") +
                  std::to_string(shown) + " compositions, and a motor file holds one propellant:");
  for (std::size_t c = 0; c < shown; ++c) {
    const composition& held = gathered.compositions[c];
    lines.push_back("  " + std::to_string(c + 1) + ". " + held.words +
                    " (first: " + case_named(table, held.source, held.case_number) + ")");
  }
  lines.emplace_back(
      "take the cases of one with --cases=LIST (a pressure study of one sweep a file: --cases=6 takes the "
      "sixth case of every file), or name fewer print-outs");
  return lines;
}

// Why a case cannot go into the motor file; empty: it can.
std::string case_refused(const comparison_table& table, const motor_case& held) {
  const std::string named = case_named(table, held.source, held.case_number);
  // Asked before the values, because a placeholder may stand as a number in the density's place
  // and would then pass the check below.
  if (!held.placeholder.empty())
    return named + " has a " + held.placeholder + ": give the ingredients' densities with --density=NAME=VALUE";
  // The indexes are those of `motor_case::values`, and out_of_range and plan_motor_file use the
  // same ones. A value they read must be named here, as they take it without asking whether it is
  // there.
  static constexpr std::array<std::pair<std::size_t, std::string_view>, 4> needed{{
      {motor_density_value, "density"},
      {1, "k (the chamber's CP/CV)"},
      {2, "chamber temperature"},
      {3, "exhaust molar mass (it needs the total weight and the chamber's moles of gas)"},
  }};
  for (const auto& [value, words] : needed)
    if (!held.values[value]) return named + " states no " + std::string(words);
  return {};
}

// Why the case's shifting solution keeps it out of the motor file; empty: it does not.
std::string shifting_refused(const comparison_table& table, const motor_case& held) {
  if ((held.flags & motor_flag::shifting_failed) == 0) return {};
  return case_named(table, held.source, held.case_number) +
         " has a failed shifting solution, whose values openMotor cannot use";
}

// The value as written, and why it is outside openMotor's range; empty: inside.
std::string out_of_range(const comparison_table& table, const motor_case& held) {
  // Call only after case_refused has found nothing: the four values are dereferenced unasked.
  const std::string named = case_named(table, held.source, held.case_number);
  const double density = as_written(*held.values[motor_density_value], motor_file_value_digits);
  const double k = as_written(*held.values[1], motor_file_value_digits);
  const double t = as_written(*held.values[2], motor_file_value_digits);
  const double m = as_written(*held.values[3], motor_file_value_digits);
  // Each test is written as "not inside" rather than "below or above", so that a NaN, for which
  // every comparison is false, is refused too.
  if (!(density >= lowest_density && density <= highest_density))
    return named + ": its density, " + text_of(density) + " kg/m3, is outside openMotor's 1 to 10000 kg/m3";
  if (!(k > 1.0 && k <= highest_k))
    return named + ": its k, " + text_of(k) + ", is outside openMotor's above 1 up to 10";
  if (!(t >= lowest_t && t <= highest_t))
    return named + ": its chamber temperature, " + text_of(t) + " K, is outside openMotor's 1 to 10000 K";
  if (!(m > 0.0 && m <= highest_m))
    return named + ": its exhaust molar mass, " + text_of(m) + " g/mol, is outside openMotor's up to 100 g/mol";
  return {};
}

// The refusals of the cases gathered, in order: their compositions, each case's own, two cases of
// one chamber pressure, and densities that differ.
std::vector<std::string> cases_refused(const comparison_table& table, const gathered_cases& gathered) {
  // The order matters: the compositions come before the cases, since cases of a mixed table are
  // gathered only in part, and within a case the missing values come before the ranges, which read
  // them. Apart from the list of compositions, the first refusal found is the only one told.
  if (gathered.cases.empty()) return {"no case was read to make the propellant of"};
  if (gathered.compositions.size() > 1) return compositions_refused(table, gathered);
  for (const motor_case& held : gathered.cases) {
    if (std::string why = case_refused(table, held); !why.empty()) return {why};
    if (std::string why = out_of_range(table, held); !why.empty()) return {why};
    if (std::string why = shifting_refused(table, held); !why.empty()) return {why};
  }
  const motor_case& first = gathered.cases.front();
  for (const motor_case& held : gathered.cases) {
    // Compared as written: densities that differ only in digits the file drops count as one. The
    // loop above has made sure that every case has a density.
    if (&held != &first && as_written(*held.values[motor_density_value], motor_file_value_digits) !=
                               as_written(*first.values[motor_density_value], motor_file_value_digits))
      return {case_named(table, first.source, first.case_number) + " and " +
              case_named(table, held.source, held.case_number) +
              " have different densities: a propellant has one"};
  }
  // Looks at each pair once. The pressures are compared exactly and unrounded, so two cases a hair
  // apart both stay. The pressure is what orders the cases, so two at the same one could not be
  // told apart by it.
  for (std::size_t a = 0; a < gathered.cases.size(); ++a)
    for (std::size_t b = a + 1; b < gathered.cases.size(); ++b)
      if (gathered.cases[a].chamber_pa == gathered.cases[b].chamber_pa)
        return {case_named(table, gathered.cases[a].source, gathered.cases[a].case_number) + " and " +
                case_named(table, gathered.cases[b].source, gathered.cases[b].case_number) +
                " have the same chamber pressure: take one of them with --cases, or name fewer print-outs"};
  return {};
}

std::string pressure_words(double pa) { return text_of(pa / 1e6) + " MPa"; }

}  // namespace

// The noun follows the number of rows and the verb the number warned: "1 of 40 cases has", "3 of
// 40 cases have", "1 of 1 case has".
std::string motor_warnings_line(const motor_warning_count& count, const table_style& style) {
  std::string line = std::to_string(count.warned) + " of " + std::to_string(count.rows) +
                     (count.rows == 1 ? " case" : " cases") + (count.warned == 1 ? " has" : " have") +
                     (has_group(style, column_group::motor) ? " warnings in the WARNINGS column"
                                                            : " warnings (--columns with motor names them)");
  if (count.placeholders > 0)
    line += "; " + std::to_string(count.placeholders) +
            (count.placeholders == 1 ? " has a placeholder density" : " have placeholder densities") +
            ": give the ingredients' densities with --density=NAME=VALUE";
  return line;
}

std::string refused_burn_rates(const file_mode_settings& file_mode) {
  // Without a motor file to write, the bands are not looked at.
  if (file_mode.openmotor.empty()) return {};
  std::vector<burn_rate_band> bands = written_bands(file_mode);
  // Each band is checked alone before the bands are checked against each other, in the order
  // given, so the first bad option is the one named.
  for (const burn_rate_band& band : bands) {
    const std::string named = band_named(file_mode, band.given);
    if (!(band.n >= -highest_n && band.n <= highest_n))
      return named + ": its n, " + text_of(band.n) + ", is outside openMotor's -0.99 to 0.99";
    if (!(band.a >= lowest_a && band.a <= highest_a)) {
      std::string why =
          named + ": its a is " + text_of(band.a) + " m/(s Pa^n) in SI units, outside openMotor's 1e-08 to 2";
      // An `a` meant for mm/s and MPa but read as SI is far off the range, so the hint names the
      // other units; when a unit was chosen already, it is left out.
      if (file_mode.burn_rate_units == burn_rate_unit::si)
        why += " (for mm/s and MPa, give --burn-rate-units=mm-mpa; for in/s and psi, in-psi)";
      return why;
    }
    if (!(band.lowest_pa >= 0.0 && band.highest_pa <= highest_tab_pressure_pa))
      return named + ": its pressures reach " + text_of(band.highest_pa) + " Pa, beyond openMotor's 7e+07 Pa";
  }
  // Sorts `bands` in place. The two positions in its result are those of the command line, which
  // is why band_named can take them directly.
  const band_check checked = sort_and_check_bands(bands);
  switch (checked.failure) {
    case band_failure::none: break;
    case band_failure::overlap:
      return band_named(file_mode, checked.first) + " and " + band_named(file_mode, checked.second) +
             " cover the same pressures: give bands that meet end to start (A,N,PMIN,PMAX)";
    case band_failure::gap:
      return band_named(file_mode, checked.first) + " and " + band_named(file_mode, checked.second) +
             " leave the pressures between them without a burn rate: give bands that meet end to start";
  }
  return {};
}

std::string refused_case_numbers(const file_mode_settings& file_mode,
                                 const std::vector<print_out_result>& results) {
  if (!file_mode.cases) return {};
  // Pointers into `results`, so that no list of ranges is copied; they are used only within this
  // call.
  std::vector<const std::vector<case_range>*> each;
  each.reserve(results.size());
  for (const print_out_result& result : results) each.push_back(&result.case_numbers);
  const std::vector<case_range> present = joined_case_numbers(each);
  // Only a number found in none of the print-outs is missing: with --cases=6, one file that has a
  // case 6 is enough, even if the others end at case 4.
  const std::vector<case_range> missing = numbers_missing(*file_mode.cases, present);
  if (missing.empty()) return {};
  // Singular only for a single range of a single number: 7 to 7 is "case 7", while 7 to 9, or 7
  // and 9 apart, are "cases".
  const bool one = missing.size() == 1 && missing.front().first == missing.front().last;
  return "--cases: no print-out read has case" + std::string(one ? " " : "s ") + case_ranges_text(missing) +
         (present.empty() ? std::string("; none holds a case read whole")
                          : "; the print-outs read have cases " + case_ranges_text(present));
}

std::string settle_given_densities(const file_mode_settings& file_mode, merged_table& merged) {
  const std::vector<std::string>& columns = merged.table.ingredient_columns;
  // One empty slot per ingredient column, at the column's own index; whatever was there before is
  // dropped.
  merged.densities.assign(columns.size(), std::nullopt);
  for (const given_density& given : file_mode.densities) {
    const x_ingredient_choice choice = choose_x_ingredient(given.name, columns, true);
    if (choice.failure != x_ingredient_failure::none)
      return "--density for " + quoted(given.name) + ": " + x_ingredient_failure_words(choice, shown_name);
    // A name may stand for several columns, and each of them gets the density.
    for (const std::uint32_t column : choice.columns) {
      std::optional<double>& density = merged.densities[column];
      // Two options may reach the same column. Giving 1841 twice is accepted, 1841 and then 1900
      // is refused. After a refusal the densities settled so far remain in `merged`.
      if (density && *density != given.kg_per_m3)
        return "--density gives " + quoted(columns[column]) + " two densities, " + text_of(*density) + " and " +
               text_of(given.kg_per_m3) + " kg/m3";
      density = given.kg_per_m3;
    }
  }
  return {};
}

// Returns nothing in two cases, which the caller tells apart by `rows_error`: when it is set, the
// rows could not be read and `refusal` is left untouched; otherwise `refusal` holds the lines to
// tell, the first of them naming the option. With a plan returned, `refusal` is empty.
std::optional<motor_file_plan> plan_motor_file(const std::vector<print_out_result>& results,
                                               const merged_table& merged, const file_mode_settings& file_mode,
                                               std::vector<std::string>& refusal,
                                               platform::os_error& rows_error) {
  const comparison_table& table = merged.table;
  gathered_cases gathered;
  rows_error = gather(results, merged, gathered);
  if (rows_error != platform::os_error::none) return std::nullopt;
  const std::string shown_file = shown_name(file_mode.openmotor);
  refusal = cases_refused(table, gathered);
  if (!refusal.empty()) {
    refusal.front() = "--openmotor=" + shown_file + ": " + refusal.front();
    return std::nullopt;
  }
  std::vector<motor_case> cases = gathered.cases;
  // From here on `cases` runs from the lowest chamber pressure to the highest. cases_refused has
  // ruled out equal pressures, so the order does not depend on that of the arguments.
  std::stable_sort(cases.begin(), cases.end(),
                   [](const motor_case& a, const motor_case& b) { return a.chamber_pa < b.chamber_pa; });
  std::vector<tab_case> tab_cases;
  tab_cases.reserve(cases.size());
  // Built in step with `cases`: index c means the same case in both, and the tabs refer back by
  // that index.
  for (const motor_case& held : cases)
    tab_cases.push_back({held.chamber_pa, as_written(*held.values[1], motor_file_value_digits),
                         as_written(*held.values[2], motor_file_value_digits),
                         as_written(*held.values[3], motor_file_value_digits)});
  std::vector<burn_rate_band> bands = written_bands(file_mode);
  // Repeated for its sorting alone: written_bands gives the bands in the order of the command
  // line.
  sort_and_check_bands(bands);  // checked before anything was read
  motor_file_propellant propellant;
  propellant.name =
      file_mode.openmotor_name.empty() ? gathered.compositions.front().words : file_mode.openmotor_name;
  // Any case would do, as cases_refused has made sure that they all have the same density as
  // written.
  propellant.density_kg_per_m3 = as_written(*cases.front().values[motor_density_value], motor_file_value_digits);
  // The rounding is handed in so that the pressures set between two cases are the very ones the
  // file will hold.
  propellant.tabs = propellant_tabs(bands, tab_cases, written_pressure);
  motor_file_plan plan;
  append_motor_file(plan.bytes, propellant);
  // What openMotor makes of each case that has a tab, beside the print-out's own frozen C*.
  std::vector<bool> has_tab(cases.size(), false);
  // A case may have more than one tab, so the cases are marked rather than the tabs counted: five
  // tabs over four cases are told as "5 tabs from 4 cases".
  for (const propellant_tab& tab : propellant.tabs) has_tab[tab.case_index] = true;
  const std::size_t used = static_cast<std::size_t>(std::count(has_tab.begin(), has_tab.end(), true));
  plan.lines.push_back(shown_file + ": the propellant " + quoted(propellant.name) + ", " +
                       text_of(propellant.density_kg_per_m3) + " kg/m3, in " +
                       std::to_string(propellant.tabs.size()) + (propellant.tabs.size() == 1 ? " tab" : " tabs") +
                       " from " + std::to_string(used) + (used == 1 ? " case" : " cases"));
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const motor_case& held = cases[c];
    std::string line = shown_file + ": at " + pressure_words(held.chamber_pa) + " (" +
                       case_named(table, held.source, held.case_number) + "): ";
    // Such a case is left out of the file but not refused; the line tells the user that it went
    // unused.
    if (!has_tab[c]) {
      plan.lines.push_back(line + "no tab, its pressures are outside the burn rate's");
      continue;
    }
    // Worked out from the rounded values of `tab_cases`, not from those of the print-out, so that
    // it is the figure openMotor gets from the file.
    const std::optional<double> c_star = ideal_c_star(tab_cases[c].k, tab_cases[c].t, tab_cases[c].m);
    line += "openMotor's c* " + (c_star ? text_of(*c_star) + " m/s" : std::string("none"));
    const std::optional<double>& frozen = held.values[motor_frozen_c_star_value];
    line += ", the print-out's frozen C* " + (frozen ? text_of(*frozen) + " m/s" : std::string("none"));
    plan.lines.push_back(std::move(line));
  }
  return plan;
}

}  // namespace tornevix
