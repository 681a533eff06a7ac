// The columns of the file mode's tables beyond the ingredients: the JSON Lines keys of the 41
// fixed values (whose headings both runs write, reading/case_headings.hpp), and the headings and
// keys of the heat and motor groups.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "reading/record/case_headings.hpp"

namespace tornevix {

// The keys of the 41 fixed values in a JSON Lines table, in the order of fixed_headings: stable names that
// scripts address them by (listed in README.md).
inline constexpr std::array<std::string_view, fixed_headings.size()> fixed_json_keys{
    "density_lb_per_cu_in", "density_g_per_cc",   "chamber_t_k",     "chamber_t_f",     "chamber_p_atm",
    "chamber_p_psi",        "chamber_enthalpy",   "chamber_entropy", "chamber_cp_cv",   "chamber_gas",
    "chamber_rt_v",         "chamber_mol_weight", "exhaust_t_k",     "exhaust_t_f",     "exhaust_p_atm",
    "exhaust_p_psi",        "exhaust_enthalpy",   "exhaust_entropy", "exhaust_cp_cv",   "exhaust_gas",
    "exhaust_rt_v",         "exhaust_mol_weight", "frozen_impulse",  "frozen_is_ex",    "frozen_t_star",
    "frozen_p_star",        "frozen_c_star",      "frozen_opt_ex",   "frozen_d_isp",    "frozen_a_star_m",
    "frozen_ex_t",          "shifting_impulse",   "shifting_is_ex",  "shifting_t_star", "shifting_p_star",
    "shifting_c_star",      "shifting_isp_star",  "shifting_opt_ex", "shifting_d_isp",  "shifting_a_star_m",
    "shifting_ex_t"};

// The heat group's columns: the molar specific heats (CAL/MOL-K) of the gas and of all products and
// the moles of gas and of condensed products, of the chamber, then of the exhaust; their JSON keys
// within "chamber" and "exhaust".
inline constexpr std::array<std::string_view, 8> heat_headings{
    "CP GAS CHAMBER", "CP TOTAL CHAMBER", "MOLS GAS CHAMBER", "MOLS CONDENSED CHAMBER",
    "CP GAS EXHAUST", "CP TOTAL EXHAUST", "MOLS GAS EXHAUST", "MOLS CONDENSED EXHAUST"};
inline constexpr std::array<std::string_view, 4> heat_json_keys{"gas_molar_heat", "total_molar_heat", "gas_moles",
                                                                "condensed_moles"};

// The motor group's columns of numbers and their JSON keys within "motor"; its last column, the
// warnings, follows them.
inline constexpr std::array<std::string_view, 10> motor_headings{"DENSITY KG/M3",
                                                                 "K CHAMBER",
                                                                 "T CHAMBER K",
                                                                 "EXHAUST MOLAR MASS G/MOL",
                                                                 "CONDENSED MASS FRACTION",
                                                                 "C* M/S",
                                                                 "IMPULSE N-S/KG",
                                                                 "FROZEN C* M/S",
                                                                 "IDEAL C* M/S",
                                                                 "ISP* S"};
inline constexpr std::array<std::string_view, 10> motor_json_keys{"density_kg_per_m3",
                                                                  "k",
                                                                  "chamber_t_k",
                                                                  "exhaust_molar_mass_g_per_mol",
                                                                  "condensed_mass_fraction",
                                                                  "c_star_m_per_s",
                                                                  "impulse_n_s_per_kg",
                                                                  "frozen_c_star_m_per_s",
                                                                  "ideal_c_star_m_per_s",
                                                                  "isp_star_s"};
inline constexpr std::string_view motor_warnings_heading = "WARNINGS";
inline constexpr std::string_view motor_warnings_json_key = "warnings";
// The columns of the motor group in all: its numbers and its warnings.
inline constexpr std::size_t motor_column_count = motor_headings.size() + 1;

}  // namespace tornevix
