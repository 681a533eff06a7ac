// Text fields of the TSV and CSV that a spreadsheet would take for a formula (an ingredient name or
// a file name beginning with =, +, - or @) are written after a '; numbers never are, and JSON
// Lines keeps the names as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/json_reader.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// The fields of the first `count` lines of a table, split at `separator` (no quoted field holds it).
std::vector<std::vector<std::string>> fields_of(const std::string& table, char separator, std::size_t count) {
  std::vector<std::vector<std::string>> lines;
  std::size_t at = 0;
  for (std::size_t line = 0; line < count; ++line) {
    const std::size_t end = table.find('\n', at);
    std::string text = table.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t cut = text.find(separator, from);
      fields.push_back(text.substr(from, cut - from));
      if (cut == std::string::npos) break;
      from = cut + 1;
    }
    lines.push_back(fields);
    at = end + 1;
  }
  return lines;
}

TEST(FormulaFields, TextThatLooksLikeAFormulaGetsAQuoteMark) {
  scratch_directory where;
  std::string bytes = modern_case({ingredient("1", "=HYPERLINK(\"x\")", "70"), ingredient("2", "-RMN-", "10"),
                                   ingredient("3", "+PLUS", "10"), ingredient("4", "@SUM", "5"),
                                   ingredient("5", "PLAIN=NAME", "5")});
  bytes.replace(bytes.find("   5 6 7"), 8, "   -5 6 7");  // a negative number stays a number
  where.write("=cmd.txt", bytes);
  where.write("@a.txt", bytes);
  where.write("-b.txt", bytes);

  const tool_run tsv = run_in(where, {"--", "=cmd.txt", "@a.txt", "-b.txt"});
  EXPECT_EQ(tsv.exit_status, 0) << tsv.errors;
  const auto lines = fields_of(tsv.console, '\t', 4);
  EXPECT_EQ(std::vector<std::string>(lines[0].begin() + 2, lines[0].begin() + 7),
            (std::vector<std::string>{"'=HYPERLINK(\"x\")", "'-RMN-", "'+PLUS", "'@SUM", "PLAIN=NAME"}));
  EXPECT_EQ(lines[1][0], "'=cmd.txt");
  EXPECT_EQ(lines[2][0], "'@a.txt");
  EXPECT_EQ(lines[3][0], "'-b.txt");
  EXPECT_EQ(lines[1][2], "70");
  EXPECT_EQ(lines[1][7 + 2], "-5");  // T(K)CHAMBER, after the two densities

  // Into a file: the CSV's CR LF line ends are its own bytes, whatever a console makes of them.
  const tool_run csv = run_in(where, {"--format=csv", "-o", "t.csv", "--", "=cmd.txt"});
  EXPECT_EQ(csv.exit_status, 0) << csv.errors;
  const std::string table = where.read("t.csv");
  EXPECT_EQ(table.substr(0, table.find("DENSITY")),
            "SOURCE,CASE,\"'=HYPERLINK(\"\"x\"\")\",'-RMN-,'+PLUS,'@SUM,PLAIN=NAME,");
  EXPECT_EQ(table.substr(table.find("\r\n") + 2, 25), "'=cmd.txt,1,70,10,10,5,5,");

  // Standard input's name, a lone "-", is no formula.
  run_options piped;
  piped.arguments = {"-"};
  piped.standard_input_file = "=cmd.txt";
  const tool_run dash = run_tool_in(where, piped);
  EXPECT_EQ(dash.console.substr(dash.console.find('\n') + 1, 4), "-\t1\t");

  const tool_run json = run_in(where, {"--format=jsonl", "--", "=cmd.txt"});
  const std::vector<json_value> cases = read_json_lines(json.console);
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].at("source").text, "=cmd.txt");
  EXPECT_EQ(cases[0].at("ingredients").items[1].at("name").text, "-RMN-");
}

// A name that begins with a tab is guarded too (a spreadsheet may pass over the tab to a formula
// after it), whatever follows it. In TSV the ' comes before the tab, which is then a blank as any
// tab of a TSV field is; CSV keeps the tab.
TEST(FormulaFields, TextThatBeginsWithATabGetsAQuoteMark) {
  scratch_directory where;
  where.write("a.txt", modern_case({ingredient("1", "\t=HYPERLINK(\"x\")", "70"),
                                    ingredient("2", "\tPLAIN", "20"), ingredient("3", "PLAIN\tTAB", "10")}));
  const tool_run tsv = run_in(where, {"a.txt"});
  EXPECT_EQ(tsv.exit_status, 0) << tsv.errors;
  EXPECT_EQ(tsv.console.substr(0, tsv.console.find("\tDENSITY")),
            "SOURCE\tCASE\t' =HYPERLINK(\"x\")\t' PLAIN\tPLAIN TAB");
  const tool_run csv = run_in(where, {"--format=csv", "-o", "t.csv", "a.txt"});
  EXPECT_EQ(csv.exit_status, 0) << csv.errors;
  const std::string table = where.read("t.csv");
  EXPECT_EQ(table.substr(0, table.find(",DENSITY")),
            "SOURCE,CASE,\"'\t=HYPERLINK(\"\"x\"\")\",'\tPLAIN,PLAIN\tTAB");
}

}  // namespace
}  // namespace tornevix::testing
