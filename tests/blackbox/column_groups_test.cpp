// The file mode's further column groups (--columns): what modern print-outs state beyond the 41
// values, and the values motor design programs ask for, on real print-outs of the program of the modern layout;
// the headings as words or as keys; every group matched by name across files.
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

const std::filesystem::path published = std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "published";
constexpr const char* knsb = "02 KNSB.txt";
constexpr const char* silroc = "31 Silicone AN-APCP - SILROC.txt";
constexpr const char* starter = "20 PBAN APCP - Starter.txt";

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder with the published print-outs in it, and the tool run there.
struct published_print_outs {
  scratch_directory where;
  published_print_outs() {
    for (const char* name : {knsb, silroc, starter}) where.write(name, file_bytes(published / name));
  }
  tool_run run(std::vector<std::string> arguments) const {
    run_options options;
    options.arguments = std::move(arguments);
    return run_tool_in(where, options);
  }
};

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

// Each row of a TSV table as its heading → field.
std::vector<std::map<std::string, std::string>> rows_of(const std::string& tsv) {
  std::vector<std::string> lines = split(tsv, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  const std::vector<std::string> headings = split(lines.front(), '\t');
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> fields = split(lines[l], '\t');
    EXPECT_EQ(fields.size(), headings.size()) << "line " << l;
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (std::size_t f = 0; f < std::min(fields.size(), headings.size()); ++f) row[headings[f]] = fields[f];
  }
  return rows;
}

// KNSB worked out by hand: m = 100 / 2.509 = 39.857 g/mol; K2CO3* at 0.31556 mol of 138.204 g/mol
// is 43.612 g of the 100 g: a condensed fraction of 0.43612; k and T as the chamber line has them;
// c* 3033.0 ft/s x 0.3048 and impulse 153.5 s x 9.80665; the frozen c* 2973.9 ft/s x 0.3048; the
// ideal c* sqrt(8314.462618 x 1603 / 39.857) / (sqrt(1.1362) x (2 / 2.1362)^(2.1362 / 0.2724)) =
// 578.27 / 0.63584; ISP* 924.46 / 9.80665. Both ingredients' DENS are the placeholder 0,00001
// LB/CU-IN: no density, and a warning that names them.
TEST(ColumnGroups, MotorValuesOfAPrintOutWorkedOutByHand) {
  const published_print_outs folder;
  const tool_run run = folder.run({"--columns=motor", knsb});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(
      run.console,
      "SOURCE\tCASE\tDENSITY KG/M3\tK CHAMBER\tT CHAMBER K\tEXHAUST MOLAR MASS G/MOL\tCONDENSED MASS FRACTION\t"
      "C* M/S\tIMPULSE N-S/KG\tFROZEN C* M/S\tIDEAL C* M/S\tISP* S\tWARNINGS\n"
      "02 KNSB.txt\t1\t\t1.1362\t1603\t39.857\t0.43612\t924.46\t1505.3\t906.44\t909.46\t94.269\t"
      "placeholder density of POTASSIUM NITRATE and SORBITOL\n");
  EXPECT_EQ(run.errors,
            "tornevix: 1 of 1 case has warnings in the WARNINGS column; 1 has a placeholder density: give the "
            "ingredients' densities with --density=NAME=VALUE\n");
}

TEST(ColumnGroups, MixtureAndHeatAsThePrintOutStatesThem) {
  const published_print_outs folder;
  const tool_run run = folder.run({"--columns=mixture,heat", knsb});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const auto rows = rows_of(run.console);
  ASSERT_EQ(rows.size(), 1u);
  const std::map<std::string, std::string> expected{{"RUN", ""},
                                                    {"TOTAL WEIGHT", "100"},
                                                    {"SHARE POTASSIUM NITRATE", "65"},
                                                    {"SHARE SORBITOL", "35"},
                                                    {"ATOMS H", "2.689677"},
                                                    {"ATOMS C", "1.152719"},
                                                    {"ATOMS N", "0.642877"},
                                                    {"ATOMS O", "3.081349"},
                                                    {"ATOMS K", "0.642877"},
                                                    {"CP GAS CHAMBER", "10.303"},
                                                    {"CP TOTAL CHAMBER", "14.721"},
                                                    {"MOLS GAS CHAMBER", "2.509"},
                                                    {"MOLS CONDENSED CHAMBER", "0.316"},
                                                    {"CP GAS EXHAUST", "9.465"},
                                                    {"CP TOTAL EXHAUST", "13.623"},
                                                    {"MOLS GAS EXHAUST", "2.497"},
                                                    {"MOLS CONDENSED EXHAUST", "0.321"}};
  for (const auto& [heading, field] : expected) EXPECT_EQ(rows[0].at(heading), field) << heading;
}

// The species of two print-outs with different products: the union of their columns, in the
// order first seen; a field is empty where that case's list does not name the product.
TEST(ColumnGroups, SpeciesColumnsAreTheUnionAcrossFiles) {
  const published_print_outs folder;
  const tool_run run = folder.run({"--columns=species", knsb, silroc});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<std::string> headings = split(split(run.console, '\n').front(), '\t');
  const auto column = [&](const std::string& name) {
    return std::find(headings.begin(), headings.end(), name) - headings.begin();
  };
  ASSERT_LT(column("CHAMBER K2CO3*"), static_cast<long>(headings.size()));
  ASSERT_LT(column("EXHAUST Al2O3&"), static_cast<long>(headings.size()));
  EXPECT_LT(column("CHAMBER K2CO3*"), column("CHAMBER HCl"));  // KNSB's products first
  EXPECT_LT(column("CHAMBER H2O"), column("EXHAUST H2O"));
  const auto rows = rows_of(run.console);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("CHAMBER K2CO3*"), "0.31556");
  EXPECT_EQ(rows[0].at("CHAMBER HCl"), "");
  EXPECT_EQ(rows[1].at("CHAMBER K2CO3*"), "");
  EXPECT_NE(rows[1].at("CHAMBER HCl"), "");
  EXPECT_EQ(rows[0].at("CHAMBER H2O"), "0.9275804");
}

TEST(ColumnGroups, IngredientsGroupGivesEachIngredientsFields) {
  const published_print_outs folder;
  const tool_run run = folder.run({"--columns=amounts,ingredients", knsb});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const auto rows = rows_of(run.console);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("POTASSIUM NITRATE"), "65");
  EXPECT_EQ(rows[0].at("POTASSIUM NITRATE D-H"), "-1167");
  EXPECT_EQ(rows[0].at("SORBITOL COMPOSITION"), "6 C   14 H    6 O");
}

// The headings as the JSON keys, for scripts: the same words for every column of a kind.
TEST(ColumnGroups, HeadingsAsKeys) {
  const published_print_outs folder;
  const tool_run run = folder.run({"--columns=amounts,mixture,heat,motor", "--headings=keys", knsb});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(split(run.console, '\n').front(),
            "source\tcase\tingredient_amount POTASSIUM NITRATE\tingredient_amount SORBITOL\tmixture_run\t"
            "mixture_total_weight\tmixture_share_percent POTASSIUM NITRATE\tmixture_share_percent "
            "SORBITOL\t"
            "mixture_gram_atoms H\tmixture_gram_atoms C\tmixture_gram_atoms N\tmixture_gram_atoms O\t"
            "mixture_gram_atoms K\theat_chamber_gas_molar_heat\theat_chamber_total_molar_heat\t"
            "heat_chamber_gas_moles\theat_chamber_condensed_moles\theat_exhaust_gas_molar_heat\t"
            "heat_exhaust_total_molar_heat\theat_exhaust_gas_moles\theat_exhaust_condensed_moles\t"
            "motor_density_kg_per_m3\tmotor_k\tmotor_chamber_t_k\tmotor_exhaust_molar_mass_g_per_mol\t"
            "motor_condensed_mass_fraction\tmotor_c_star_m_per_s\tmotor_impulse_n_s_per_kg\t"
            "motor_frozen_c_star_m_per_s\tmotor_ideal_c_star_m_per_s\tmotor_isp_star_s\tmotor_warnings");
}

TEST(ColumnGroups, JsonLinesNestEachGroup) {
  const published_print_outs folder;
  const tool_run run = folder.run({"--columns=all", "--format=jsonl", knsb, "-j1"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<json_value> lines = read_json_lines(run.console);
  ASSERT_EQ(lines.size(), 1u);
  const json_value& line = lines.front();
  const std::vector<std::string> keys = line.keys();
  for (const char* key : {"source", "case", "ingredients", "mixture", "heat", "species", "motor"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  EXPECT_EQ(line.at("ingredients").items.at(0).at("heat_of_formation").text, "-1167");
  EXPECT_TRUE(line.at("mixture").at("run").is(json_value::kind::null));
  EXPECT_EQ(line.at("mixture").at("shares").items.at(1).at("percent").text, "35");
  EXPECT_EQ(line.at("heat").at("exhaust").at("condensed_moles").text, "0.321");
  const json_value& product = line.at("species").at("chamber").items.at(5);
  EXPECT_EQ(product.at("name").text, "K2CO3*");
  EXPECT_TRUE(product.at("condensed").is(json_value::kind::boolean));
  EXPECT_TRUE(product.at("condensed").boolean);
  EXPECT_EQ(line.at("motor").at("exhaust_molar_mass_g_per_mol").text, "39.857");
}

// A classic print-out states none of these lines: its fields stay empty, and nothing fails.
TEST(ColumnGroups, AClassicPrintOutLeavesTheFurtherGroupsEmpty) {
  scratch_directory where;
  where.write("classic.txt", file_bytes(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT"));
  run_options options;
  options.arguments = {"--columns=mixture,heat,motor", "classic.txt"};
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const auto rows = rows_of(run.console);
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows) {
    for (const auto& [heading, field] : row) {
      if (heading != "SOURCE" && heading != "CASE") {
        EXPECT_EQ(field, "") << heading;
      }
    }
  }
}

// The worked example's KNSB without its total weight line and its gram atoms: those fields are
// empty, while the motor values that need neither are there.
TEST(ColumnGroups, ACaseWithoutALineLeavesWhatNeedsItEmpty) {
  scratch_directory where;
  const std::string whole = file_bytes(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "runs" / "02 KNSB.txt");
  std::string without;
  for (const std::string& line : split(whole, '\n'))
    if (line.rfind("THE TOTAL PROPELLANT WEIGHT", 0) != 0 && line.rfind("NUMBER OF GRAM ATOMS", 0) != 0)
      without += line + "\n";
  without.pop_back();
  ASSERT_EQ(without.size() + 48 + 61, whole.size());  // the two lines, with their CR LF
  where.write("knsb.txt", without);
  run_options options;
  options.arguments = {"--columns=mixture,motor", "knsb.txt"};
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const auto rows = rows_of(run.console);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("RUN"), "1");
  EXPECT_EQ(rows[0].at("TOTAL WEIGHT"), "");
  EXPECT_EQ(rows[0].at("SHARE SORBITOL"), "");
  EXPECT_EQ(rows[0].at("EXHAUST MOLAR MASS G/MOL"), "");
  EXPECT_NE(rows[0].at("K CHAMBER"), "");
}

// A sweep of many runs read on one thread and on several, in batches small enough to cut it
// often: the same bytes, the run numbers included.
TEST(ColumnGroups, EveryThreadCountGivesTheSameTable) {
  scratch_directory where;
  const std::string run_of_three =
      file_bytes(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "runs" / "01 AP-HTPB.txt");
  std::string sweep;
  while (sweep.size() < 3 * 1024 * 1024) sweep += run_of_three;
  where.write("sweep.txt", sweep);
  std::string first;
  for (const char* jobs : {"-j1", "-j3", "-j8"}) {
    run_options options;
    options.arguments = {jobs, "--columns=all", "sweep.txt"};
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    if (first.empty()) {
      first = run.console;
    } else {
      EXPECT_TRUE(run.console == first) << jobs;
    }
  }
  const auto rows = rows_of(first);
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("RUN"), "1");
  EXPECT_EQ(rows[2].at("RUN"), "3");
  EXPECT_EQ(rows[3].at("RUN"), "1");
}

// More rows of the modern layout than stay in memory: those that wait in the scratch file come back
// with the values of their further groups, read a stretch at a time from inside a piece of rows.
TEST(ColumnGroups, RowsThatWaitedInTheScratchFileKeepTheirFurtherGroups) {
  const published_print_outs folder;
  std::string many;
  for (int copy = 0; copy < 3000; ++copy) many += file_bytes(published / knsb);
  folder.where.write("many.txt", many);
  const tool_run run = folder.run({"--columns=all", "many.txt"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const tool_run one = folder.run({"--columns=all", knsb});
  ASSERT_EQ(one.exit_status, 0) << one.errors;
  auto expected = rows_of(one.console).at(0);
  expected.erase("SOURCE");
  const auto rows = rows_of(run.console);
  ASSERT_EQ(rows.size(), 3000u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    auto row = rows[r];
    EXPECT_EQ(row.at("SOURCE"), "many.txt");
    row.erase("SOURCE");
    row.erase("CASE");
    expected["RUN"] = row.at("RUN");
    expected.erase("CASE");
    EXPECT_TRUE(row == expected) << "row " << r;
  }
}

// A hybrid's study: --oxidizer names the oxidizers as --report-x names an ingredient (its start,
// any letter case), and O/F, their weight over the rest, joins the mixture group in every format,
// empty where it cannot be had: no oxidizer named, or nothing else in the case.
TEST(ColumnGroups, OxidizerToFuelJoinsTheMixtureGroup) {
  scratch_directory where;
  where.write("hybrid.txt", modern_case({ingredient("1", "NITROUS OXIDE (LIQUID) -RMN-", "80"),
                                         ingredient("2", "PARAFFIN", "15"), ingredient("3", "ALUMINUM", "5")}) +
                                modern_case({ingredient("1", "NITROUS OXIDE (LIQUID) -RMN-", "75"),
                                             ingredient("2", "PARAFFIN", "25")}) +
                                modern_case({ingredient("1", "NITROUS OXIDE (LIQUID) -RMN-", "100")}));
  const auto run_with = [&](std::vector<std::string> arguments) {
    run_options options;
    options.arguments = std::move(arguments);
    return run_tool_in(where, options);
  };
  for (const char* named :
       {"--oxidizer=NITROUS OXIDE", "--oxidizer=nitrous", "--oxidizer= Nitrous Oxide (liquid) -RMN- "}) {
    const tool_run run = run_with({named, "--columns=mixture", "hybrid.txt"});
    ASSERT_EQ(run.exit_status, 0) << named << ": " << run.errors;
    const auto rows = rows_of(run.console);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("O/F"), "4") << named;  // 80 / (15 + 5)
    EXPECT_EQ(rows[1].at("O/F"), "3") << named;
    EXPECT_EQ(rows[2].at("O/F"), "") << named;  // nothing beside the oxidizer
  }
  // Two oxidizers: both weigh on top; in CSV (its CR LF line ends read from a file, as a console
  // may turn them into LF) and JSON Lines too.
  tool_run run = run_with(
      {"--oxidizer=NITROUS,ALUMINUM", "--columns=mixture", "--format=csv", "-o", "hybrid.csv", "hybrid.txt"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string csv = where.read("hybrid.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "SOURCE,CASE,RUN,TOTAL WEIGHT,O/F,SHARE NITROUS OXIDE (LIQUID) -RMN-,SHARE PARAFFIN,SHARE ALUMINUM");
  EXPECT_NE(csv.find("\r\nhybrid.txt,1,,,5.6667,,,\r\n"), std::string::npos) << csv;
  run = run_with({"--oxidizer=NITROUS", "--columns=mixture", "--format=jsonl", "hybrid.txt"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<json_value> lines = read_json_lines(run.console);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].at("mixture").at("o_f").text, "3");
  EXPECT_TRUE(lines[2].at("mixture").at("o_f").is(json_value::kind::null));
  // No oxidizer named: no O/F column, in any format; the table is the one it always was.
  run = run_with({"--columns=mixture", "hybrid.txt"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(
      run.console.substr(0, run.console.find('\n')),
      "SOURCE\tCASE\tRUN\tTOTAL WEIGHT\tSHARE NITROUS OXIDE (LIQUID) -RMN-\tSHARE PARAFFIN\tSHARE ALUMINUM");
  run = run_with({"--columns=mixture", "--format=jsonl", "hybrid.txt"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  for (const json_value& line : read_json_lines(run.console)) EXPECT_EQ(line.at("mixture").find("o_f"), nullptr);
}

// A name that names no ingredient, or several, is refused as --report-x refuses one: status 2, the
// names it could be, and no table.
TEST(ColumnGroups, AnOxidizerThatNamesNoIngredientIsRefused) {
  scratch_directory where;
  where.write("hybrid.txt",
              modern_case({ingredient("1", "NITROUS OXIDE", "80"), ingredient("2", "NITRIC ACID", "5"),
                           ingredient("3", "PARAFFIN", "15")}));
  run_options options;
  options.arguments = {"--oxidizer=NITROUS,LOX", "-o", "t.tsv", "hybrid.txt"};
  tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors,
            "tornevix: --oxidizer=LOX: no ingredient has that name or begins with it; the ingredients are "
            "\"NITROUS OXIDE\", \"NITRIC ACID\", \"PARAFFIN\"\n");
  EXPECT_FALSE(std::filesystem::exists(where.path / "t.tsv"));
  options.arguments = {"--oxidizer=NIT", "hybrid.txt"};
  run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(
      run.errors,
      "tornevix: --oxidizer=NIT: more than one ingredient has that name or begins with it, give more of it: "
      "\"NITROUS OXIDE\", \"NITRIC ACID\"\n");
  EXPECT_EQ(run.console, "");
}

TEST(ColumnGroups, UnknownGroupsAreRefused) {
  scratch_directory where;
  run_options options;
  options.arguments = {"--columns=amounts,nothing", "a.txt"};
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors,
            "tornevix: --columns takes amounts, performance, ingredients, mixture, heat, species, motor or all, "
            "separated by commas, not 'amounts,nothing'\n");
}

}  // namespace
}  // namespace tornevix::testing
