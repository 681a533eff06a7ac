// The motor file (--openmotor=FILE.ric) through the tool: a pressure study of print-outs becomes
// one propellant whose tabs are the pieces of the pressure axis where one burn-rate band and one
// case hold; everything openMotor would take silently wrong is refused with status 2 and nothing
// written; the file is written as -o writes the table, the same bytes at every -j. The YAML itself
// is read back by a YAML parser in tests/openmotor/motor_file_check.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// Holds the fixtures' own place in the source tree; the tests edit and run on copies in a scratch
// folder, so the originals stay as they are.
const std::filesystem::path motor_fixtures = std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "motor";

// Reads in binary so that the CR LF line ends survive: the weight line cut out further down is
// searched for with its "\r\n", and text mode would turn that into a bare "\n" on Windows.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same relative name serves three times: below the fixtures folder, below the scratch folder,
// and as the tool's argument. The expected messages quote it, so a change here changes them too.
std::string study(int bar) { return "pressure study/KNSB " + std::to_string(bar) + "bar.txt"; }

// A folder holding the motor fixtures under their own names.
struct motor_print_outs {
  // As a member it is constructed before the constructor's body writes into it.
  scratch_directory where;
  motor_print_outs() {
    // The study's names hold a folder, which is made before the files are written below it.
    std::filesystem::create_directory(where.path / "pressure study");
    // From 10 to 60 bar in steps of 5 makes eleven print-outs; the thread-count test counts on
    // eleven cases when it names the whole folder.
    for (int bar = 10; bar <= 60; bar += 5) where.write(study(bar), file_bytes(motor_fixtures / study(bar)));
    // These two lie beside the study's folder, not in it, so naming "pressure study" as an
    // argument does not bring in their other compositions.
    for (const char* name : {"shifting failed.txt", "hybrid.txt"})
      where.write(name, file_bytes(motor_fixtures / name));
  }
  // Runs in the scratch folder, so arguments are relative names and messages quote them as given.
  // Files on disk may change although the method is const.
  tool_run run(std::vector<std::string> arguments) const { return run_in(where, std::move(arguments)); }
};

// The study's print-outs carry placeholder densities for both ingredients. A run that is to get
// past the density check needs this pair; the refusal of a placeholder density leaves it out on
// purpose.
const std::vector<std::string> given_densities = {"--density=POTASSIUM NITRATE=2.109",
                                                  "--density=SORBITOL=1.489"};

// Takes the first list by value, so the caller's list stays unchanged and can be used again. The
// second list goes to the end, and nested calls keep their order: with(with(a, b), c) gives a, b,
// c.
std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Three print-outs of the study at 20, 30 and 40 bar (290.07, 435.11 and 580.15 psi: 2000169,
// 2999994 and 4000062 Pa), their sixth runs, with two of Nakka's bands for KNSB in mm/s and MPa:
// 7.852 p^-0.013 from 1.503 to 3.792 MPa and 3.907 p^0.535 from 3.792 to 8.259 MPa. The cases meet
// halfway, at 2499970.02 and 3499985.68 Pa: the first band holds three pieces, the second one; a is
// 7.852e-3 x 1e6^0.013 = 0.00939680665 and 3.907e-3 x 1e6^-0.535 = 2.40903667e-06 m/(s Pa^n). The
// density is 100 / (65 / 2.109 + 35 / 1.489) g/cc = 1840.7 kg/m3; k, t and m each case's own.
TEST(MotorFile, APressureStudyBecomesOnePropellantWithATabForEachPiece) {
  const motor_print_outs folder;
  // Each print-out of the study runs through 11 compositions, and --cases=6 takes the one of 65 to
  // 35 from each. Without it the cases would be of several compositions, which is refused.
  const tool_run run =
      folder.run(with({"--openmotor=KNSB.ric", "--openmotor-name=KNSB", "--cases=6",
                       "--burn-rate=7.852,-0.013,1.503,3.792", "--burn-rate=3.907,0.535,3.792,8.259",
                       "--burn-rate-units=mm-mpa", "-o", "table.tsv", study(20), study(30), study(40)},
                      given_densities));
  // Stops here on failure, as the files read below would not have been written.
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  // The first three tabs come from one band and differ only in their pressures and in k, t and m,
  // so a and n are written once.
  const std::string tab_of_band_one = "      a: 0.00939680665\n      n: -0.013\n";
  // Compares the whole file, so key order, indentation and number format count too. The outermost
  // cases reach to the ends of the bands: the 20 bar case holds from 1.503 MPa, below its own
  // pressure. The 40 bar case gives two tabs with the same k, t and m, because the band changes at
  // 3.792 MPa inside its stretch.
  EXPECT_EQ(folder.where.read("KNSB.ric"),
            "version: !!python/tuple [0, 6, 0]\n"
            "type: !!python/object/apply:uilib.fileIO.fileTypes [3]\n"
            "data:\n"
            "  config:\n"
            "    maxPressure: 10342500\n"
            "    maxMassFlux: 1406.47\n"
            "    minPortThroat: 2\n"
            "    burnoutWebThres: 2.54e-05\n"
            "    burnoutThrustThres: 0.1\n"
            "    timestep: 0.03\n"
            "    ambPressure: 101325\n"
            "    mapDim: 750\n"
            "    sepPressureRatio: 0.4\n"
            "    flowSeparationWarnPercent: 0.05\n"
            "  grains: []\n"
            "  nozzle:\n"
            "    throat: 0.0\n"
            "    exit: 0.0\n"
            "    efficiency: 1.0\n"
            "    divAngle: 0.0\n"
            "    convAngle: 0.0\n"
            "    throatLength: 0.0\n"
            "    slagCoeff: 0.0\n"
            "    erosionCoeff: 0.0\n"
            "  propellant:\n"
            "    name: \"KNSB\"\n"
            "    density: 1840.7\n"
            "    tabs:\n"
            "    - minPressure: 1503000.0\n      maxPressure: 2499970.02\n" +
                tab_of_band_one + "      k: 1.1367\n      t: 1588.0\n      m: 39.857\n" +
                "    - minPressure: 2499970.02\n      maxPressure: 3499985.68\n" + tab_of_band_one +
                "      k: 1.1365\n      t: 1593.0\n      m: 39.857\n" +
                "    - minPressure: 3499985.68\n      maxPressure: 3792000.0\n" + tab_of_band_one +
                "      k: 1.1364\n      t: 1596.0\n      m: 39.857\n" +
                "    - minPressure: 3792000.0\n      maxPressure: 8259000.0\n      a: 2.40903667e-06\n"
                "      n: 0.535\n      k: 1.1364\n      t: 1596.0\n      m: 39.857\n");
  // A run that succeeds still reports on the standard error, one summary and one line for each
  // case. The first c* follows from the tab's k, t and m: sqrt(R t / m) is 575.56 m/s at 1588 K
  // and 39.857 g/mol, and divided by 0.6359, the flow factor for k = 1.1367, it gives 905.05 m/s.
  EXPECT_EQ(run.errors,
            "tornevix: KNSB.ric: the propellant \"KNSB\", 1840.7 kg/m3, in 4 tabs from 3 cases\n"
            "tornevix: KNSB.ric: at 2 MPa (case 6 of pressure study/KNSB 20bar.txt): openMotor's c* 905.05 m/s, "
            "the print-out's frozen C* 901.93 m/s\n"
            "tornevix: KNSB.ric: at 3 MPa (case 6 of pressure study/KNSB 30bar.txt): openMotor's c* 906.53 m/s, "
            "the print-out's frozen C* 903.37 m/s\n"
            "tornevix: KNSB.ric: at 4 MPa (case 6 of pressure study/KNSB 40bar.txt): openMotor's c* 907.41 m/s, "
            "the print-out's frozen C* 904.37 m/s\n");
  // The table holds the three cases the file is made of.
  const std::string table = folder.where.read("table.tsv");
  // Four line ends: the heading and three rows.
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 4);
}

// Without a name, the propellant is named by its ingredients and amounts; a case outside every
// band's pressures gives no tab, and says so.
TEST(MotorFile, APropellantIsNamedByItsIngredientsAndACaseOutsideTheBandsHasNoTab) {
  const motor_print_outs folder;
  // No --burn-rate-units here, so A, N and the pressures are taken in SI units. The two cases lie
  // near 1 and 6 MPa and would meet near 3.5 MPa, beyond the band's end at 1.6 MPa, so the 10 bar
  // case holds the whole band and nothing is left for the other.
  const tool_run run = folder.run(
      with({"--openmotor=KNSB.ric", "--cases=6", "--burn-rate=5.13e-5,0.22,0,1.6e6", study(10), study(60)},
           given_densities));
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string motor_file = folder.where.read("KNSB.ric");
  EXPECT_NE(motor_file.find("    name: \"POTASSIUM NITRATE 65, SORBITOL 35\"\n"), std::string::npos);
  // The a comes out as it was given, 5.13e-05, with no conversion, and the tab spans the band from
  // end to end.
  EXPECT_NE(motor_file.find("    - minPressure: 0.0\n      maxPressure: 1600000.0\n      a: 5.13e-05\n"
                            "      n: 0.22\n      k: 1.137\n"),
            std::string::npos);
  // Searches again from just after the first tab's start: finding nothing proves there is one tab
  // only.
  EXPECT_EQ(motor_file.find("    - minPressure", motor_file.find("    - minPressure") + 1), std::string::npos);
  // A case without a tab is a message, not a failure: the exit status above is still 0.
  EXPECT_NE(run.errors.find("KNSB.ric: at 6 MPa (case 6 of pressure study/KNSB 60bar.txt): no tab, its pressures "
                            "are outside the burn rate's\n"),
            std::string::npos);
}

// Every refusal: status 2, one message, and nothing written (an old motor file and an old table
// stay as they were).
TEST(MotorFile, WhatOpenMotorWouldTakeWrongIsRefusedAndNothingWritten) {
  const motor_print_outs folder;
  // The good selection: one composition at three different pressures. Entries that use it are
  // refused for something else.
  const std::vector<std::string> sixth_at_three = {"--cases=6", study(20), study(30), study(40)};
  // One band without bounds, which covers every pressure. In SI units its a is 8.875e-3 x
  // 1e6^-0.619, about 1.71e-06, well inside openMotor's range; the entry that leaves the units out
  // has 8.875 itself and is refused.
  const std::vector<std::string> nakka = {"--burn-rate=8.875,0.619", "--burn-rate-units=mm-mpa"};
  struct refusal {
    const char* what;
    std::vector<std::string> arguments;
    // The start of the expected standard error, not always all of it: the list of 11 compositions
    // is given here up to its first line.
    std::string errors;
  };
  // Some entries break two rules and so fix which is told first: those about options and file
  // names leave the densities out too, yet the placeholder densities are not what the message
  // names. Two densities of 0.0005 g/cc give a mixture of 0.0005 g/cc, the 0.5 kg/m3 of the
  // message. The overlapping bands are named in order of pressure, not of the command line: the
  // band without bounds is given second and told first. The case of equal pressures names one
  // print-out by two paths.
  const std::vector<refusal> refusals = {
      {"no burn rate", with({"--openmotor=KNSB.ric"}, sixth_at_three),
       "tornevix: --openmotor needs the propellant's burn rate, which no print-out states: give --burn-rate=A,N "
       "(see --help)\n"},
      {"a burn rate without a motor file", with({"--burn-rate=8.875,0.619"}, sixth_at_three),
       "tornevix: --burn-rate is the burn rate of --openmotor=FILE.ric: give --openmotor too\n"},
      {"several compositions", with(with({"--openmotor=KNSB.ric", study(20)}, nakka), given_densities),
       "tornevix: --openmotor=KNSB.ric: the cases hold 11 compositions, and a motor file holds one propellant:\n"
       "tornevix:   1. POTASSIUM NITRATE 60, SORBITOL 40 (first: case 1 of pressure study/KNSB 20bar.txt)\n"},
      {"a placeholder density", with({"--openmotor=KNSB.ric"}, with(nakka, sixth_at_three)),
       "tornevix: --openmotor=KNSB.ric: case 6 of pressure study/KNSB 20bar.txt has a placeholder density of "
       "POTASSIUM NITRATE and SORBITOL: give the ingredients' densities with --density=NAME=VALUE\n"},
      {"a failed shifting solution",
       with({"--openmotor=KNSB.ric", "--density=AMMONIUM NITRATE=1.72", "--density=HTPB=0.93",
             "shifting failed.txt"},
            nakka),
       "tornevix: --openmotor=KNSB.ric: case 1 of shifting failed.txt has a failed shifting solution, whose "
       "values "
       "openMotor cannot use\n"},
      {"a density out of range",
       with({"--openmotor=KNSB.ric", "--density=POTASSIUM NITRATE=0.0005", "--density=SORBITOL=0.0005"},
            with(nakka, sixth_at_three)),
       "tornevix: --openmotor=KNSB.ric: case 6 of pressure study/KNSB 20bar.txt: its density, 0.5 kg/m3, is "
       "outside "
       "openMotor's 1 to 10000 kg/m3\n"},
      {"an a in other units than SI",
       with(with({"--openmotor=KNSB.ric", "--burn-rate=8.875,0.619"}, given_densities), sixth_at_three),
       "tornevix: --burn-rate=8.875,0.619: its a is 8.875 m/(s Pa^n) in SI units, outside openMotor's 1e-08 to 2 "
       "(for mm/s and MPa, give --burn-rate-units=mm-mpa; for in/s and psi, in-psi)\n"},
      {"an n out of range",
       with(with({"--openmotor=KNSB.ric", "--burn-rate=8.875,1.2", "--burn-rate-units=mm-mpa"}, given_densities),
            sixth_at_three),
       "tornevix: --burn-rate=8.875,1.2: its n, 1.2, is outside openMotor's -0.99 to 0.99\n"},
      {"pressures out of range",
       with(with({"--openmotor=KNSB.ric", "--burn-rate=8.875,0.619,0,80", "--burn-rate-units=mm-mpa"},
                 given_densities),
            sixth_at_three),
       "tornevix: --burn-rate=8.875,0.619,0,80: its pressures reach 8e+07 Pa, beyond openMotor's 7e+07 Pa\n"},
      {"bands that overlap",
       with(with({"--openmotor=KNSB.ric", "--burn-rate=8.875,0.619,0,2", "--burn-rate=3.907,0.535,1.5,8",
                  "--burn-rate-units=mm-mpa"},
                 given_densities),
            sixth_at_three),
       "tornevix: --burn-rate=8.875,0.619,0,2 and --burn-rate=3.907,0.535,1.5,8 cover the same pressures: give "
       "bands "
       "that meet end to start (A,N,PMIN,PMAX)\n"},
      {"a band without bounds beside another",
       with(with({"--openmotor=KNSB.ric", "--burn-rate=3.907,0.535,1.5,8", "--burn-rate=8.875,0.619",
                  "--burn-rate-units=mm-mpa"},
                 given_densities),
            sixth_at_three),
       "tornevix: --burn-rate=8.875,0.619 and --burn-rate=3.907,0.535,1.5,8 cover the same pressures: give bands "
       "that meet end to start (A,N,PMIN,PMAX)\n"},
      {"bands with a gap between them",
       with(with({"--openmotor=KNSB.ric", "--burn-rate=8.875,0.619,0,2", "--burn-rate=3.907,0.535,2.5,8",
                  "--burn-rate-units=mm-mpa"},
                 given_densities),
            sixth_at_three),
       "tornevix: --burn-rate=8.875,0.619,0,2 and --burn-rate=3.907,0.535,2.5,8 leave the pressures between them "
       "without a burn rate: give bands that meet end to start\n"},
      {"two cases of one chamber pressure",
       with(with({"--openmotor=KNSB.ric", "--cases=6", study(20), "pressure study/../" + study(20)}, nakka),
            given_densities),
       "tornevix: --openmotor=KNSB.ric: case 6 of pressure study/KNSB 20bar.txt and case 6 of pressure "
       "study/../pressure study/KNSB 20bar.txt have the same chamber pressure: take one of them with --cases, or "
       "name fewer print-outs\n"},
      {"the motor file is the table", with(with({"--openmotor=./table.tsv"}, nakka), sixth_at_three),
       "tornevix: -o and --openmotor name the same file: table.tsv\n"},
      {"the motor file is a print-out", with(with({"--openmotor=" + study(20)}, nakka), sixth_at_three),
       "tornevix: --openmotor names a print-out that the run reads: pressure study/KNSB 20bar.txt\n"},
      {"the motor file is a folder", with(with({"--openmotor=pressure study"}, nakka), sixth_at_three),
       "tornevix: --openmotor names a directory: pressure study\n"},
  };
  for (const refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    // Put back before each entry, so that an entry which overwrites a file fails alone and does
    // not spoil the checks of the next.
    folder.where.write("KNSB.ric", "old motor file\n");
    folder.where.write("table.tsv", "old table\n");
    // Each entry gets -o table.tsv here, which the entry naming ./table.tsv as the motor file
    // relies on: the two must count as one file although they are spelled differently.
    const tool_run run = folder.run(with(r.arguments, {"-o", "table.tsv"}));
    EXPECT_EQ(run.exit_status, 2);
    // Compares only as many bytes as the entry states. Standard error that is shorter than that
    // still fails, since substr then gives less than the expected text.
    EXPECT_EQ(run.errors.substr(0, r.errors.size()), r.errors);
    // Nothing may reach the console either, not even the table's heading.
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(folder.where.read("KNSB.ric"), "old motor file\n");
    EXPECT_EQ(folder.where.read("table.tsv"), "old table\n");
  }
}

// A case without the exhaust molar mass (no total weight line), and ones whose molar mass (a total
// weight of 1000 g over 2.509 moles of gas), k (1) or chamber temperature (12000 K) is out of
// openMotor's ranges, are refused too.
TEST(MotorFile, ValuesACaseDoesNotStateOrThatAreOutOfRangeAreRefused) {
  const motor_print_outs folder;
  // This print-out holds eleven cases, so the edits below loop over every match instead of
  // counting their way to the sixth.
  const std::string bytes = file_bytes(motor_fixtures / study(30));
  const std::string weight_line = "THE TOTAL PROPELLANT WEIGHT IS  100,0000 GRAMS\r\n";
  std::string without_weight = bytes;
  // After the erase the following text moves up to the same position, so the search goes on from
  // there without skipping anything.
  for (std::size_t at = without_weight.find(weight_line); at != std::string::npos;
       at = without_weight.find(weight_line, at))
    without_weight.erase(at, weight_line.size());
  folder.where.write("no weight.txt", without_weight);
  std::string heavy = bytes;
  // Old and new number are both eight characters, so the columns stay where they were. The new
  // text no longer matches the search, which lets the loop go on from the same position and still
  // end.
  for (std::size_t at = heavy.find("100,0000 GRAMS"); at != std::string::npos;
       at = heavy.find("100,0000 GRAMS", at))
    heavy.replace(at, 8, "1000,000");
  folder.where.write("heavy.txt", heavy);
  const std::string hybrid = file_bytes(motor_fixtures / "hybrid.txt");
  // The chamber line holds the temperature in kelvin and in Fahrenheit first and k last. It must
  // match the fixture to the character.
  const std::string chamber = "  3050  5030    27,22   400,02  -138,02   168,67  1,2200";
  // Each line is as long as the one it replaces, so the columns hold. The hot one keeps its two
  // temperatures in step, 12000 K being 21140 F, and a k of exactly 1 tests the bound itself,
  // which is excluded.
  for (const auto& [name, line] : std::vector<std::pair<std::string, std::string>>{
           {"k of 1.txt", "  3050  5030    27,22   400,02  -138,02   168,67  1,0000"},
           {"too hot.txt", " 12000 21140    27,22   400,02  -138,02   168,67  1,2200"}}) {
    std::string changed = hybrid;
    // If the fixture no longer holds the line, find gives npos and replace throws
    // std::out_of_range, so the test cannot go on with an unchanged print-out.
    changed.replace(changed.find(chamber), chamber.size(), line);
    folder.where.write(name, changed);
  }
  struct refusal {
    std::vector<std::string> arguments;
    std::string errors;
  };
  // With the densities given, the refusal can only come from the value that was edited. The hybrid
  // needs only that of HTPB.
  const std::vector<std::string> study_case = with({"--cases=6"}, given_densities);
  const std::vector<std::string> hybrid_case = {"--density=HTPB=0.93"};
  for (const refusal& r : {
           refusal{
               with(study_case, {"no weight.txt"}),
               "tornevix: --openmotor=KNSB.ric: case 6 of no weight.txt states no exhaust molar mass (it needs "
               "the total weight and the chamber's moles of gas)\n"},
           refusal{
               with(study_case, {"heavy.txt"}),
               "tornevix: --openmotor=KNSB.ric: case 6 of heavy.txt: its exhaust molar mass, 398.57 g/mol, is "
               "outside openMotor's up to 100 g/mol\n"},
           refusal{
               with(hybrid_case, {"k of 1.txt"}),
               "tornevix: --openmotor=KNSB.ric: case 1 of k of 1.txt: its k, 1, is outside openMotor's above 1 "
               "up to 10\n"},
           refusal{with(hybrid_case, {"too hot.txt"}),
                   "tornevix: --openmotor=KNSB.ric: case 1 of too hot.txt: its chamber temperature, 12000 K, is "
                   "outside openMotor's 1 to 10000 K\n"},
       }) {
    // The band has no bounds, so no case can fall outside it and be left without a tab in place of
    // being refused.
    const tool_run run = folder.run(with({"--openmotor=KNSB.ric", "--burn-rate=5.13e-5,0.22"}, r.arguments));
    EXPECT_EQ(run.exit_status, 2) << r.arguments.back();
    // The whole standard error this time: one message and nothing after it.
    EXPECT_EQ(run.errors, r.errors);
    // No motor file was put in this folder beforehand, so a refused run must not create one.
    EXPECT_FALSE(folder.where.exists("KNSB.ric"));
  }
}

// Cases of one composition whose densities differ make no propellant: a propellant has one.
TEST(MotorFile, CasesOfDifferentDensitiesAreRefused) {
  const motor_print_outs folder;
  std::string real = file_bytes(motor_fixtures / "hybrid.txt");
  // Turns the placeholders into real values in the print-out itself: 0.0336 lb/cu-in is the 0.93
  // g/cc of HTPB, and the mixture's density follows in both of its units. The runs below therefore
  // need no --density.
  for (const auto& [what, by] : std::vector<std::pair<std::string, std::string>>{
           {"0,00001 ", "0,03360 "}, {"0,00011 LB/CU-IN OR   0,0030", "0,02753 LB/CU-IN OR   0,7621"}})
    real.replace(real.find(what), what.size(), by);
  folder.where.write("real.txt", real);
  std::string denser = real;
  // The mixture's density alone changes, from 762.1 to 765.0 kg/m3; the ingredients and amounts
  // stay, so the composition is still the same.
  denser.replace(denser.find("0,7621"), 6, "0,7650");
  // Moves the chamber from 27.22 to 40 atm, which is 587.84 psi. Two cases of one chamber pressure
  // are refused on their own account, so without this the run would not show the rule on
  // densities, nor could the second run succeed.
  denser.replace(denser.find("   27,22   400,02"), 17, "   40,00   587,84");
  folder.where.write("denser.txt", denser);
  const tool_run run =
      folder.run({"--openmotor=hybrid.ric", "--burn-rate=5.13e-5,0.22", "real.txt", "denser.txt"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(
      run.errors,
      "tornevix: --openmotor=hybrid.ric: case 1 of real.txt and case 1 of denser.txt have different densities: "
      "a propellant has one\n");
  // The same densities: one propellant of two tabs.
  denser.replace(denser.find("0,7650"), 6, "0,7621");
  // Only the density went back; the pressure stays at 40 atm, which is what gives the second run
  // two cases to divide the axis between.
  folder.where.write("denser.txt", denser);
  const tool_run same =
      folder.run({"--openmotor=hybrid.ric", "--burn-rate=5.13e-5,0.22", "real.txt", "denser.txt"});
  EXPECT_EQ(same.exit_status, 0) << same.errors;
  // The band is unbounded, so the single meeting point of the two cases cuts it into two tabs.
  EXPECT_NE(same.errors.find("in 2 tabs from 2 cases"), std::string::npos) << same.errors;
}

// The run's own motor file, found again by the walk of the folder it is in, is not read as a
// print-out: a second run tells the same.
TEST(MotorFile, TheRunsOwnMotorFileIsNotReadBack) {
  const motor_print_outs folder;
  std::string first;
  // The first pass writes the motor file into the folder it reads; only the second one finds it
  // there from the start of its walk.
  for (int pass = 0; pass < 2; ++pass) {
    // Naming the folder, not its files, is the point here: a motor file that is itself named as a
    // print-out is refused, while one that the walk comes upon is passed over.
    const tool_run run = folder.run(
        with({"--openmotor=pressure study/KNSB.ric", "--cases=6", "--burn-rate=5.13e-5,0.22", "pressure study"},
             given_densities));
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    if (pass == 0) first = run.errors;
    EXPECT_EQ(run.errors, first);
    // Equal messages would not be enough if both passes complained, so the complaint itself is
    // looked for as well.
    EXPECT_EQ(run.errors.find("no print-out"), std::string::npos) << run.errors;
  }
}

// The motor file, the table and the standard error are the same bytes whatever the threads, and
// whether the rows waited in the scratch file or not.
TEST(MotorFile, EveryThreadCountWritesTheSameFile) {
  const motor_print_outs folder;
  // Five bands that meet end to start from 0 to 11.205 MPa. There is no -o, so the table goes to
  // the console and is compared from there.
  std::vector<std::string> arguments = {"--openmotor=KNSB.ric",
                                        "--cases=6",
                                        "--columns=motor",
                                        "--burn-rate=10.708,0.625,0,0.807",
                                        "--burn-rate=8.763,-0.314,0.807,1.503",
                                        "--burn-rate=7.852,-0.013,1.503,3.792",
                                        "--burn-rate=3.907,0.535,3.792,8.259",
                                        "--burn-rate=9.653,0.187,8.259,11.205",
                                        "--burn-rate-units=mm-mpa",
                                        "pressure study"};
  arguments = with(arguments, given_densities);
  std::string first_file;
  std::string first_table;
  std::string first_errors;
  for (const char* jobs : {"-j1", "-j8"}) {
    const tool_run run = folder.run(with(arguments, {jobs}));
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    // The first pass only keeps its output; the comparisons begin with the second.
    if (first_file.empty()) {
      first_file = folder.where.read("KNSB.ric");
      first_table = run.console;
      first_errors = run.errors;
      continue;
    }
    // Compared inside EXPECT_TRUE so that a difference prints the thread option and not two whole
    // files.
    EXPECT_TRUE(folder.where.read("KNSB.ric") == first_file) << jobs;
    EXPECT_TRUE(run.console == first_table) << jobs;
    EXPECT_EQ(run.errors, first_errors) << jobs;
  }
  // Eleven cases in five bands: a tab for each piece, 15 of them.
  EXPECT_NE(first_errors.find("in 15 tabs from 11 cases\n"), std::string::npos) << first_errors;
}

}  // namespace
}  // namespace tornevix::testing
