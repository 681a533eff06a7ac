// A UTF-16 print-out of 200 MB read under a data limit far below its size: its text is made as it
// is read, a piece at a time, and never held whole, on one thread or on eight.
#include <gtest/gtest.h>

#include <string>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/text_forms.hpp"

namespace tornevix::testing {
namespace {

TEST(Utf16Memory, AHugeFileIsReadUnderADataLimitFarBelowItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory needs leave no room for this limit";
#else
  if (tool_runs_under_emulator())
    GTEST_SKIP() << "the emulator keeps the tool's memory in room it reserved up front, beyond the data limit";
  // 100 MB of text: product lines between the first two cases, then a sweep.
  const std::string product_line = " SPECIES   CO 0.91022  CO2 0.01502  H2 1.10451  H2O 0.42001  N2 0.27233\r\n";
  std::string text = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  text.reserve(std::size_t{101} * 1000 * 1000);
  while (text.size() < std::size_t{99} * 1000 * 1000) text += product_line;
  text += sweep(2000);
  scratch_directory where;
  where.write("huge.txt", utf16_file_of(text, false));
  text = std::string();
  struct limited {
    const char* jobs;
    long data_limit;
  };
  // Eight threads take their stacks from the same limit.
  for (const limited& l : {limited{"1", 32L << 20}, limited{"8", 128L << 20}}) {
    SCOPED_TRACE(std::string("-j ") + l.jobs);
    run_options options;
    options.arguments = {"-j", l.jobs, "huge.txt"};
    options.data_limit = l.data_limit;
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(std::count(run.console.begin(), run.console.end(), '\n'), 2002);
    EXPECT_NE(run.console.find("\nhuge.txt\t2001\t79\t30\t"), std::string::npos);
  }
#endif
}

}  // namespace
}  // namespace tornevix::testing
