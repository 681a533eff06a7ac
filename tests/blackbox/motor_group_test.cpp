// The motor group's densities and warnings through the tool, and --cases: a placeholder density
// or a failed shifting solution never reaches a column unflagged; --density gives an ingredient's
// density and the mixture's is worked out again as the print-out's program works it out; --cases
// takes cases by their number in every print-out, for the table and the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/json_reader.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

const std::filesystem::path motor_fixtures = std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "motor";

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string replaced(std::string text, const std::string& what, const std::string& by) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
  return text;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Each row of a TSV table as its heading -> field.
std::vector<std::map<std::string, std::string>> rows_of(const std::string& tsv) {
  std::vector<std::string> lines = split(tsv, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  const std::vector<std::string> headings = split(lines.front(), '\t');
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> fields = split(lines[l], '\t');
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (std::size_t f = 0; f < std::min(fields.size(), headings.size()); ++f) row[headings[f]] = fields[f];
  }
  return rows;
}

// A folder with the hybrid (nitrous oxide with a real DENS, HTPB with the placeholder) and the
// print-out whose shifting solution failed.
struct motor_print_outs {
  scratch_directory where;
  motor_print_outs() {
    for (const char* name : {"hybrid.txt", "shifting failed.txt"})
      where.write(name, file_bytes(motor_fixtures / name));
  }
};

// The hybrid's HTPB at 0.93 g/cc: its 9.09 g take 9.09 / 930 = 0.0097742 (g per kg/m3), its nitrous
// oxide's 90.91 g at 0.02680 LB/CU-IN (741.82 kg/m3) 0.12255: 100 / 0.13232 = 755.72 kg/m3.
// The same density in kg/m3 and in lb/in3 gives the same; the names are matched as --report-x
// matches them, letter case and runs of blanks aside (here in a name that has two).
TEST(MotorGroup, ADensityGivenMakesTheMixturesAsTheProgramDoes) {
  const motor_print_outs folder;
  folder.where.write("blanks.txt", replaced(file_bytes(motor_fixtures / "hybrid.txt"), "HTPB     ", "HTPB  R45"));
  struct given {
    std::string file;
    std::string density;
  };
  for (const given& g :
       {given{"hybrid.txt", "--density=HTPB=0.93"}, given{"hybrid.txt", "--density=htpb=930kg/m3"},
        given{"hybrid.txt", "--density= HTPB =0.03359838156 LB/IN3"},
        given{"hybrid.txt", "--density=HTPB=0.93 g/cc"}, given{"blanks.txt", "--density=htpb r45=0.93"},
        given{"blanks.txt", "--density=HTPB   R=0.93"}}) {
    const tool_run run = run_in(folder.where, {"--columns=motor", g.density, g.file});
    ASSERT_EQ(run.exit_status, 0) << g.density << ": " << run.errors;
    const auto rows = rows_of(run.console);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DENSITY KG/M3"), "755.72") << g.density;
    EXPECT_EQ(rows[0].at("WARNINGS"), "") << g.density;
    EXPECT_EQ(run.errors, "") << g.density;
  }
  // Given for every ingredient, the DENS of none counts.
  const tool_run both = run_in(
      folder.where, {"--columns=motor", "--density=HTPB=0.93", "--density=NITROUS OXIDE=0.75", "hybrid.txt"});
  ASSERT_EQ(both.exit_status, 0) << both.errors;
  EXPECT_EQ(rows_of(both.console).at(0).at("DENSITY KG/M3"), "763.43");  // 100 / (9.09 / 930 + 90.91 / 750)
}

// Without --density: the density is empty (null in JSON Lines) and a warning names the ingredients
// whose DENS is the placeholder; the shifting solution that failed leaves c*, the impulse and ISP*
// empty and says why, while the frozen and ideal c* are there. One line on standard error counts
// the cases and names --density. The exit status is 0.
TEST(MotorGroup, PlaceholderDensitiesAndFailedShiftingSolutionsAreFlagged) {
  const motor_print_outs folder;
  const tool_run run = run_in(folder.where, {"--columns=motor", "hybrid.txt", "shifting failed.txt"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors,
            "tornevix: 2 of 2 cases have warnings in the WARNINGS column; 2 have placeholder densities: give the "
            "ingredients' densities with --density=NAME=VALUE\n");
  const auto rows = rows_of(run.console);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("DENSITY KG/M3"), "");
  EXPECT_EQ(rows[0].at("WARNINGS"), "placeholder density of HTPB");
  EXPECT_EQ(rows[0].at("C* M/S"), "1541");
  // 19534.8 ft/s is 5954.2 m/s, 5.1 times the 1161.1 that k 1.24, 1850 K and 26.497 g/mol give.
  const std::map<std::string, std::string> failed{{"DENSITY KG/M3", ""},
                                                  {"K CHAMBER", "1.24"},
                                                  {"T CHAMBER K", "1850"},
                                                  {"EXHAUST MOLAR MASS G/MOL", "26.497"},
                                                  {"C* M/S", ""},
                                                  {"IMPULSE N-S/KG", ""},
                                                  {"FROZEN C* M/S", "1157"},
                                                  {"IDEAL C* M/S", "1161.1"},
                                                  {"ISP* S", ""},
                                                  {"WARNINGS",
                                                   "placeholder density of AMMONIUM NITRATE and HTPB; failed "
                                                   "shifting solution: IS EX not above 1, P* not below the "
                                                   "chamber pressure, C* more than 10% off the ideal c*"}};
  for (const auto& [heading, field] : failed) EXPECT_EQ(rows[1].at(heading), field) << heading;

  const tool_run json = run_in(folder.where, {"--columns=motor", "--format=jsonl", "shifting failed.txt"});
  const std::vector<json_value> lines = read_json_lines(json.console);
  ASSERT_EQ(lines.size(), 1u);
  const json_value& motor = lines[0].at("motor");
  for (const char* key : {"density_kg_per_m3", "c_star_m_per_s", "impulse_n_s_per_kg", "isp_star_s"})
    EXPECT_TRUE(motor.at(key).is(json_value::kind::null)) << key;
  EXPECT_EQ(motor.at("frozen_c_star_m_per_s").text, "1157");
  ASSERT_TRUE(motor.at("warnings").is(json_value::kind::array));
  ASSERT_EQ(motor.at("warnings").items.size(), 2u);
  EXPECT_EQ(motor.at("warnings").items[0].text, "placeholder density of AMMONIUM NITRATE and HTPB");

  // Each reason alone is a failed solution: IS EX of 1, P* below the chamber's with a C* 10.5% off.
  std::string bytes = file_bytes(motor_fixtures / "shifting failed.txt");
  const std::string shifting_line = bytes.substr(
      bytes.rfind("   600,1"), bytes.find("\r\n", bytes.rfind("   600,1")) - bytes.rfind("   600,1"));
  struct reason {
    std::string line;
    std::string warning;
  };
  for (const reason& r :
       {reason{replaced(replaced(shifting_line, " -1,5086", "  1,0000"), "   68,02", "   39,60"),
               "failed shifting solution: IS EX not above 1, C* more than 10% off the ideal c*"},
        reason{replaced(replaced(shifting_line, " -1,5086", "  1,1122"), "19534,8", " 4209,0"),
               "failed shifting solution: P* not below the chamber pressure, C* more than 10% off the ideal c*"},
        reason{replaced(replaced(replaced(shifting_line, " -1,5086", "  1,1122"), "   68,02", "   39,60"),
                        "19534,8", " 3408,3"),
               "failed shifting solution: C* more than 10% off the ideal c*"},
        reason{replaced(replaced(replaced(shifting_line, " -1,5086", "  1,1122"), "   68,02", "   39,60"),
                        "19534,8", " 3994,6"),
               ""}}) {
    folder.where.write("one.txt", replaced(bytes, shifting_line, r.line));
    const tool_run one =
        run_in(folder.where, {"--columns=motor", "--density=AMMONIUM=1.72", "--density=HTPB=0.93", "one.txt"});
    EXPECT_EQ(one.exit_status, 0) << one.errors;
    const auto row = rows_of(one.console).at(0);
    EXPECT_EQ(row.at("WARNINGS"), r.warning) << r.line;
    EXPECT_EQ(row.at("C* M/S").empty(), !r.warning.empty()) << r.line;
  }
}

// A chamber product of 8 characters may be a cut name, and a condensed one of no known formula
// cannot be weighed: the condensed fraction is empty, and a warning names it (the published
// Silicone print-out, its chamber's SiO2* in the one case written Al6Si2O1, in the other AL2O3*).
TEST(MotorGroup, ProductsThatStopTheCondensedFractionAreNamed) {
  scratch_directory where;
  const std::string silroc = file_bytes(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "published" /
                                        "31 Silicone AN-APCP - SILROC.txt");
  const std::size_t chamber_end = silroc.find("EXHAUST RESULTS");
  const std::size_t silica = silroc.rfind("SiO2*   ", chamber_end);
  const std::size_t alumina = silroc.rfind("Al2O3*  ", chamber_end);
  ASSERT_NE(silica, std::string::npos);
  ASSERT_NE(alumina, std::string::npos);
  std::string cut = silroc;
  cut.replace(silica, 8, "Al6Si2O1");
  where.write("cut.txt", cut);
  std::string unknown = silroc;
  unknown.replace(alumina, 8, "AL2O3*  ");
  where.write("unknown.txt", unknown);
  const tool_run run = run_in(where, {"--columns=motor", "cut.txt", "unknown.txt"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const auto rows = rows_of(run.console);
  ASSERT_EQ(rows.size(), 2u);
  const std::string placeholder =
      "placeholder density of AMMONIUM NITRATE, AMMONIUM PERCHLORATE, SILICONE and ALUMINUM (PURE CRYSTALINE); ";
  EXPECT_EQ(rows[0].at("CONDENSED MASS FRACTION"), "");
  EXPECT_EQ(rows[0].at("WARNINGS"),
            placeholder + "product name cut at 8 characters: Al6Si2O1 (no condensed fraction)");
  EXPECT_EQ(rows[1].at("CONDENSED MASS FRACTION"), "");
  EXPECT_EQ(rows[1].at("WARNINGS"),
            placeholder + "condensed product of unknown formula: AL2O3* (no condensed fraction)");
}

TEST(MotorGroup, DensitiesTheToolCannotUseAreRefused) {
  const motor_print_outs folder;
  folder.where.write("perchlorate.txt", replaced(file_bytes(motor_fixtures / "shifting failed.txt"),
                                                 "AMMONIUM NITRATE    ", "AMMONIUM PERCHLORATE"));
  struct refusal {
    std::vector<std::string> arguments;
    std::string errors;
  };
  const std::string takes =
      "takes an ingredient's NAME=VALUE, VALUE a density above 0 in g/cc or followed by kg/m3 or lb/in3 "
      "(--density=SORBITOL=1.489), not '";
  std::vector<refusal> refusals = {
      {{"--columns=motor", "--density=HTPX=0.93", "hybrid.txt"},
       "tornevix: --density for \"HTPX\": no ingredient has that name or begins with it; the ingredients are "
       "\"NITROUS OXIDE (LIQUID)\", \"HTPB\"\n"},
      {{"--columns=motor", "--density=AMMONIUM=1.7", "shifting failed.txt", "perchlorate.txt"},
       "tornevix: --density for \"AMMONIUM\": more than one ingredient has that name or begins with it, give "
       "more "
       "of it: \"AMMONIUM NITRATE\", \"AMMONIUM PERCHLORATE\"\n"},
      {{"--columns=motor", "--density=HTPB=0.93", "--density=htpb=0.95", "hybrid.txt"},
       "tornevix: --density gives \"HTPB\" two densities, 930 and 950 kg/m3\n"},
      {{"--density=HTPB=0.93", "hybrid.txt"},
       "tornevix: --density gives the densities of the motor group and of the motor file: give --columns with "
       "motor, or --openmotor=FILE.ric\n"},
  };
  for (const char* value : {"HTPB", "HTPB=", "=0.93", "HTPB=0", "HTPB=-1", "HTPB=0.93 g", "HTPB=0,93", "HTPB=inf",
                            "HTPB=nan", "HTPB=1e400"})
    refusals.push_back({{"--columns=motor", std::string("--density=") + value, "hybrid.txt"},
                        "tornevix: --density " + takes + value + "'\n"});
  for (const refusal& r : refusals) {
    folder.where.write("table.tsv", "old table\n");
    std::vector<std::string> arguments = r.arguments;
    arguments.insert(arguments.end(), {"-o", "table.tsv"});
    const tool_run run = run_in(folder.where, arguments);
    EXPECT_EQ(run.exit_status, 2) << r.arguments[1];
    EXPECT_EQ(run.errors, r.errors);
    EXPECT_EQ(folder.where.read("table.tsv"), "old table\n");
  }
}

// --cases takes the cases of those numbers in every print-out, for the table and the report; the
// ingredients of the cases it leaves out get no column. Read in batches on several threads, the
// same bytes as on one.
TEST(MotorGroup, CasesAreTakenByTheirNumberInEveryPrintOut) {
  scratch_directory where;
  std::string bytes;
  for (int k = 1; k <= 4000; ++k)
    bytes += modern_case({ingredient("1", "OXIDIZER", std::to_string(60 + k % 20)),
                          ingredient("2", k <= 2000 ? "FUEL" : "BINDER", "30")});
  where.write("long.txt", bytes);
  where.write("short.txt", sweep(5));
  std::string first;
  for (const char* jobs : {"-j1", "-j8"}) {
    const tool_run run = run_in(where, {jobs, "--cases=2,2001-2003,3999", "--columns=amounts,motor", "long.txt",
                                        "short.txt", "--report=cases.html"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    if (first.empty()) first = run.console;
    EXPECT_TRUE(run.console == first) << jobs;
  }
  const std::vector<std::string> lines = split(first, '\n');
  ASSERT_EQ(lines.size(), 8u);  // the heading, 6 rows, the last line end
  EXPECT_EQ(lines[0].substr(0, lines[0].find("\tDENSITY KG/M3")), "SOURCE\tCASE\tOXIDIZER\tFUEL\tBINDER");
  std::vector<std::string> taken;
  for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
    const std::vector<std::string> fields = split(lines[l], '\t');
    taken.push_back(fields[0] + " " + fields[1]);
  }
  EXPECT_EQ(taken, (std::vector<std::string>{"long.txt 2", "long.txt 2001", "long.txt 2002", "long.txt 2003",
                                             "long.txt 3999", "short.txt 2"}));
  const std::string page = where.read("cases.html");
  EXPECT_NE(page.find("6 cases from 2 files"), std::string::npos);

  // Only the cases after 2000 have BINDER and none FUEL: its column is not made, read in one pass
  // or in batches.
  for (const char* jobs : {"-j1", "-j4"}) {
    const tool_run binder = run_in(where, {"--cases=2001-4000", jobs, "long.txt"});
    EXPECT_EQ(binder.exit_status, 0) << binder.errors;
    EXPECT_EQ(split(binder.console, '\n')[0].substr(0, 30), "SOURCE\tCASE\tOXIDIZER\tBINDER\tDE") << jobs;
  }
}

TEST(MotorGroup, CaseNumbersNoPrintOutHasAreRefused) {
  scratch_directory where;
  where.write("a.txt", sweep(11));
  where.write("b.txt", sweep(3));
  where.write("table.tsv", "old table\n");
  struct refusal {
    std::string cases;
    std::string errors;
  };
  std::vector<refusal> refusals = {
      {"--cases=3,40-50",
       "tornevix: --cases: no print-out read has cases 40-50; the print-outs read have cases 1-11\n"},
      {"--cases=12", "tornevix: --cases: no print-out read has case 12; the print-outs read have cases 1-11\n"},
      {"--cases=9-14,20",
       "tornevix: --cases: no print-out read has cases 12-14, 20; the print-outs read have cases "
       "1-11\n"},
  };
  for (const char* value : {"0", "3-1", "a", "1,,2", "", "-3", "1-", "+1", "1 ", "4294967296"})
    refusals.push_back(
        {std::string("--cases=") + value,
         std::string("tornevix: --cases takes case numbers from 1 and ranges, separated by commas (6 "
                     "or 1-3,7), not '") +
             value + "'\n"});
  for (const refusal& r : refusals) {
    const tool_run run = run_in(where, {r.cases, "a.txt", "b.txt", "-o", "table.tsv"});
    EXPECT_EQ(run.exit_status, 2) << r.cases;
    EXPECT_EQ(run.errors, r.errors);
    EXPECT_EQ(where.read("table.tsv"), "old table\n");
  }
}

// More rows than the run keeps in memory, with the motor group: the rows and their extras that
// waited in the scratch file come back as those kept in memory, so that every row of a print-out
// of one case 9000 times is the same but for its CASE.
TEST(MotorGroup, ExtrasThatWaitedInTheScratchFileComeBackWhole) {
  scratch_directory where;
  const std::string hybrid = file_bytes(motor_fixtures / "hybrid.txt");
  std::string many;
  for (int copy = 0; copy < 9000; ++copy) many += hybrid;
  where.write("many.txt", many);
  for (const char* jobs : {"-j1", "-j3"}) {
    const tool_run run = run_in(where, {"--columns=motor,ingredients", "--density=HTPB=0.93", jobs, "many.txt"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::vector<std::string> lines = split(run.console, '\n');
    ASSERT_EQ(lines.size(), 9002u);
    const std::string first = lines[1].substr(lines[1].find('\t', lines[1].find('\t') + 1));
    for (std::size_t l = 2; l <= 9000; ++l)
      ASSERT_EQ(lines[l].substr(lines[l].find('\t', lines[l].find('\t') + 1)), first) << jobs << " row " << l;
    const auto rows = rows_of(run.console);
    EXPECT_EQ(rows.back().at("DENSITY KG/M3"), "755.72");
    EXPECT_EQ(rows.back().at("HTPB DENS"), "0.00001");
  }
}

// The report page leaves the hybrid's placeholder density out of the D-ISP chart and lists the
// cases with warnings: from the 41 values alone, or with the motor group from every detail.
TEST(MotorGroup, TheReportListsTheWarningsAndLeavesPlaceholdersOutOfDensityCharts) {
  const motor_print_outs folder;
  folder.where.write("real.txt",
                     replaced(replaced(file_bytes(motor_fixtures / "hybrid.txt"), "0,00001 ", "0,03360 "),
                              "0,00011 LB/CU-IN OR   0,0030", "0,02753 LB/CU-IN OR   0,7621"));
  for (const bool motor : {false, true}) {
    std::vector<std::string> arguments = {"--report=page.html", "hybrid.txt", "shifting failed.txt", "real.txt"};
    if (motor) arguments.emplace_back("--columns=motor");
    const tool_run run = run_in(folder.where, arguments);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string page = folder.where.read("page.html");
    EXPECT_NE(page.find("data-cases=\"2\">D-ISP leaves out 2 cases"), std::string::npos) << motor;
    const std::size_t start = page.find("<section id=\"warnings\">");
    const std::string section = page.substr(start, page.find("</section>", start) - start);
    const std::string failed = motor ? "<li class=\"warning\" data-case=\"1\"><code>shifting failed.txt</code>: "
                                       "placeholder density of AMMONIUM NITRATE and HTPB; failed shifting "
                                       "solution: IS EX not above 1, P* not below the chamber pressure, C* more "
                                       "than 10% off the ideal c*</li>"
                                     : "<li class=\"warning\" data-case=\"1\"><code>shifting failed.txt</code>: "
                                       "placeholder density of the mixture; failed shifting solution: IS EX not "
                                       "above 1, P* not below the chamber pressure</li>";
    EXPECT_NE(section.find(failed), std::string::npos) << motor;
    EXPECT_NE(section.find(motor ? "<code>hybrid.txt</code>: placeholder density of HTPB</li>"
                                 : "<code>hybrid.txt</code>: placeholder density of the mixture</li>"),
              std::string::npos)
        << motor;
    EXPECT_EQ(section.find("real.txt</code>"), std::string::npos) << motor;
  }
}

}  // namespace
}  // namespace tornevix::testing
