// Lines around and past 255 bytes. The file mode reads every line whole, whatever its length: a
// line of exactly 255 bytes is no longer that line and an empty one, and a longer one no longer
// several, so neither the ingredient list of the modern layout nor the line counts of a classic
// block shift, and messages count every line once. The same from a file or a pipe, on one thread
// or in batches. The classic run reads a line of at most 255 bytes, as it always has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// `line` made `length` bytes long: blanks after it, and an x as its last byte.
std::string lengthened(std::string line, std::size_t length) {
  line.resize(length - 1, ' ');
  return line + "x";
}

const std::vector<std::size_t> lengths = {254, 255, 256, 510, 511, 70000};

// An ingredient line of `length` bytes, `start` in columns 1 to 40: its amount at its end, after
// blanks from column 41 on (the amount is read from column 41, past the blanks); in one longer
// than 64 KiB, of which only the first 64 KiB are read, the amount stands at column 41 and an x
// ends the line.
std::string ingredient_line(const std::string& start, const std::string& amount, std::size_t length) {
  if (length > std::size_t{64} * 1024) return lengthened(at_column(start, 41, amount), length);
  std::string line = at_column(start, 41, "");
  line.resize(length - amount.size(), ' ');
  return line + amount;
}

// The modern layout: 1200 cases (several batches), each but the broken one with its first ingredient
// line `length` bytes long (0: as it is); case 1100's frozen line is short of values.
std::string modern_print_out(std::size_t length) {
  std::string bytes;
  for (int k = 1; k <= 1200; ++k) {
    const std::string amount = std::to_string(60 + k % 20);
    std::string oxidizer = ingredient("1", "OXIDIZER", amount);
    if (length != 0 && k != 1100) oxidizer = ingredient_line("      1 OXIDIZER", amount, length);
    std::string one = modern_case({oxidizer, ingredient("2", "FUEL", "30")});
    if (k == 1100) one.replace(one.rfind("   25 26 27 28 29 30 31 32 33"), 29, "   25 26 27 28");
    bytes += one;
  }
  return bytes;
}

// The exhaust heading of the classic blocks below: 9 words, each read as the value 0 by a
// reading that takes it for the exhaust line.
const std::string exhaust_heading = "   T(K) T(F) P(ATM) P(PSI) ENTHALPY ENTROPY CP/CV GAS RT/V";

// A classic block whose first ingredient line is `ingredient_length` bytes long and whose line
// between its first "THE MOL" line and its exhaust line is `length` bytes long (0: as they are).
std::string classic_block(std::size_t ingredient_length, std::size_t length, bool broken = false) {
  case_block block;
  if (ingredient_length != 0) block.ingredient_lines[0] = ingredient_line("   OXIDIZER", "70", ingredient_length);
  if (broken) block.shifting_line = "   34 35 36";
  std::string bytes = block.bytes();
  const std::size_t exhaust = bytes.find(" EXHAUST\r\n");
  if (length != 0) bytes.replace(exhaust, 8, lengthened(" EXHAUST", length));
  const std::size_t heading = bytes.find("   T(K) T(F)\r\n", exhaust);
  return bytes.replace(heading, 12, exhaust_heading);
}

// The classic layout: 1500 blocks, the last one's shifting line short of values (and as it is).
std::string classic_print_out(std::size_t length) {
  std::string bytes = " PROPELLANT EVALUATION\r\n";
  for (int k = 1; k < 1500; ++k) bytes += classic_block(length, length);
  return bytes + classic_block(0, 0, true);
}

struct way {
  const char* name;
  bool piped;
  const char* jobs;
};
const std::vector<way> ways = {
    {"file, -j 1", false, "1"}, {"file, -j 8", false, "8"}, {"pipe, -j 1", true, "1"}, {"pipe, -j 8", true, "8"}};

tool_run read_as(const std::string& bytes, const way& how) {
  scratch_directory where;
  where.write("lines.txt", bytes);
  run_options run;
  run.arguments = {"-j", how.jobs, how.piped ? "-" : "lines.txt"};
  if (how.piped) run.standard_input_file = "lines.txt";
  return run_tool_in(where, run);
}

TEST(LongLines, AreReadWholeInBothLayouts) {
  struct layout {
    const char* name;
    std::string (*print_out)(std::size_t);
    std::string failure;  // after the source's name
    std::string first_row;
  };
  const std::string values = [] {
    std::string fields;
    for (int value = 3; value <= 43; ++value) fields.append("\t").append(std::to_string(value));
    return fields;
  }();
  const std::vector<layout> layouts = {
      {"the modern layout", modern_print_out,
       ":19799: 4 values on the frozen performance line of case 1100, 9 expected (failure 5)",
       "\t1\t61\t30" + values},
      {"classic", classic_print_out,
       ":45001: 3 values on the shifting performance line of case 1500, 10 expected (failure 5)",
       "\t1\t70\t30" + values},
  };
  for (const layout& l : layouts) {
    SCOPED_TRACE(l.name);
    for (const way& how : ways) {
      SCOPED_TRACE(how.name);
      const std::string source = how.piped ? "-" : "lines.txt";
      const tool_run plain = read_as(l.print_out(0), how);
      EXPECT_EQ(plain.exit_status, 5);
      EXPECT_EQ(plain.errors, "tornevix: " + source + l.failure + "\n");
      const std::size_t first_row = plain.console.find('\n') + 1;
      EXPECT_EQ(plain.console.substr(first_row, plain.console.find('\n', first_row) - first_row),
                source + l.first_row);
      for (const std::size_t length : lengths) {
        SCOPED_TRACE("a line of " + std::to_string(length) + " bytes");
        const tool_run run = read_as(l.print_out(length), how);
        EXPECT_EQ(run.exit_status, plain.exit_status);
        EXPECT_EQ(run.errors, plain.errors);
        EXPECT_TRUE(run.console == plain.console) << "the table differs";
      }
    }
  }
}

// A line longer than 64 KiB is told by its first 64 KiB: a marker past them is no marker, also where
// the search for the layout reads past the first block. Its rest is passed over, not held.
TEST(LongLines, AreToldByTheirFirst64KiB) {
  const std::string one_case = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  for (const std::string& marker : {std::string("THE MOLECULAR WEIGHT"), std::string("    Code  NAME")}) {
    SCOPED_TRACE(marker);
    const std::string bytes = std::string(std::size_t{64} * 1024, 'x') + marker + "\r\n" + one_case;
    for (const way& how : ways) {
      SCOPED_TRACE(how.name);
      const tool_run run = read_as(bytes, how);
      EXPECT_EQ(run.exit_status, 0);
      EXPECT_EQ(run.errors, "");
      const std::string source = how.piped ? "-" : "lines.txt";
      EXPECT_EQ(run.console.substr(run.console.find('\n') + 1, source.size() + 9), source + "\t1\t70\t30\t");
    }
  }
}

// The classic run reads a line of 255 bytes and then an empty line, as the old runtime did: the
// block's line count shifts, and the exhaust values are taken from the heading line.
TEST(LongLines, TheClassicRunReadsAtMost255BytesALine) {
  const std::string print_out = " PROPELLANT EVALUATION\r\n" + classic_block(0, 255);
  const tool_run run = run_tool_on(print_out);
  EXPECT_EQ(run.exit_status, 0);
  std::string row = " 70 \t 30 \t";
  for (int value = 3; value <= 43; ++value) {
    const bool exhaust = value >= 15 && value <= 23;
    row.append(" ").append(exhaust ? "0" : std::to_string(value)).append(value < 43 ? " \t" : " ");
  }
  EXPECT_EQ(run.results, default_heading_row + row + "\r\n");
  // A line of 254 bytes is read whole.
  EXPECT_EQ(run_tool_on(" PROPELLANT EVALUATION\r\n" + classic_block(254, 254)).results,
            default_heading_row + default_case_row);
}

}  // namespace
}  // namespace tornevix::testing
