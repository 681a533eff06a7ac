// The results table: one tab-separated heading row, then one case row per case block, each row
// ended by CR LF and never by a tab.
#pragma once

#include <array>
#include <string_view>

#include "conventions/number_text_form.hpp"
#include "conventions/text_lines.hpp"
#include "extraction/case_record.hpp"

namespace tornevix {

// The 41 fixed headings, in column order, after the ingredient names of the first case block.
inline constexpr std::array<std::string_view, 41> fixed_headings{
    "DENSITY LB/CU-IN", "DENSITY GM/CC",
    "T(K)CHAMBER", "T(F)CHAMBER", "P(ATM)CHAMBER", "P(PSI)CHAMBER", "ENTHALPYCHAMBER",
    "ENTROPYCHAMBER", "CP/CVCHAMBER", "GASCHAMBER", "RT/VCHAMBER", "MOLWEIGHTCHAMBER",
    "T(K)EXHAUST", "T(F)EXHAUST", "P(ATM)EXHAUST", "P(PSI)EXHAUST", "ENTHALPYEXHAUST",
    "ENTROPYEXHAUST", "CP/CVEXHAUST", "GASEXHAUST", "RT/VEXHAUST", "MOLWEIGHTEXHAUST",
    "IMPULSEFROZEN", "IS EXFROZEN", "T*FROZEN", "P*FROZEN", "C*FROZEN", "OPT-EXFROZEN",
    "D-ISPFROZEN", "A*MFROZEN", "EX-TFROZEN",
    "IMPULSESHIFTING", "IS EXSHIFTING", "T*SHIFTING", "P*SHIFTING", "C*SHIFTING",
    "ISP*SHIFTING", "OPT-EXSHIFTING", "D-ISPSHIFTING", "A*MSHIFTING", "EX-TSHIFTING"};

// The heading row into file 2: the record's ingredient names, then the fixed headings.
void write_heading_row(run_files& files, const case_record& record);
// The record's case row into file 2: n amounts and 41 values in the number text form.
void write_case_row(run_files& files, const case_record& record, decimal_mark mark = decimal_mark::point);

}  // namespace tornevix
