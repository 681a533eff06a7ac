// The file mode (tornevix FILE...): named print-outs into one table on standard output or in
// -o FILE, ingredient columns matched by name, failures told in words with file and line, the
// layout found per file, and the three formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/json_reader.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// The 41 values of modern_case (3 to 43) in the shortest form, tab-separated.
const std::string value_fields = [] {
  std::string fields;
  for (int value = 3; value <= 43; ++value) fields.append(value == 3 ? "" : "\t").append(std::to_string(value));
  return fields;
}();

// The JSON Lines keys of the 41 values, as README.md lists them.
const std::vector<std::string> fixed_json_key_list{
    "density_lb_per_cu_in", "density_g_per_cc",   "chamber_t_k",     "chamber_t_f",     "chamber_p_atm",
    "chamber_p_psi",        "chamber_enthalpy",   "chamber_entropy", "chamber_cp_cv",   "chamber_gas",
    "chamber_rt_v",         "chamber_mol_weight", "exhaust_t_k",     "exhaust_t_f",     "exhaust_p_atm",
    "exhaust_p_psi",        "exhaust_enthalpy",   "exhaust_entropy", "exhaust_cp_cv",   "exhaust_gas",
    "exhaust_rt_v",         "exhaust_mol_weight", "frozen_impulse",  "frozen_is_ex",    "frozen_t_star",
    "frozen_p_star",        "frozen_c_star",      "frozen_opt_ex",   "frozen_d_isp",    "frozen_a_star_m",
    "frozen_ex_t",          "shifting_impulse",   "shifting_is_ex",  "shifting_t_star", "shifting_p_star",
    "shifting_c_star",      "shifting_isp_star",  "shifting_opt_ex", "shifting_d_isp",  "shifting_a_star_m",
    "shifting_ex_t"};

std::string example_print_out() {
  std::ifstream in(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileMode, IngredientColumnsAreMatchedByNameAcrossFiles) {
  scratch_directory where;
  where.write("a.txt", modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")}) +
                           modern_case({ingredient("2", "FUEL", "25"), ingredient("1", "OXIDIZER", "75")}));
  // The same name twice in one case gets two columns; a continued name is one name.
  where.write("b.txt", modern_case({ingredient("1", "  OXIDIZER ", "60"), ingredient("3", "BINDER", "30"),
                                    ingredient("3", "BINDER", "5"), ingredient("4", "HYDROXYL-TERMINATED", "5"),
                                    "        POLYBUTADIENE"}));
  const tool_run run = run_in(where, {"a.txt", "b.txt"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console,
            "SOURCE\tCASE\tOXIDIZER\tFUEL\tBINDER\tBINDER\tHYDROXYL-TERMINATED POLYBUTADIENE\t" + heading_fields +
                "\n" + "a.txt\t1\t70\t30\t\t\t\t" + value_fields + "\n" +  //
                "a.txt\t2\t75\t25\t\t\t\t" + value_fields + "\n" +         //
                "b.txt\t1\t60\t\t30\t5\t5\t" + value_fields + "\n");
  EXPECT_EQ(names_in(where), (std::set<std::string>{"a.txt", "b.txt"}));  // nothing else is written
}

// A field of 19 digits or more: the file mode reads it as the number it is; the classic run, as
// it always has, as 0.
TEST(FileMode, AFieldOfNineteenDigitsIsReadAsTheNumberItIs) {
  scratch_directory where;
  const std::string print_out = modern_case({ingredient("1", "OXIDIZER", "1234567890123456789")});
  where.write("a.txt", print_out);
  const tool_run file_mode = run_in(where, {"a.txt"});
  EXPECT_EQ(file_mode.exit_status, 0) << file_mode.errors;
  EXPECT_NE(file_mode.console.find("a.txt\t1\t1.234568e+18\t"), std::string::npos) << file_mode.console;
  where.write("PRINT.TXT", print_out);
  const tool_run classic = run_in(where, {"--layout=modern"});
  EXPECT_EQ(classic.exit_status, 0) << classic.errors;
  const std::string results = where.read("TORNEVIX.TXT");
  EXPECT_EQ(results.substr(0, 14), "OXIDIZER\tDENSI");
  EXPECT_EQ(results.substr(results.find("\r\n") + 2, 4), " 0 \t");
}

TEST(FileMode, LayoutIsFoundPerFile) {
  scratch_directory where;
  where.write("classic print-out.txt", example_print_out());
  std::ifstream in(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "several_cases_lf.txt",
                   std::ios::binary);
  where.write("today.txt", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  const tool_run run = run_in(where, {"today.txt", "classic print-out.txt"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  // Both print-outs carry the same first two cases: the rows agree but for their source.
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < run.console.size();) {
    const std::size_t end = run.console.find('\n', at);
    rows.push_back(run.console.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(rows.size(), 1u + 2u + 4u);
  EXPECT_EQ(rows[1].substr(0, 0) + rows[1].substr(rows[1].find('\t')), rows[3].substr(rows[3].find('\t')));
  EXPECT_EQ(rows[2].substr(rows[2].find('\t')), rows[4].substr(rows[4].find('\t')));
  EXPECT_EQ(rows[1].substr(0, 12), "today.txt\t1\t");
  EXPECT_EQ(rows[3].substr(0, 24), "classic print-out.txt\t1\t");
  // A forced layout reads every file by it: the modern print-out is no classic one.
  const tool_run forced = run_in(where, {"--layout=modern", "today.txt", "classic print-out.txt"});
  EXPECT_EQ(forced.exit_status, 62);
  EXPECT_EQ(
      forced.errors,
      "tornevix: classic print-out.txt: no case found: is this a print-out? (failure 62)\n"
      "tornevix: classic print-out.txt: it looks like a print-out of the classic layout: try --layout=auto\n");
}

// Each failure: its line on standard error, the rows of the cases before it, the other files
// still read, and the exit status of the first file that failed.
TEST(FileMode, FailuresAreToldInWordsWithFileAndLine) {
  const std::string good_case = modern_case({ingredient("1", "OXIDIZER", "70")});  // 17 lines
  std::string cut = good_case + modern_case({ingredient("1", "OXIDIZER", "70")});
  cut.resize(cut.find(" *** PERFORMANCE", good_case.size()));
  std::string short_line = good_case + good_case;
  short_line.replace(short_line.rfind("   25 26 27 28 29 30 31 32 33"), 29, "   25 26 27 28 29 30 31");
  std::string beyond = good_case;
  beyond.replace(beyond.find("   5 6 7"), 8, "   5 1E39 7");
  std::vector<std::string> eleven;
  for (int i = 0; i < 11; ++i)
    eleven.push_back(ingredient(std::to_string(i), "INGREDIENT " + std::to_string(i), "1"));
  // A line is read whole, but of one longer than 64 KiB only the first 64 KiB: a failing case names it.
  std::vector<std::string> long_line{ingredient("1", "A LONG ONE", "1") + std::string(70000, ' ') + "x"};
  for (int i = 0; i < 10; ++i)
    long_line.push_back(ingredient(std::to_string(i), "OTHER " + std::to_string(i), "1"));
  std::string next_case = modern_case({ingredient("1", "OXIDIZER", "70")}, false);
  next_case.resize(next_case.find(" *** PERFORMANCE"));
  next_case += good_case;

  struct failing_file {
    std::string bytes;
    std::string message;  // after "tornevix: bad.txt"
    int status;
    std::vector<int> cases_kept;
  };
  const std::vector<failing_file> table{
      {cut,
       ":30: the print-out ends inside case 2: no IMPULSE heading after the exhaust section (failure 62)",
       62,
       {1}},
      {short_line, ":33: 7 values on the frozen performance line of case 2, 9 expected (failure 5)", 5, {1}},
      {beyond, ":7: a value beyond single precision: 1E39 (failure 6)", 6, {}},
      {good_case + modern_case(eleven),
       ":29: an eleventh ingredient line in case 2 (10 at most) (failure 9)",
       9,
       {1}},
      {modern_case(long_line),
       ":12: an eleventh ingredient line in case 1 (10 at most) (line 2 is longer than 65536 bytes: only its "
       "first 65536 were read) (failure 9)",
       9,
       {}},
      // The reading goes on at the heading that broke the case: the case after it is case 2.
      {next_case,
       ":9: the next case begins inside case 1: no *** line opening the exhaust section (failure 62)",
       62,
       {2}},
      {"just some notes\nno case here\n", ": no case found: is this a print-out? (failure 62)", 62, {}},
      {std::string("\x7f"
                   "ELF\0\0\0\x01\x02",
                   9),
       ": no case found: is this a print-out? (failure 62)",
       62,
       {}},
  };
  for (const failing_file& file : table) {
    scratch_directory where;
    where.write("before.txt", good_case);
    where.write("bad.txt", file.bytes);
    where.write("after.txt", good_case);
    const tool_run run = run_in(where, {"before.txt", "bad.txt", "after.txt"});
    EXPECT_EQ(run.exit_status, file.status) << file.message;
    EXPECT_EQ(run.errors, "tornevix: bad.txt" + file.message + "\n");
    std::string expected =
        "SOURCE\tCASE\tOXIDIZER\t" + heading_fields + "\nbefore.txt\t1\t70\t" + value_fields + "\n";
    for (const int kept : file.cases_kept)
      expected += "bad.txt\t" + std::to_string(kept) + "\t70\t" + value_fields + "\n";
    expected += "after.txt\t1\t70\t" + value_fields + "\n";
    EXPECT_EQ(run.console, expected) << file.message;
  }
}

TEST(FileMode, FilesThatCannotBeOpenedAreToldAndTheOthersRead) {
  scratch_directory where;
  where.write("good.txt", modern_case({ingredient("1", "OXIDIZER", "70")}));
  std::filesystem::create_directory(where.path / "folder");  // walked, and empty: a failure after the first
  const tool_run run = run_in(where, {"missing.txt", "good.txt", "folder"});
  EXPECT_EQ(run.exit_status, 53);
  EXPECT_EQ(run.errors,
            "tornevix: missing.txt: cannot open: no such file or directory (failure 53)\n"
            "tornevix: folder: no print-out found in this folder (failure 62)\n");
  EXPECT_EQ(run.console,
            "SOURCE\tCASE\tOXIDIZER\t" + heading_fields + "\ngood.txt\t1\t70\t" + value_fields + "\n");
}

TEST(FileMode, StandardInputIsNamedByADash) {
  scratch_directory where;
  where.write("piped", modern_case({ingredient("1", "OXIDIZER", "70")}));
  run_options options;
  options.arguments = {"-"};
  options.standard_input_file = "piped";
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.console, "SOURCE\tCASE\tOXIDIZER\t" + heading_fields + "\n-\t1\t70\t" + value_fields + "\n");
}

TEST(FileMode, FileNamesOutsideAsciiReachTheToolWhole) {
  scratch_directory where;
  const std::string name = "Ci\xC4\x85g 50 bar \xE2\x80\x94 \xE6\xB5\x8B\xE8\xAF\x95.txt";  // Ciąg 50 bar — 测试
  std::ofstream(where.path / std::filesystem::u8path(name), std::ios::binary)
      << modern_case({ingredient("1", "OXIDIZER", "70")});
  const tool_run run = run_in(where, {name, "-o",
                                      "t\xC3\xA4"
                                      "ble.tsv"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  std::ifstream in(where.path / std::filesystem::u8path("t\xC3\xA4"
                                                        "ble.tsv"),
                   std::ios::binary);
  const std::string table{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(table, "SOURCE\tCASE\tOXIDIZER\t" + heading_fields + "\n" + name + "\t1\t70\t" + value_fields + "\n");
}

TEST(FileMode, OutputFileIsReplacedWholeAtTheEnd) {
  scratch_directory where;
  where.write("good.txt", modern_case({ingredient("1", "OXIDIZER", "70")}));
  where.write("table.tsv", "old table\n");
  const tool_run run = run_in(where, {"good.txt", "missing.txt", "-o", "table.tsv"});
  EXPECT_EQ(run.exit_status, 53);
  EXPECT_EQ(run.console, "");
  // The rows of the print-outs that could be read are in it all the same.
  EXPECT_EQ(where.read("table.tsv"),
            "SOURCE\tCASE\tOXIDIZER\t" + heading_fields + "\ngood.txt\t1\t70\t" + value_fields + "\n");
  EXPECT_EQ(names_in(where), (std::set<std::string>{"good.txt", "table.tsv"}));
}

TEST(FileMode, CsvQuotesWhatNeedsItAndTakesSemicolonsWithDecimalCommas) {
  scratch_directory where;
  where.write("a,b.txt",
              modern_case({ingredient("1", "OXIDIZER \"A\", FINE", "70.5"), ingredient("2", "FUEL", "2.25")}));
  const tool_run run = run_in(where, {"a,b.txt", "--format=csv", "-o", "t.csv"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  std::string csv_heading = heading_fields;
  for (char& c : csv_heading) c = c == '\t' ? ',' : c;
  std::string csv_values = value_fields;
  for (char& c : csv_values) c = c == '\t' ? ',' : c;
  EXPECT_EQ(where.read("t.csv"), "SOURCE,CASE,\"OXIDIZER \"\"A\"\", FINE\",FUEL," + csv_heading + "\r\n" +
                                     "\"a,b.txt\",1,70.5,2.25," + csv_values + "\r\n");
  const tool_run comma = run_in(where, {"a,b.txt", "--format=csv", "--decimal-comma", "-o", "t.csv"});
  EXPECT_EQ(comma.exit_status, 0) << comma.errors;
  std::string semicolon_heading = heading_fields;
  for (char& c : semicolon_heading) c = c == '\t' ? ';' : c;
  std::string semicolon_values = value_fields;
  for (char& c : semicolon_values) c = c == '\t' ? ';' : c;
  EXPECT_EQ(where.read("t.csv"), "SOURCE;CASE;\"OXIDIZER \"\"A\"\", FINE\";FUEL;" + semicolon_heading + "\r\n" +
                                     "a,b.txt;1;70,5;2,25;" + semicolon_values + "\r\n");
}

TEST(FileMode, JsonLinesReadBackWithEveryKey) {
  scratch_directory where;
  where.write("a.txt",
              modern_case({ingredient("1", "OXIDIZER \"A\"\t\\", "70.5"), ingredient("2", "FUEL", "0.0642")}) +
                  modern_case({ingredient("2", "FUEL", "1")}));
  const tool_run run = run_in(where, {"a.txt", "--format=jsonl", "-o", "t.jsonl"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<json_value> cases = read_json_lines(where.read("t.jsonl"));
  ASSERT_EQ(cases.size(), 2u);
  std::vector<std::string> keys{"source", "case", "ingredients"};
  keys.insert(keys.end(), fixed_json_key_list.begin(), fixed_json_key_list.end());
  for (std::size_t c = 0; c < cases.size(); ++c) {
    EXPECT_EQ(cases[c].keys(), keys);
    EXPECT_EQ(cases[c].at("source").text, "a.txt");
    EXPECT_EQ(cases[c].at("case").as_integer(), static_cast<std::int64_t>(c + 1));
    for (std::size_t k = 0; k < fixed_json_key_list.size(); ++k)
      EXPECT_EQ(cases[c].at(fixed_json_key_list[k]).as_float(), static_cast<float>(k + 3))
          << fixed_json_key_list[k];
  }
  const json_value& first = cases[0].at("ingredients");
  ASSERT_EQ(first.items.size(), 2u);
  EXPECT_EQ(first.items[0].at("name").text, "OXIDIZER \"A\"\t\\");
  EXPECT_EQ(first.items[0].at("amount").as_float(), 70.5f);
  EXPECT_EQ(first.items[1].at("name").text, "FUEL");
  EXPECT_EQ(first.items[1].at("amount").text, "0.0642");
  ASSERT_EQ(cases[1].at("ingredients").items.size(), 1u);
}

TEST(FileMode, WideNumbersAreTheClassicTexts) {
  scratch_directory where;
  where.write("PRINT.TXT", example_print_out());
  const tool_run classic = run_in(where, {});
  ASSERT_TRUE(classic.results.has_value());
  const tool_run wide = run_in(where, {"PRINT.TXT", "--numbers=wide"});
  EXPECT_EQ(wide.exit_status, 0) << wide.errors;
  // Row by row, the classic row is the file mode's after its SOURCE and CASE fields, with LF.
  std::string expected;
  std::size_t row = 0;
  for (std::size_t at = 0; at < classic.results->size(); ++row) {
    const std::size_t end = classic.results->find("\r\n", at);
    const std::string line = classic.results->substr(at, end - at);
    at = end + 2;
    if (row == 0) continue;
    expected += "PRINT.TXT\t" + std::to_string(row) + "\t" + line + "\n";
  }
  EXPECT_EQ(wide.console.substr(wide.console.find('\n') + 1), expected);
}

TEST(FileMode, TabsInNamesAndDecimalCommas) {
  scratch_directory where;
  // A tab in a file name is the system's to allow: POSIX does, Windows does not.
  const std::string name = std::filesystem::path::preferred_separator == '/' ? "tab\there.txt" : "plain.txt";
  where.write(name, modern_case({ingredient("1", "OXI\tDIZER", "70.5")}));
  const tool_run run = run_in(where, {name, "--decimal-comma"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  std::string shown = name;
  for (char& c : shown) c = c == '\t' ? ' ' : c;
  EXPECT_EQ(run.console,
            "SOURCE\tCASE\tOXI DIZER\t" + heading_fields + "\n" + shown + "\t1\t70,5\t" + value_fields + "\n");
}

// However many threads read the files, the table, the messages and the status are those of one.
TEST(FileMode, ThreadsGiveTheBytesOfOne) {
  scratch_directory where;
  std::vector<std::string> arguments;
  for (int file = 0; file < 12; ++file) {
    std::string bytes;
    for (int c = 0; c <= file % 4; ++c)
      bytes += modern_case({ingredient("1", "OXIDIZER " + std::to_string(file % 3), std::to_string(60 + c)),
                            ingredient("2", "FUEL", std::to_string(40 - c))});
    if (file % 5 == 2) bytes.resize(bytes.size() / 2);  // some fail part-way
    const std::string name = "p" + std::to_string(file) + ".txt";
    where.write(name, bytes);
    arguments.push_back(name);
  }
  arguments.push_back("missing.txt");
  std::vector<std::string> one = arguments;
  one.insert(one.end(), {"-j", "1"});
  const tool_run single = run_in(where, one);
  EXPECT_NE(single.exit_status, 0);
  EXPECT_NE(single.errors, "");
  for (const char* jobs : {"2", "8"}) {
    std::vector<std::string> many = arguments;
    many.insert(many.end(), {"-j", jobs});
    const tool_run run = run_in(where, many);
    EXPECT_EQ(run.console, single.console) << jobs;
    EXPECT_EQ(run.errors, single.errors) << jobs;
    EXPECT_EQ(run.exit_status, single.exit_status) << jobs;
  }
}

// A large print-out is read in batches of about 512 KiB, cut before a heading line, on several
// threads. These print-outs put at the first cut a case that reads the next case's heading as its
// own shifting line (that case is then never read), and then a small case or one larger than a
// batch: the table must be what one reading from the start gives, as the run without file
// arguments reads it.
TEST(FileMode, LargePrintOutsGiveWhatOneReadingGives) {
  const std::string normal = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  const std::string filler = " SPECIES   CO 0.91022  CO2 0.01502  H2 1.10451  H2O 0.42001  N2 0.27233\r\n";
  // A case without its shifting line, whose frozen line stands at about 512 KiB.
  const auto heading_eater = [&](std::string& bytes) {
    std::string eater = normal.substr(0, normal.rfind("   34 35"));
    const std::size_t performance = eater.find(" *** PERFORMANCE");
    std::string padding;
    while (bytes.size() + eater.size() + padding.size() < 512 * 1024 + 100) padding += filler;
    eater.insert(performance, padding);
    bytes += eater;
  };
  const std::string eaten_heading = "        Code 1 2 3 4 5 6 7 8 9 10 11\r\n";
  for (const std::size_t eaten_filler : {std::size_t{0}, std::size_t{9000}}) {
    std::string bytes;
    while (bytes.size() < 400 * 1024) bytes += normal;
    heading_eater(bytes);
    std::string eaten = normal.substr(normal.find("\r\n") + 2);
    for (std::size_t i = 0; i < eaten_filler; ++i) eaten += filler;  // 9000 lines: larger than a batch
    bytes += eaten_heading + eaten;
    for (int i = 0; i < 3000; ++i) bytes += normal;
    bytes.resize(bytes.size() - 34);  // the last case ends before its shifting line: failure 62

    scratch_directory where;
    where.write("PRINT.TXT", bytes);
    const tool_run classic = run_in(where, {"--layout=modern"});
    ASSERT_TRUE(classic.results.has_value());
    EXPECT_EQ(classic.exit_status, 62);
    std::string expected;
    std::size_t rows = 0;
    for (std::size_t at = classic.results->find("\r\n") + 2; at < classic.results->size(); ++rows) {
      const std::size_t end = classic.results->find("\r\n", at);
      expected += "PRINT.TXT\t" + std::to_string(rows + 1) + "\t" + classic.results->substr(at, end - at) + "\n";
      at = end + 2;
    }
    // The last line read, the frozen line, ends the print-out.
    const auto last_line = static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    for (const char* jobs : {"1", "3", "8"}) {
      const tool_run run = run_in(where, {"PRINT.TXT", "--numbers=wide", "-j", jobs});
      EXPECT_EQ(run.exit_status, 62) << jobs;
      EXPECT_EQ(run.errors, "tornevix: PRINT.TXT:" + std::to_string(last_line) +
                                ": the print-out ends inside case " + std::to_string(rows + 1) +
                                ": no shifting performance line after the frozen one (failure 62)\n")
          << jobs;
      EXPECT_EQ(run.console.substr(run.console.find('\n') + 1), expected)
          << "eaten filler " << eaten_filler << ", -j " << jobs;
    }
  }
}

// A stretch of megabytes that no heading breaks (between cases, one long line, inside a case,
// before a 1Ah byte) is read in batches as one reading from the start reads it, from a file and
// from standard input, at every -j.
TEST(FileMode, LongStretchesWithoutAHeadingGiveWhatOneReadingGives) {
  for (const named_print_out& print_out : long_stretch_print_outs()) {
    scratch_directory where;
    where.write(print_out.name, print_out.bytes);
    const tool_run single = run_in(where, {print_out.name, "-j", "1"});
    EXPECT_EQ(static_cast<std::size_t>(std::count(single.console.begin(), single.console.end(), '\n')),
              print_out.cases + 1)
        << print_out.name;
    for (const char* jobs : {"3", "8"}) {
      const tool_run run = run_in(where, {print_out.name, "-j", jobs});
      EXPECT_EQ(run.exit_status, single.exit_status) << print_out.name << " -j " << jobs;
      EXPECT_EQ(run.errors, single.errors) << print_out.name << " -j " << jobs;
      EXPECT_TRUE(run.console == single.console) << print_out.name << " -j " << jobs;
    }
    run_options from_input;
    from_input.standard_input_file = print_out.name;
    from_input.arguments = {"-", "-j", "1"};
    const tool_run input_single = run_tool_in(where, from_input);
    from_input.arguments = {"-", "-j", "8"};
    const tool_run input_many = run_tool_in(where, from_input);
    EXPECT_EQ(input_many.exit_status, input_single.exit_status) << print_out.name;
    EXPECT_EQ(input_many.errors, input_single.errors) << print_out.name;
    EXPECT_TRUE(input_many.console == input_single.console) << print_out.name;
  }
}

// A classic print-out larger than several batches is read on several threads from guessed case
// starts, checked in order: the table, the messages and the status are those of one thread, with
// a failure in a late batch told on its line (a value beyond single precision), or the print-out
// ending inside its last case.
TEST(FileMode, ClassicPrintOutsInBatchesGiveWhatOneThreadGives) {
  const std::string example = example_print_out();
  const std::size_t first_line_end = example.find("\r\n") + 2;
  const std::string blocks = example.substr(first_line_end);
  std::string bytes = example.substr(0, first_line_end);
  while (bytes.size() < 3 * 512 * 1024) bytes += blocks;
  std::string overflowing = bytes;
  const std::size_t late_density = overflowing.rfind("0.06420", overflowing.size() - 600 * 1024);
  ASSERT_NE(late_density, std::string::npos);
  overflowing.replace(late_density, 7, "9.9E+99");
  std::string cut = bytes + blocks.substr(0, blocks.size() / 2 + 300);  // inside a case
  for (const std::string* print_out : {&bytes, &overflowing, &cut}) {
    scratch_directory where;
    where.write("PRINT.TXT", *print_out);
    const tool_run single = run_in(where, {"PRINT.TXT", "-j", "1"});
    for (const char* jobs : {"3", "8"}) {
      const tool_run run = run_in(where, {"PRINT.TXT", "-j", jobs});
      EXPECT_EQ(run.exit_status, single.exit_status) << jobs;
      EXPECT_EQ(run.errors, single.errors) << jobs;
      EXPECT_EQ(run.console, single.console) << jobs;
    }
    if (print_out == &bytes) EXPECT_EQ(single.exit_status, 0) << single.errors;
    else EXPECT_NE(single.errors, "");
  }
}

}  // namespace
}  // namespace tornevix::testing
