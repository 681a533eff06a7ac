// Text of a print-out in the messages on standard error (an ingredient name, a field that could
// not be taken) is quoted as file names are when it holds a terminal's control sequence, a C1
// control or bytes that are no UTF-8, and shown as it is otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// Ingredient names that set the terminal's title and clear its screen: the refusal of --report-x
// lists them quoted, the plain one in double quotes as ever; and the name given, too.
TEST(PrintOutTextInMessages, IngredientNamesOfTheReportXRefusalAreQuoted) {
  scratch_directory where;
  where.write("a.txt", modern_case({ingredient("1", "OX\x1b]0;title\x07IDIZER", "70"),
                                    ingredient("2", "FUEL\x1b[2J", "20"), ingredient("3", "OXAMIDE", "10")}));
  struct refusal_case {
    std::string name;
    std::string errors;
  };
  const refusal_case cases[] = {
      {"IRON",
       "tornevix: --report-x=IRON: no ingredient has that name or begins with it; the ingredients are "
       "'OX'$'\\033'']0;title'$'\\a''IDIZER', 'FUEL'$'\\033''[2J', \"OXAMIDE\"\n"},
      {"\x1b[2J",
       "tornevix: --report-x=$'\\033''[2J': no ingredient has that name or begins with it; the ingredients are "
       "'OX'$'\\033'']0;title'$'\\a''IDIZER', 'FUEL'$'\\033''[2J', \"OXAMIDE\"\n"},
      {"OX",
       "tornevix: --report-x=OX: more than one ingredient has that name or begins with it, give more of it: "
       "'OX'$'\\033'']0;title'$'\\a''IDIZER', \"OXAMIDE\"\n"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.name);
    const tool_run run = run_in(where, {"--report=a.html", "--report-x=" + c.name, "a.txt"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.console, "");
  }
}

// A value beyond single precision is named in its failure as the print-out has it, up to the
// first blank or control byte: a C1 control after it (U+009B, the control sequence introducer,
// in UTF-8 or as the lone byte of 8-bit terminals) is quoted.
TEST(PrintOutTextInMessages, TheFieldAFailureNamesIsQuoted) {
  scratch_directory where;
  struct field_case {
    std::string field;
    std::string shown;
  };
  const field_case cases[] = {
      {"1E39", "1E39"},
      {"1E39\xC2\x9B"
       "2J",
       "'1E39'$'\\302\\233''2J'"},
      {"1E39\x9B"
       "2J",
       "'1E39'$'\\233''2J'"},
      {"1E39\x1B[2J", "1E39"},  // the field ends at the control byte
  };
  for (const field_case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::string broken = modern_case({ingredient("1", "OXIDIZER", "70")});
    broken.replace(broken.find("   5 6 7"), 8, "   5 " + c.field + " 7");
    where.write("a.txt", broken);
    const tool_run run = run_in(where, {"a.txt"});
    EXPECT_EQ(run.exit_status, 6);
    EXPECT_EQ(run.errors, "tornevix: a.txt:7: a value beyond single precision: " + c.shown + " (failure 6)\n");
  }
}

}  // namespace
}  // namespace tornevix::testing
