// Test helper: writes the report page of a generated table, for the browser test.
// Usage: make_report_page sweep CASES PEAK_CASE OUT.html
//        make_report_page comparison|study|pressures|many|singles|o_f|one|large OUT.html
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "report/page.hpp"
#include "support/report_tables.hpp"

// Picks one generated table by the first argument, renders it into a string in memory and writes
// that to the path given last. The exit status is 0 when the page was written, 1 when the output
// stream failed and 2 for unusable arguments, in which case no file is opened.
int main(int argc, char** argv) {
  using namespace tornevix;
  comparison_table table;
  std::string out_name;
  report_settings settings;
  // Without arguments this is empty, matches no branch and so ends at the usage text.
  const std::string_view kind = argc > 1 ? argv[1] : "";
  if (kind == "sweep" && argc == 5) {
    table = testing::sweep_table(static_cast<std::uint32_t>(std::stoul(argv[2])),
                                 static_cast<std::uint32_t>(std::stoul(argv[3])));
    out_name = argv[4];
  } else if (kind == "large" && argc == 3) {
    table = testing::large_run();
    settings.groups = testing::every_column_group();
    out_name = argv[2];
  } else if (kind == "pressures" && argc == 3) {
    table = testing::pressure_study(11, 20,
                                    "C:/Users/rocket/Documents/motor studies/2024/AP-Al-HTPB/chamber pressure/");
    out_name = argv[2];
  } else if (argc == 3 && (kind == "comparison" || kind == "study" || kind == "many" || kind == "one" ||
                           kind == "singles" || kind == "o_f")) {
    // The last arm serves "one" only because the condition above admits just these six names; a
    // name added there alone would silently get that table.
    table = kind == "comparison" ? testing::five_file_comparison()
            : kind == "study"    ? testing::pressure_study()
            : kind == "many"     ? testing::many_file_comparison()
            : kind == "singles"  ? testing::singles_and_a_study()
            : kind == "o_f"      ? testing::o_f_study()
                                 : testing::one_case();
    out_name = argv[2];
  } else {
    std::cerr << "usage: make_report_page sweep CASES PEAK_CASE OUT.html | "
                 "comparison|study|pressures|many|singles|o_f|one|large OUT.html\n";
    return 2;
  }
  std::string page;
  append_html_report(page, table, settings);
  std::ofstream out(out_name, std::ios::binary);
  out.write(page.data(), static_cast<std::streamsize>(page.size()));
  out.close();
  // Closing first flushes what is still buffered, so a failed open, write or flush all show here.
  return out ? 0 : 1;
}
