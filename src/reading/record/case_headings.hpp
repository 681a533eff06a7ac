// The headings both runs write for the 41 fixed values of a case record, after the ingredient
// names of the first case: the classic run's results table and the file mode's delimited tables.
#pragma once

#include <array>
#include <string_view>

#include "reading/record/case_record.hpp"

namespace tornevix {

// The 41 fixed headings, in column order (that of values_in_column_order).
inline constexpr std::array<std::string_view, fixed_value_count> fixed_headings{
    "DENSITY LB/CU-IN", "DENSITY GM/CC",    "T(K)CHAMBER",    "T(F)CHAMBER",   "P(ATM)CHAMBER",
    "P(PSI)CHAMBER",    "ENTHALPYCHAMBER",  "ENTROPYCHAMBER", "CP/CVCHAMBER",  "GASCHAMBER",
    "RT/VCHAMBER",      "MOLWEIGHTCHAMBER", "T(K)EXHAUST",    "T(F)EXHAUST",   "P(ATM)EXHAUST",
    "P(PSI)EXHAUST",    "ENTHALPYEXHAUST",  "ENTROPYEXHAUST", "CP/CVEXHAUST",  "GASEXHAUST",
    "RT/VEXHAUST",      "MOLWEIGHTEXHAUST", "IMPULSEFROZEN",  "IS EXFROZEN",   "T*FROZEN",
    "P*FROZEN",         "C*FROZEN",         "OPT-EXFROZEN",   "D-ISPFROZEN",   "A*MFROZEN",
    "EX-TFROZEN",       "IMPULSESHIFTING",  "IS EXSHIFTING",  "T*SHIFTING",    "P*SHIFTING",
    "C*SHIFTING",       "ISP*SHIFTING",     "OPT-EXSHIFTING", "D-ISPSHIFTING", "A*MSHIFTING",
    "EX-TSHIFTING"};

}  // namespace tornevix
