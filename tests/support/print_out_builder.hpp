// Print-outs made to order for the black-box tests: case blocks laid out as the tool reads them,
// with small whole numbers whose number text is plain (' 7 '), so expected rows read easily.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tornevix::testing {

// `text` placed so that it starts at column `column` (counting from 1) of `line`.
inline std::string at_column(std::string line, std::size_t column, const std::string& text) {
  line.resize(column - 1, ' ');
  return line + text;
}

struct case_block {
  std::vector<std::string> ingredient_lines = {at_column("   OXIDIZER", 41, "70"),
                                               at_column("   FUEL", 41, "30")};
  std::string density_line = at_column(at_column(" DENSITY", 27, "3") + " GM/CC", 47, "4");
  std::string chamber_marker_line = "*** CHAMBER ***";
  std::string chamber_line = "   5 6 7 8 9 10 11 12 13";
  std::string chamber_weight_line = at_column("THE MOL WT", 39, "14");
  std::string exhaust_line = "   15 16 17 18 19 20 21 22 23";
  std::string exhaust_weight_line = at_column("THE MOL WT", 39, "24");
  std::string frozen_line = "   25 26 27 28 29 30 31 32 33";
  std::string shifting_line = "   34 35 36 37 38 39 40 41 42 43";

  // The block's lines, each ended by CR LF.
  std::string bytes() const {
    std::vector<std::string> lines = {" CASE", " ", "  INGREDIENTS", "  -----------"};
    lines.insert(lines.end(), ingredient_lines.begin(), ingredient_lines.end());
    for (const std::string& line : {std::string(),
                                    density_line,
                                    std::string(" HEAT OF FORMATION  -412.5"),
                                    std::string("** not yet"),
                                    std::string(" ***"),
                                    chamber_marker_line,
                                    std::string(" "),
                                    std::string("   T(K) T(F)"),
                                    chamber_line,
                                    std::string(" THE MOL is not at the start"),
                                    chamber_weight_line,
                                    std::string(" "),
                                    std::string(" EXHAUST"),
                                    std::string(" "),
                                    std::string("   T(K) T(F)"),
                                    exhaust_line,
                                    std::string(" SPECIES"),
                                    exhaust_weight_line,
                                    std::string(" "),
                                    std::string(" PERFORMANCE"),
                                    std::string(" "),
                                    std::string("   IMPULSE"),
                                    frozen_line,
                                    shifting_line})
      lines.push_back(line);
    std::string all;
    for (const std::string& line : lines) all += line + "\r\n";
    return all;
  }
};

inline std::string print_out_of(const std::vector<case_block>& blocks) {
  std::string all = " PROPELLANT EVALUATION\r\n";
  for (const case_block& block : blocks) all += block.bytes();
  return all;
}

// The fields of a case row for the default block values, after the ingredient amounts.
inline std::string default_value_fields() {
  std::string row;
  for (int value = 3; value <= 43; ++value)
    row.append(" ").append(std::to_string(value)).append(value < 43 ? " \t" : " ");
  return row;
}

inline const std::string heading_fields =
    "DENSITY LB/CU-IN\tDENSITY GM/CC\tT(K)CHAMBER\tT(F)CHAMBER\tP(ATM)CHAMBER\tP(PSI)CHAMBER\t"
    "ENTHALPYCHAMBER\tENTROPYCHAMBER\tCP/CVCHAMBER\tGASCHAMBER\tRT/VCHAMBER\tMOLWEIGHTCHAMBER\t"
    "T(K)EXHAUST\tT(F)EXHAUST\tP(ATM)EXHAUST\tP(PSI)EXHAUST\tENTHALPYEXHAUST\tENTROPYEXHAUST\t"
    "CP/CVEXHAUST\tGASEXHAUST\tRT/VEXHAUST\tMOLWEIGHTEXHAUST\tIMPULSEFROZEN\tIS EXFROZEN\t"
    "T*FROZEN\tP*FROZEN\tC*FROZEN\tOPT-EXFROZEN\tD-ISPFROZEN\tA*MFROZEN\tEX-TFROZEN\t"
    "IMPULSESHIFTING\tIS EXSHIFTING\tT*SHIFTING\tP*SHIFTING\tC*SHIFTING\tISP*SHIFTING\t"
    "OPT-EXSHIFTING\tD-ISPSHIFTING\tA*MSHIFTING\tEX-TSHIFTING";

// The heading row and the case row of a print-out of default blocks.
inline const std::string default_heading_row =
    "OXIDIZER" + std::string(29, ' ') + "\tFUEL" + std::string(33, ' ') + "\t" + heading_fields + "\r\n";
inline const std::string default_case_row = " 70 \t 30 \t" + default_value_fields() + "\r\n";

// The modern layout.

// One case of the modern layout with small whole numbers, its ingredient lines given.
inline std::string modern_case(const std::vector<std::string>& ingredient_lines, bool with_exhaust = true) {
  std::vector<std::string> lines = {"        Code  NAME                WEIGHT   D-H  DENS  COMPOSITION"};
  lines.insert(lines.end(), ingredient_lines.begin(), ingredient_lines.end());
  lines.insert(lines.end(),
               {"", at_column(at_column("THE PROPELLANT DENSITY", 27, "3") + " OR", 47, "4"), "*** CHAMBER",
                "    T(K)  T(F)", "   5 6 7 8 9 10 11 12 13", at_column("THE MOLECULAR WEIGHT", 39, "14")});
  if (with_exhaust)
    lines.insert(lines.end(), {"*** EXHAUST", "", "    T(K)  T(F)", "   15 16 17 18 19 20 21 22 23",
                               at_column("THE MOLECULAR WEIGHT", 39, "24")});
  lines.insert(lines.end(), {" *** PERFORMANCE", "   IMPULSE  IS EX", "   25 26 27 28 29 30 31 32 33",
                             "   34 35 36 37 38 39 40 41 42 43"});
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline std::string ingredient(const std::string& code, const std::string& name, const std::string& weight) {
  std::string line(7 - code.size(), ' ');
  line.append(code).append(" ").append(name);
  return at_column(line, 41, weight);
}

// A sweep of `cases` cases of the modern layout, case k's oxidizer weighing 60 + k % 20 (so that rows
// tell apart), its fuel 30.
inline std::string sweep(int cases) {
  std::string bytes;
  for (int k = 0; k < cases; ++k)
    bytes +=
        modern_case({ingredient("1", "OXIDIZER", std::to_string(60 + k % 20)), ingredient("2", "FUEL", "30")});
  return bytes;
}

// Print-outs of the modern layout with a stretch of 3 MB that no case heading breaks, which its
// reading in batches must take as one reading from the start does, never holding it whole:
// lines of product numbers between two cases, one line of 3 MB without a line end until its own,
// the same stretch inside a case (before its performance block), and a stretch followed by a 1Ah
// byte with bytes after it. Each has a few hundred cases before and after the stretch.
struct named_print_out {
  std::string name;
  std::string bytes;
  std::size_t cases = 0;  // read whole
};
inline std::vector<named_print_out> long_stretch_print_outs() {
  const std::string before = sweep(300);
  const std::string after = sweep(400);
  const std::string product_line =
      " 1,216682e+000 H2O       2,0e-003 CO        1,0e-003 CO2       1,0e-004 N2\r\n";
  std::string products;
  while (products.size() < std::size_t{3} * 1024 * 1024) products += product_line;
  std::string long_case = modern_case({ingredient("1", "OXIDIZER", "99"), ingredient("2", "FUEL", "1")});
  long_case.insert(long_case.find(" *** PERFORMANCE"), products);
  return {
      {"products.txt", before + products + after, 700},
      {"one-line.txt", before + std::string(std::size_t{3} * 1024 * 1024, 'x') + "\r\n" + after, 700},
      {"long-case.txt", before + long_case + after, 701},
      {"end-mark.txt", before + products + "\x1A" + after, 300},
  };
}

}  // namespace tornevix::testing
