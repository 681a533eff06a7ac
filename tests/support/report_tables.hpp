// Generated tables for the report page's tests: a sweep whose impulse has one sharp peak, and a
// comparison of several print-outs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "report/values.hpp"
#include "support/comparison_table_builder.hpp"
#include "table/comparison_table.hpp"
#include "table/formats.hpp"

namespace tornevix::testing {

// A row whose 41 values follow `level` (0 to 1): each value its own slope, so that no two
// columns hold the same numbers, and the impulse columns set apart.
inline case_row generated_row(std::uint32_t source, std::uint32_t case_number,
                              const std::vector<std::pair<std::uint32_t, float>>& amounts, double level,
                              double impulse) {
  case_row row = row_with_amounts(source, case_number, amounts);
  for (std::size_t i = 0; i < row.values.size(); ++i) {
    row.values[i] = static_cast<float>(1 + static_cast<double>(i) * 3 + level * static_cast<double>(i + 1));
  }
  row.values[fixed_column("T(K)CHAMBER")] = static_cast<float>(2800 + 600 * level);
  row.values[fixed_column("MOLWEIGHTCHAMBER")] = static_cast<float>(28 - 4 * level);
  row.values[fixed_column("C*SHIFTING")] = static_cast<float>(1450 + 120 * level);
  // The chamber pressure of a print-out is the same in all its cases.
  row.values[fixed_column("P(ATM)CHAMBER")] = 68.05F;
  row.values[fixed_column("P(PSI)CHAMBER")] = 1000;
  row.values[fixed_column("IMPULSESHIFTING")] = static_cast<float>(impulse);
  row.values[fixed_column("IMPULSEFROZEN")] = static_cast<float>(impulse - 12 + 3 * level);
  row.values[fixed_column("D-ISPSHIFTING")] = static_cast<float>(impulse * (1.5 + 0.3 * level));
  return row;
}

// One print-out of `cases` cases: oxidizer from 50 to 60 in equal steps, binder the rest, a fuel
// additive at 18 throughout. The impulse rises smoothly and has one sharp peak, one case wide, at
// `peak_case`, so that thinning which loses a case loses the peak.
inline comparison_table sweep_table(std::uint32_t cases, std::uint32_t peak_case,
                                    std::string source = "sweep 50-60.txt") {
  comparison_table table;
  table.sources = {std::move(source)};
  table.ingredient_columns = {"ALUMINUM", "AMMONIUM PERCHLORATE", "HTPB"};
  for (std::uint32_t i = 1; i <= cases; ++i) {
    const double level = cases > 1 ? static_cast<double>(i - 1) / (cases - 1) : 0;
    const auto oxidizer = static_cast<float>(50 + 10 * level);
    const double impulse = 240 + 8 * std::sin(3 * level) + (i == peak_case ? 6 : 0);
    table.rows.push_back(generated_row(0, i, {{0, 18.0F}, {1, oxidizer}, {2, 82.0F - oxidizer}}, level, impulse));
  }
  return table;
}

// Five print-outs, one propellant each; the third holds two cases, and one file name holds
// characters that HTML gives a meaning.
inline comparison_table five_file_comparison() {
  comparison_table table;
  table.sources = {"01 KNSB.txt", "02 KNDX.txt", "data15bar.txt", "<b>&\"quoted\".txt", "Ciąg 50 bar.txt"};
  table.ingredient_columns = {"POTASSIUM NITRATE", "SORBITOL", "DEXTROSE", "AMMONIUM PERCHLORATE", "HTPB"};
  table.rows.push_back(generated_row(0, 1, {{0, 65.0F}, {1, 35.0F}}, 0.2, 164.1));
  table.rows.push_back(generated_row(1, 1, {{0, 65.0F}, {2, 35.0F}}, 0.3, 161.7));
  table.rows.push_back(generated_row(2, 1, {{3, 80.0F}, {4, 20.0F}}, 0.8, 247.3));
  table.rows.push_back(generated_row(2, 2, {{3, 84.0F}, {4, 16.0F}}, 0.9, 251.9));
  table.rows.push_back(generated_row(3, 1, {{0, 70.0F}, {1, 30.0F}}, 0.25, 158.2));
  table.rows.push_back(generated_row(4, 1, {{3, 70.0F}, {4, 30.0F}}, 0.6, 238.4));
  table.failures.push_back({1, failure_number::read_past_end, 147,
                            "the print-out ends inside case 2: no IMPULSE heading after the exhaust section",
                            ""});
  return table;
}

// The pressure of `bar` as a print-out writes it, in atm and psi, to 2 decimals.
inline std::pair<float, float> print_out_pressure(double bar) {
  return {static_cast<float>(std::round(bar / 1.01325 * 100) / 100),
          static_cast<float>(std::round(bar * 14.5037738 * 100) / 100)};
}

// A pressure study: `files` print-outs with the same ingredients, the chamber pressures 15, 18,
// 21 ... bar (data15bar.txt on, under `folder`), each a sweep of `cases` cases of the oxidizer from
// 60 to 80. Each file's impulse rises with its pressure and peaks at its own oxidizer amount.
inline comparison_table pressure_study(std::uint32_t files = 11, std::uint32_t cases = 20,
                                       const std::string& folder = "study/") {
  comparison_table table;
  table.ingredient_columns = {"AMMONIUM PERCHLORATE", "ALUMINUM", "HTPB"};
  for (std::uint32_t f = 0; f < files; ++f) {
    table.sources.push_back(folder + "data" + std::to_string(15 + 3 * f) + "bar.txt");
    const auto [atm, psi] = print_out_pressure(15 + 3 * f);
    for (std::uint32_t i = 1; i <= cases; ++i) {
      const double level = cases > 1 ? static_cast<double>(i - 1) / (cases - 1) : 0;
      const auto oxidizer = static_cast<float>(60 + 20 * level);
      const double peak = 0.5 - 0.02 * f;  // each file peaks a little earlier
      const double impulse = 230 + 2.5 * f + 20 * (1 - (level - peak) * (level - peak) * 4);
      case_row row = generated_row(f, i, {{0, oxidizer}, {1, 18.0F}, {2, 82.0F - oxidizer}}, level, impulse);
      row.values[fixed_column("T(K)CHAMBER")] = static_cast<float>(2800 + 600 * level + 15 * f);
      row.values[fixed_column("DENSITY GM/CC")] = 1.78F;
      row.values[fixed_column("P(ATM)CHAMBER")] = atm;
      row.values[fixed_column("P(PSI)CHAMBER")] = psi;
      table.rows.push_back(row);
    }
  }
  return table;
}

// Print-outs of one or two cases under long and short names, some of them without a real
// density: their DENSITY GM/CC is the 0.00028 of a print-out that shows 0.00001 LB/CU-IN.
struct named_print_out {
  const char* name;
  std::uint32_t cases;
  bool placeholder_density;
};
inline const std::vector<named_print_out>& many_print_outs() {
  static const std::vector<named_print_out> print_outs = {
      {"mk/dump/PBAN APCP - Sutton.txt", 2, true},
      {"runs/2024/KNSB.txt", 1, false},
      {"a/very/long/folder/path/with/many/levels/propellant with an unusually long descriptive name of "
       "2024-05-23.txt",
       2, false},
      {"runs/2024/KNDX 65-35.txt", 1, true},
      {"Ciąg 50 bar – próba końcowa z dodatkiem glinu.txt", 1, false},
      {"C:\\Users\\rocket\\Documents\\motors\\J350 white lightning.txt", 2, true},
      {"short.txt", 1, false},
      {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.txt", 1, false},
  };
  return print_outs;
}

inline comparison_table many_file_comparison() {
  comparison_table table;
  table.ingredient_columns = {"AMMONIUM PERCHLORATE", "HTPB", "POTASSIUM NITRATE", "SORBITOL"};
  std::uint32_t source = 0;
  for (const named_print_out& print_out : many_print_outs()) {
    table.sources.emplace_back(print_out.name);
    for (std::uint32_t i = 1; i <= print_out.cases; ++i) {
      const double level = 0.1 * source + 0.05 * i;
      case_row row = source % 2 == 0
                         ? generated_row(source, i, {{0, 80.0F}, {1, 20.0F}}, level, 240 + 3.0 * source + i)
                         : generated_row(source, i, {{2, 65.0F}, {3, 35.0F}}, level, 150 + 2.0 * source + i);
      row.values[fixed_column("DENSITY LB/CU-IN")] = print_out.placeholder_density ? 0.00001F : 0.0645F;
      row.values[fixed_column("DENSITY GM/CC")] = print_out.placeholder_density ? 0.00028F : 1.7853F;
      table.rows.push_back(row);
    }
    ++source;
  }
  return table;
}

// One print-out of one case.
inline comparison_table one_case() {
  comparison_table table;
  table.sources = {"runs/02 KNSB.txt"};
  table.ingredient_columns = {"POTASSIUM NITRATE", "SORBITOL"};
  table.rows.push_back(generated_row(0, 1, {{0, 65.0F}, {1, 35.0F}}, 0.4, 164.35));
  return table;
}

// A run past every bound of the report page: 2,000 print-outs of one case each (print-out k of
// OXIDIZER k and BINDER k mod 1043, with the elements H C N O CL, 24 products and one product of
// its own: 3,043 ingredients, far more columns than the page's table shows), then a pressure
// study of 31 print-outs of 200 cases each (its chart draws 28 lines, thinned), and 30 sweeps of
// 3 cases of ingredients of their own (23 of their charts drawn, 24 in all). The extras are
// those of the first 2,000 rows, as the tool gathers them; every column group is asked.
inline column_groups every_column_group() {
  column_groups groups;
  groups.held = {column_group::amounts, column_group::performance, column_group::ingredients,
                 column_group::mixture, column_group::heat,        column_group::species,
                 column_group::motor};
  groups.count = groups.held.size();
  return groups;
}

inline comparison_table large_run() {
  comparison_table table;
  table.element_columns = {"H", "C", "N", "O", "CL"};
  for (int p = 0; p < 24; ++p)
    table.species_columns.push_back({product_place::chamber, std::string(1, 'P').append(std::to_string(p))});
  for (std::uint32_t k = 0; k < 2000; ++k) {
    table.sources.push_back("one/" + std::to_string(10000 + k) + ".txt");
    const auto oxidizer = static_cast<std::uint32_t>(table.ingredient_columns.size());
    table.ingredient_columns.push_back("OXIDIZER " + std::to_string(k));
    std::uint32_t binder = 0;
    if (k < 1043) {
      binder = static_cast<std::uint32_t>(table.ingredient_columns.size());
      table.ingredient_columns.push_back("BINDER " + std::to_string(k));
    } else {
      binder =
          static_cast<std::uint32_t>(std::find(table.ingredient_columns.begin(), table.ingredient_columns.end(),
                                               "BINDER " + std::to_string(k % 1043)) -
                                     table.ingredient_columns.begin());
    }
    table.rows.push_back(
        generated_row(k, 1, {{oxidizer, 70.0F}, {binder, 30.0F}}, (k % 100) / 100.0, 200 + k % 50));
    case_extras extras;
    for (std::uint32_t e = 0; e < 5; ++e) extras.atoms.push_back({e, 0.5F + static_cast<float>(e)});
    for (std::uint32_t p = 0; p < 24; ++p) extras.species.push_back({p, 0.01F * static_cast<float>(p + 1)});
    extras.species.push_back({static_cast<std::uint32_t>(table.species_columns.size()), 0.001F});
    table.species_columns.push_back({product_place::chamber, std::string(1, 'X').append(std::to_string(k))});
    table.extras.push_back(std::move(extras));
  }
  const comparison_table study = pressure_study(31, 200);
  const auto first_study_column = static_cast<std::uint32_t>(table.ingredient_columns.size());
  const auto first_study_source = static_cast<std::uint32_t>(table.sources.size());
  table.ingredient_columns.insert(table.ingredient_columns.end(), study.ingredient_columns.begin(),
                                  study.ingredient_columns.end());
  table.sources.insert(table.sources.end(), study.sources.begin(), study.sources.end());
  for (case_row row : study.rows) {
    row.source += first_study_source;
    for (std::size_t i = 0; i < row.ingredient_count; ++i) row.columns[i] += first_study_column;
    table.rows.push_back(row);
  }
  const std::uint32_t htpb = first_study_column + 2;
  for (std::uint32_t f = 0; f < 30; ++f) {
    const auto source = static_cast<std::uint32_t>(table.sources.size());
    const auto own = static_cast<std::uint32_t>(table.ingredient_columns.size());
    // Appended, not "text" + std::string: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    table.sources.push_back(std::string("sweeps/").append(std::to_string(100 + f)).append(".txt"));
    table.ingredient_columns.push_back(std::string("OXIDIZER OF SWEEP ").append(std::to_string(f)));
    for (std::uint32_t i = 1; i <= 3; ++i) {
      const auto oxidizer = static_cast<float>(60 + i);
      table.rows.push_back(generated_row(source, i, {{own, oxidizer}, {htpb, 100 - oxidizer}}, i / 3.0, 230 + i));
    }
  }
  return table;
}

// A folder of `singles` single propellants (one case each, under propellants/, of two or three
// ingredients of a pool, some with a placeholder density) and a pressure study of 11 sweeps in
// propellants/study/: the single propellants' impulses are lower than the study's.
inline comparison_table singles_and_a_study(std::uint32_t singles = 114) {
  comparison_table table = pressure_study(11, 20, "propellants/study/");
  const std::vector<std::string> pool = {"POTASSIUM NITRATE", "SORBITOL",  "DEXTROSE", "SUCROSE",
                                         "AMMONIUM NITRATE",  "MAGNESIUM", "EPOXY",    "SULFUR",
                                         "CHARCOAL",          "ERYTHRITOL"};
  const auto first_pool_column = static_cast<std::uint32_t>(table.ingredient_columns.size());
  table.ingredient_columns.insert(table.ingredient_columns.end(), pool.begin(), pool.end());
  for (std::uint32_t k = 0; k < singles; ++k) {
    const auto source = static_cast<std::uint32_t>(table.sources.size());
    const std::uint32_t a = k % 10;
    const std::uint32_t b = (a + 1 + k / 10 % 9) % 10;  // never a
    table.sources.push_back("propellants/" + pool[a].substr(0, 6) + "-" + pool[b].substr(0, 6) + " " +
                            std::to_string(60 + k % 17) + ".txt");
    const auto share = static_cast<float>(60 + k % 17);
    const double level = static_cast<double>((k * 37) % 100) / 100;
    case_row row =
        generated_row(source, 1, {{first_pool_column + a, share}, {first_pool_column + b, 100 - share}}, level,
                      120 + 110 * level + static_cast<double>(k % 7));
    row.values[fixed_column("DENSITY GM/CC")] = k % 9 == 4 ? 0.00028F : static_cast<float>(1.3 + 0.6 * level);
    row.values[fixed_column("DENSITY LB/CU-IN")] =
        k % 9 == 4 ? 0.00001F : static_cast<float>((1.3 + 0.6 * level) / 27.68);
    row.values[fixed_column("T(K)CHAMBER")] =
        static_cast<float>(1400 + 2000 * level + static_cast<double>(k % 13) * 20);
    table.rows.push_back(row);
  }
  return table;
}

// A hybrid's O/F study: 3 print-outs of NITROUS OXIDE and PARAFFIN at 3 chamber pressures, each
// a sweep of 15 cases of the oxidizer from 70 to 90; NITROUS OXIDE is the oxidizer.
inline comparison_table o_f_study() {
  comparison_table table;
  table.ingredient_columns = {"NITROUS OXIDE (LIQUID) -RMN-", "PARAFFIN WAX"};
  table.oxidizer_columns = {true, false};
  for (std::uint32_t f = 0; f < 3; ++f) {
    table.sources.push_back("hybrid/n2o-paraffin " + std::to_string(20 + 10 * f) + " bar.txt");
    const auto [atm, psi] = print_out_pressure(20 + 10 * f);
    for (std::uint32_t i = 1; i <= 15; ++i) {
      const double level = static_cast<double>(i - 1) / 14;
      const auto oxidizer = static_cast<float>(70 + 20 * level);
      const double o_f = oxidizer / (100 - oxidizer);
      const double impulse = 230 + 4.0 * f + 30 * (1 - (o_f - 7.5) * (o_f - 7.5) / 40);
      case_row row = generated_row(f, i, {{0, oxidizer}, {1, 100 - oxidizer}}, level, impulse);
      row.values[fixed_column("P(ATM)CHAMBER")] = atm;
      row.values[fixed_column("P(PSI)CHAMBER")] = psi;
      table.rows.push_back(row);
    }
  }
  return table;
}

}  // namespace tornevix::testing
