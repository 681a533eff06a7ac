// Ingredient names that hold a tab, a CR or an LF (the line rules leave them in a line): the
// heading row writes each as a blank, so that every row has the heading's fields and the amounts
// stay under their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

std::vector<std::string> rows_of(const std::string& results) {
  std::vector<std::string> rows;
  std::size_t from = 0;
  for (std::size_t end; (end = results.find("\r\n", from)) != std::string::npos; from = end + 2)
    rows.push_back(results.substr(from, end - from));
  EXPECT_EQ(from, results.size()) << "a row without its CR LF";
  return rows;
}

std::size_t fields_of(const std::string& row) {
  return 1 + static_cast<std::size_t>(std::count(row.begin(), row.end(), '\t'));
}

std::string modern_fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string replaced_once(std::string all, const std::string& from, const std::string& to) {
  const std::size_t at = all.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? all : all.replace(at, from.size(), to);
}

// A classic block whose first ingredient is named `name` (its amount still at column 41).
std::string classic_with_first_name(const std::string& name) {
  case_block block;
  block.ingredient_lines[0] = at_column("   " + name, 41, "70");
  return print_out_of({block, case_block{}});
}

struct named_case {
  const char* what;
  std::string print_out;
  std::vector<std::string> arguments;
  std::string heading_name;  // the first name as the heading row shows it
};

TEST(HeadingRow, ControlCharactersInANameAreWrittenAsBlanks) {
  const std::vector<named_case> cases = {
      {"classic, a tab", classic_with_first_name("OXI\tDIZER"), {}, "OXI DIZER"},
      {"classic, an LF that is text", classic_with_first_name("OXI\nDIZER"), {}, "OXI DIZER"},
      {"classic, LF then CR, both text", classic_with_first_name("OXI\n\rDIZER"), {}, "OXI  DIZER"},
      {"modern, a tab",
       replaced_once(modern_fixture("single_case.txt"), "0 ALUMINUM  ", "0 ALU\tMINUM "),
       {"--layout=modern"},
       "ALU MINUM"},
  };
  for (const named_case& c : cases) {
    SCOPED_TRACE(c.what);
    run_options options;
    options.arguments = c.arguments;
    const tool_run run = run_tool_on(c.print_out, options);
    EXPECT_EQ(run.console, start_of_console + "DONE\n");
    ASSERT_TRUE(run.results.has_value());
    const std::vector<std::string> rows = rows_of(*run.results);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_NE(rows[0].find(c.heading_name), std::string::npos) << rows[0];
    for (std::size_t r = 0; r < rows.size(); ++r)
      EXPECT_EQ(fields_of(rows[r]), fields_of(rows[0])) << "row " << r;
    // The ingredient columns hold no control character but the tabs between fields.
    EXPECT_EQ(rows[0].find_first_of("\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace tornevix::testing
