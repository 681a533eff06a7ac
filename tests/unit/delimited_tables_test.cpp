// The file mode's TSV and CSV tables, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/comparison_table_builder.hpp"
#include "table/formats.hpp"

namespace tornevix {
namespace {

// Two print-outs with different ingredients. The second's case holds AL twice (two columns of
// that name), lists its amounts in an order other than the columns', and has names and a file
// name that need care: a comma, a quote, a tab, a semicolon, a line end.
comparison_table two_print_outs() {
  comparison_table table;
  table.sources = {"02 KNSB.txt", "b;c\r\n.txt"};
  table.ingredient_columns = {"KNO3", "SORBITOL", "AL", "AL", "K,N", "say \"X\"\tnow"};
  auto first_values = testing::stepped_values(0, 1);  // 0, 1, 2, ... 40
  first_values[0] = 0.0642f;
  first_values[1] = 68.02f;
  first_values[2] = 1.4e-5f;
  first_values[3] = -0.0f;
  table.rows.push_back(testing::table_row(0, 1, {{0, 0.65f}, {1, 0.35f}}, first_values));
  table.rows.push_back(testing::table_row(1, 2, {{2, 0.1f}, {4, 0.2f}, {3, 0.05f}, {0, 0.6f}, {5, 0.05f}},
                                          testing::stepped_values(0.5f, 1)));  // 0.5, 1.5, ... 40.5
  return table;
}

std::string joined_headings(char separator) {
  std::string joined;
  for (const std::string_view heading : fixed_headings) (joined += separator) += heading;
  return joined;
}

// The fields of the values 4, 5, ... 40 of the first row: "4" or, in the classic form, " 4 ".
std::string whole_values_from_4(char separator, bool wide) {
  std::string fields;
  for (int v = 4; v <= 40; ++v) (fields += separator) += wide ? ' ' + std::to_string(v) + ' ' : std::to_string(v);
  return fields;
}

// The fields of the second row's values 0.5, 1.5, ... 40.5; the classic form has no zero before
// the point.
std::string half_values(char separator, char mark, bool wide) {
  std::string fields;
  for (int v = 0; v <= 40; ++v) {
    const std::string whole = v == 0 && wide ? "" : std::to_string(v);
    (fields += separator) += wide ? " " + whole + mark + "5 " : whole + mark + "5";
  }
  return fields;
}

struct TableCase {
  const char* what;
  table_style style;
  std::string heading;
  std::string first_row;
  std::string second_row;
};

std::vector<TableCase> table_cases() {
  const table_style tsv{table_format::tsv, number_form::shortest, false, {}, heading_form::words};
  const table_style tsv_wide{table_format::tsv, number_form::wide, false, {}, heading_form::words};
  const table_style tsv_comma{table_format::tsv, number_form::shortest, true, {}, heading_form::words};
  const table_style csv{table_format::csv, number_form::shortest, false, {}, heading_form::words};
  const table_style csv_comma{table_format::csv, number_form::shortest, true, {}, heading_form::words};
  const table_style csv_wide_comma{table_format::csv, number_form::wide, true, {}, heading_form::words};
  const std::string tsv_heading =
      "SOURCE\tCASE\tKNO3\tSORBITOL\tAL\tAL\tK,N\tsay \"X\" now" + joined_headings('\t') + "\n";
  return {
      {"tsv", tsv, tsv_heading,
       "02 KNSB.txt\t1\t0.65\t0.35\t\t\t\t\t0.0642\t68.02\t0.000014\t-0" + whole_values_from_4('\t', false) +
           "\n",
       "b;c  .txt\t2\t0.6\t\t0.1\t0.05\t0.2\t0.05" + half_values('\t', '.', false) + "\n"},
      {"tsv, wide numbers", tsv_wide, tsv_heading,
       "02 KNSB.txt\t1\t .6499999761581421 \t .3499999940395355 \t\t\t\t\t 6.419999897480011E-002 \t"
       " 68.01999664306641 \t 1.400000019202707E-005 \t 0 " +
           whole_values_from_4('\t', true) + "\n",
       "b;c  .txt\t2\t .6000000238418579 \t\t .1000000014901161 \t 5.000000074505806E-002 \t"
       " .2000000029802322 \t 5.000000074505806E-002 " +
           half_values('\t', '.', true) + "\n"},
      {"tsv, decimal comma", tsv_comma, tsv_heading,
       "02 KNSB.txt\t1\t0,65\t0,35\t\t\t\t\t0,0642\t68,02\t0,000014\t-0" + whole_values_from_4('\t', false) +
           "\n",
       "b;c  .txt\t2\t0,6\t\t0,1\t0,05\t0,2\t0,05" + half_values('\t', ',', false) + "\n"},
      {"csv", csv,
       "SOURCE,CASE,KNO3,SORBITOL,AL,AL,\"K,N\",\"say \"\"X\"\"\tnow\"" + joined_headings(',') + "\r\n",
       "02 KNSB.txt,1,0.65,0.35,,,,,0.0642,68.02,0.000014,-0" + whole_values_from_4(',', false) + "\r\n",
       "\"b;c\r\n.txt\",2,0.6,,0.1,0.05,0.2,0.05" + half_values(',', '.', false) + "\r\n"},
      {"csv, decimal comma", csv_comma,
       "SOURCE;CASE;KNO3;SORBITOL;AL;AL;K,N;\"say \"\"X\"\"\tnow\"" + joined_headings(';') + "\r\n",
       "02 KNSB.txt;1;0,65;0,35;;;;;0,0642;68,02;0,000014;-0" + whole_values_from_4(';', false) + "\r\n",
       "\"b;c\r\n.txt\";2;0,6;;0,1;0,05;0,2;0,05" + half_values(';', ',', false) + "\r\n"},
      {"csv, wide numbers, decimal comma", csv_wide_comma,
       "SOURCE;CASE;KNO3;SORBITOL;AL;AL;K,N;\"say \"\"X\"\"\tnow\"" + joined_headings(';') + "\r\n",
       "02 KNSB.txt;1; ,6499999761581421 ; ,3499999940395355 ;;;;; 6,419999897480011E-002 ;"
       " 68,01999664306641 ; 1,400000019202707E-005 ; 0 " +
           whole_values_from_4(';', true) + "\r\n",
       "\"b;c\r\n.txt\";2; ,6000000238418579 ;; ,1000000014901161 ; 5,000000074505806E-002 ;"
       " ,2000000029802322 ; 5,000000074505806E-002 " +
           half_values(';', ',', true) + "\r\n"},
  };
}

TEST(DelimitedTables, HeadingAndRowsByteForByte) {
  const comparison_table table = two_print_outs();
  for (const TableCase& c : table_cases()) {
    std::string out = "before|";  // what the output holds already stays
    append_table_heading(out, table, c.style);
    EXPECT_EQ(out, "before|" + c.heading) << c.what;
    out.clear();
    append_table_row(out, table, table.rows[0], nullptr, c.style);
    EXPECT_EQ(out, c.first_row) << c.what;
    out.clear();
    append_table_row(out, table, table.rows[1], nullptr, c.style);
    EXPECT_EQ(out, c.second_row) << c.what;
  }
}

// A case with no ingredient in a table with none, and one whose only amount stands under the last
// of many columns: the ingredient fields are counted, not looked up by name.
TEST(DelimitedTables, IngredientFieldsOfEveryColumnCount) {
  comparison_table table;
  table.sources = {"-"};
  const table_style tsv{};
  std::string out;
  append_table_heading(out, table, tsv);
  EXPECT_EQ(out, "SOURCE\tCASE" + joined_headings('\t') + "\n");
  out.clear();
  table.rows.push_back(testing::table_row(0, 7, {}, testing::stepped_values(1, 0)));
  append_table_row(out, table, table.rows[0], nullptr, tsv);
  std::string ones;
  for (int v = 0; v < 41; ++v) ones += "\t1";
  EXPECT_EQ(out, "-\t7" + ones + "\n");

  for (int k = 0; k < 300; ++k) table.ingredient_columns.push_back('I' + std::to_string(k));
  out.clear();
  append_table_row(out, table, testing::table_row(0, 1, {{299, 2.5f}}, testing::stepped_values(1, 0)), nullptr,
                   tsv);
  EXPECT_EQ(out, "-\t1" + std::string(299, '\t') + "\t2.5" + ones + "\n");
}

}  // namespace
}  // namespace tornevix
