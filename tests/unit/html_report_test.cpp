#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "report/charts.hpp"
#include "report/line_names.hpp"
#include "report/page.hpp"
#include "report/text_width.hpp"
#include "support/report_tables.hpp"

namespace tornevix {
namespace {

using testing::generated_row;
using testing::sweep_table;

std::string page_of(const comparison_table& table, const report_settings& settings = {}) {
  std::string page;
  append_html_report(page, table, settings);
  return page;
}

// Counts matches that do not overlap, as the search resumes after the end of each one. `what` must
// not be empty: the position would then stay where it is and the loop would not end.
std::size_t count_of(std::string_view page, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = page.find(what); at != std::string_view::npos; at = page.find(what, at + what.size()))
    ++count;
  return count;
}

using attributes = std::map<std::string, std::string>;

// The attributes of every element whose start tag begins with `start` (e.g. '<circle
// class="point"'), in page order. The page writes its attributes as name="value".
std::vector<attributes> elements(std::string_view page, std::string_view start) {
  std::vector<attributes> found;
  for (std::size_t at = page.find(start); at != std::string_view::npos; at = page.find(start, at + 1)) {
    // The tag is cut at the first '>', which works only because the page writes that character as
    // &gt; inside attribute values.
    const std::size_t end = page.find('>', at);
    const std::string_view tag = page.substr(at, end - at);
    attributes element;
    // Each round finds the next =" and works outwards from it: the name reaches back to the space
    // before it, the value forward to the next quote. For ` cx="12"` that gives cx and 12.
    for (std::size_t eq = tag.find("=\""); eq != std::string_view::npos; eq = tag.find("=\"", eq + 2)) {
      const std::size_t name_start = tag.rfind(' ', eq) + 1;
      const std::size_t value_end = tag.find('"', eq + 2);
      element[std::string(tag.substr(name_start, eq - name_start))] =
          std::string(tag.substr(eq + 2, value_end - eq - 2));
      // Stands one before the closing quote, so that the loop's eq + 2 lands just past it and the
      // next search starts outside the value.
      eq = value_end - 1;
    }
    found.push_back(element);
  }
  return found;
}

// The part of the page from the series group of `column` in the first panel that has it to the
// group's end.
std::string_view series_of(std::string_view page, std::string_view column) {
  // The closing quote belongs to the search text, so a column whose name merely begins with
  // `column` does not match.
  const std::string start = "<g class=\"series\" data-column=\"" + std::string(column) + "\"";
  const std::size_t at = page.find(start);
  if (at == std::string_view::npos) return {};
  // The result is a view into the caller's page, which has to outlive it. It stops at the first
  // </g>, so a series may hold no group of its own.
  return page.substr(at, page.find("</g>", at) - at);
}

TEST(HtmlReport, NamesFileNamesAndMessagesShowAsText) {
  comparison_table table = sweep_table(5, 3, "<b>&\"sweep\".txt");
  table.ingredient_columns[1] = "<b>&\"";
  table.sources.push_back("a'b.txt");
  table.failures.push_back(
      {1, failure_number::read_past_end, 12, "no case found: is this a print-out? <script>&\"'", ""});
  report_settings settings;
  settings.x_ingredient = "<b>&\"";
  const std::string page = page_of(table, settings);

  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<script>&"), std::string::npos);
  EXPECT_EQ(count_of(page, "<script>"), 1u);  // the page's own
  // The file name: in the file list, the figure caption and the table, and as an attribute.
  EXPECT_GE(count_of(page, "&lt;b&gt;&amp;&quot;sweep&quot;.txt"), 4u);
  EXPECT_NE(page.find("data-source=\"&lt;b&gt;&amp;&quot;sweep&quot;.txt\""), std::string::npos);
  // The ingredient name: the table's heading and the x axis of every panel.
  EXPECT_NE(page.find("<button type=\"button\">&lt;b&gt;&amp;&quot;</button>"), std::string::npos);
  EXPECT_EQ(count_of(page, "data-x-column=\"&lt;b&gt;&amp;&quot;\""), 4u);
  EXPECT_NE(
      page.find("tornevix: a&#39;b.txt:12: no case found: is this a print-out? &lt;script&gt;&amp;&quot;&#39; "
                "(failure 62)"),
      std::string::npos);
}

TEST(HtmlReport, ListsTheFilesAndEveryFailureWithItsWordsAndPlace) {
  comparison_table table;
  table.sources = {"01 KNSB.txt", "missing.txt", "data15bar.txt"};
  table.ingredient_columns = {"KNO3"};
  table.rows.push_back(generated_row(0, 1, {{0, 65.0F}}, 0.1, 160));
  table.rows.push_back(generated_row(2, 1, {{0, 70.0F}}, 0.2, 162));
  table.failures.push_back({1, failure_number::file_not_found, 0, "cannot open: no such file or directory", ""});
  table.failures.push_back({2, failure_number::read_past_end, 214,
                            "7 values on the frozen performance line of case 2, 9 expected", ""});
  const std::string page = page_of(table);

  EXPECT_NE(page.find("2 cases from 3 files, 2 failures."), std::string::npos);
  const std::vector<attributes> items = elements(page, "<li class=\"failure\"");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].at("data-number"), "53");
  // A failure without a line leaves LINE out, as standard error does.
  EXPECT_NE(page.find("<code>tornevix: missing.txt: cannot open: no such file or directory (failure 53)</code>"),
            std::string::npos);
  EXPECT_NE(page.find("<code>tornevix: data15bar.txt:214: 7 values on the frozen performance line of case 2, 9 "
                      "expected (failure 62)</code>"),
            std::string::npos);
  EXPECT_LT(page.find("missing.txt: cannot open"), page.find("data15bar.txt:214"));
  EXPECT_NE(page.find("<code>missing.txt</code>: 0 cases, failure 53"), std::string::npos);

  table.failures.clear();
  const std::string whole = page_of(table);
  EXPECT_NE(whole.find("every file read whole."), std::string::npos);
  EXPECT_EQ(whole.find("class=\"failure"), std::string::npos);
}

// The print-out's field a failure names follows its words, escaped as every text of the page is.
TEST(HtmlReport, TheFieldAFailureNamesFollowsItsWords) {
  comparison_table table = sweep_table(2, 2, "a.txt");
  table.failures.push_back({0, failure_number::overflow, 7, "a value beyond single precision", "1E39<b>"});
  const std::string page = page_of(table);
  EXPECT_NE(
      page.find("<code>tornevix: a.txt:7: a value beyond single precision: 1E39&lt;b&gt; (failure 6)</code>"),
      std::string::npos);
}

// One shape of table and the sweep chart expected for it. Each inner list holds a case's pairs of
// column index and amount, in the order of its lines, where 0, 1 and 2 are the columns A, B and C.
struct SweepCase {
  const char* what;
  std::vector<std::vector<std::pair<std::uint32_t, float>>> amounts;  // per case
  // The x ingredient as the user typed it, empty when none was asked for. Spaces around it do not
  // count: " C " must select C.
  std::string asked_x;
  const char* x_column;  // nullptr: no sweep chart
  // Whether the page must say that the asked ingredient cannot serve as x. The test compares both
  // ways, so the note must also be absent where this is false.
  bool asked_x_unusable = false;
};

TEST(HtmlReport, DrawsASweepChartOnlyForAFileWithThreeCasesWhoseAmountsVary) {
  const std::vector<SweepCase> cases = {
      {"two varying cases", {{{0, 50}, {1, 50}}, {{0, 60}, {1, 40}}}, "", nullptr},
      {"five equal cases", std::vector<std::vector<std::pair<std::uint32_t, float>>>(5, {{0, 65}, {1, 35}}), "",
       nullptr},
      {"one case", {{{0, 65}}}, "", nullptr},
      {"three cases, the second ingredient varies",
       {{{0, 18}, {1, 50}}, {{0, 18}, {1, 55}}, {{0, 18}, {1, 60}}},
       "",
       "B"},
      {"the first varying column in column order, not in line order",
       {{{2, 1}, {1, 50}}, {{2, 2}, {1, 55}}, {{2, 3}, {1, 60}}},
       "",
       "B"},
      {"--report-x picks another varying ingredient",
       {{{0, 18}, {1, 50}, {2, 32}}, {{0, 18}, {1, 55}, {2, 27}}, {{0, 18}, {1, 60}, {2, 22}}},
       " C ",
       "C"},
      {"--report-x naming a constant ingredient is not used",
       {{{0, 18}, {1, 50}}, {{0, 18}, {1, 55}}, {{0, 18}, {1, 60}}},
       "A",
       "B",
       true},
      {"amounts vary but no ingredient is in every case: x is the case number",
       {{{0, 50}}, {{1, 50}}, {{2, 50}}},
       "",
       "CASE"},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.what);
    comparison_table table;
    table.sources = {"one.txt"};
    table.ingredient_columns = {"A", "B", "C"};
    for (std::size_t i = 0; i < c.amounts.size(); ++i) {
      table.rows.push_back(generated_row(0, static_cast<std::uint32_t>(i + 1), c.amounts[i],
                                         0.2 * static_cast<double>(i), 240.0 + static_cast<double>(i)));
    }
    report_settings settings;
    settings.x_ingredient = c.asked_x;
    const std::string page = page_of(table, settings);
    const std::vector<attributes> panels = elements(page, "<svg class=\"chart sweep-panel\"");
    if (!c.x_column) {
      EXPECT_TRUE(panels.empty());
      EXPECT_EQ(page.find("<circle class=\"point\" r=\"2.2\""), std::string::npos);  // a line's point
      EXPECT_EQ(page.find("id=\"sweeps\""), std::string::npos);
      continue;
    }
    ASSERT_EQ(panels.size(), 4u);
    for (const attributes& panel : panels) EXPECT_EQ(panel.at("data-x-column"), c.x_column);
    EXPECT_EQ(count_of(page, "class=\"point\""), 5 * c.amounts.size());  // 2 impulse lines, 3 more panels
    EXPECT_EQ(page.find("is not in every case") != std::string::npos, c.asked_x_unusable);
  }
}

// Values at the ends of what a single holds still get charts: round axes that hold them, every
// point inside its panel.
TEST(HtmlReport, ValuesAtTheEndsOfTheSinglesRangeAreDrawnInsideTheirPanels) {
  constexpr float largest = std::numeric_limits<float>::max();
  // Each list is the impulses of a four-case sweep. The first spans twice the largest single, a
  // difference that overflows in single precision; the second holds the smallest subnormals; the
  // third differs by one rounding step at 1e30.
  const std::vector<std::vector<float>> impulses = {
      {largest, -largest, 0, largest / 2},
      {std::numeric_limits<float>::denorm_min(), 0, std::numeric_limits<float>::denorm_min() * 3, 0},
      {1e30F, std::nextafter(1e30F, 2e30F), 1e30F, 1e30F},
  };
  for (const std::vector<float>& values : impulses) {
    comparison_table table = sweep_table(static_cast<std::uint32_t>(values.size()), 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
      table.rows[i].values[fixed_column("IMPULSESHIFTING")] = values[i];
      // The same values in reverse order become the amounts, so the x axis meets the same
      // extremes. In the first list, case 1 gets y = largest and x = largest / 2.
      table.rows[i].amounts[1] = values[values.size() - 1 - i];  // along x too
    }
    const std::string page = page_of(table);
    SCOPED_TRACE(values.front());
    EXPECT_EQ(page.find("chart-left-out"), std::string::npos);
    const std::vector<attributes> panels = elements(page, "<svg class=\"chart sweep-panel\"");
    ASSERT_EQ(panels.size(), 4u);
    // series_of stops at the first panel that has the column, so these circles belong to panels[0]
    // and are measured against its plot edges.
    const std::vector<attributes> points =
        elements(series_of(page, "IMPULSESHIFTING"), "<circle class=\"point\"");
    // Points that coincide must still be drawn one by one: in the third list, cases 1 and 4 have
    // the same x and the same y.
    ASSERT_EQ(points.size(), values.size());
    for (const attributes& point : points) {
      const double cx = std::stod(point.at("cx"));
      const double cy = std::stod(point.at("cy"));
      EXPECT_GE(cx, std::stod(panels[0].at("data-plot-left")));
      EXPECT_LE(cx, std::stod(panels[0].at("data-plot-right")));
      EXPECT_GE(cy, std::stod(panels[0].at("data-plot-top")));
      EXPECT_LE(cy, std::stod(panels[0].at("data-plot-bottom")));
    }
    for (const std::string_view end : {"data-x-low", "data-x-high", "data-y-low", "data-y-high"}) {
      const double value = std::stod(panels[0].at(std::string(end)));
      // std::stod also accepts "inf" and "nan", so an axis end that overflowed would parse without
      // complaint; only this check catches it.
      EXPECT_TRUE(std::isfinite(value)) << end;
    }
  }
}

TEST(HtmlReport, TheMaximumLabelNamesTheCaseOfTheHighestImpulse) {
  comparison_table table = sweep_table(100, 37);
  // Case 80 ties with the peak: the label names the first of them.
  table.rows[79].values[fixed_column("IMPULSESHIFTING")] = table.rows[36].values[fixed_column("IMPULSESHIFTING")];
  // A frozen impulse higher than every shifting one is no shifting maximum.
  table.rows[9].values[fixed_column("IMPULSEFROZEN")] = 400;
  const std::string page = page_of(table);
  const std::vector<attributes> labels = elements(page, "<text class=\"max-label\"");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].at("data-case"), "37");
  EXPECT_EQ(labels[0].at("data-column"), "IMPULSESHIFTING");
  // The expected text comes from the same formatter and style as the page's numbers, so the test
  // is about which case is named and not about rounding.
  const std::string x = report_number(table.rows[36].amounts[1], number_style{});
  const std::string y = report_number(table.rows[36].values[fixed_column("IMPULSESHIFTING")], number_style{});
  EXPECT_EQ(labels[0].at("data-x"), x);
  EXPECT_NE(page.find(">max " + y + " at " + x + " (case 37)</text>"), std::string::npos);
}

// A maximum's label wider than its plot (the classic 16-digit numbers) has no free place in it: it
// is said under the panel, with the same case and values, and the ring marks the point.
TEST(HtmlReport, AMaximumLabelWithNoFreePlaceIsSaidUnderItsPanel) {
  const comparison_table table = sweep_table(100, 37);
  report_settings wide;
  wide.numbers = number_form::wide;
  const std::string page = page_of(table, wide);
  EXPECT_EQ(elements(page, "<text class=\"max-label\"").size(), 0u);
  const std::vector<attributes> outside = elements(page, "<p class=\"label-outside max-label\"");
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_EQ(outside[0].at("data-case"), "37");
  EXPECT_NE(page.find("(case 37)</p></div>"), std::string::npos);
  EXPECT_EQ(count_of(page, "class=\"max-mark\""), 1u);
  // With the shortest numbers it fits above the peak, the axis leaving it room.
  EXPECT_EQ(elements(page_of(table), "<text class=\"max-label\"").size(), 1u);
}

TEST(HtmlReport, AHundredThousandCaseSweepIsThinnedUnderFiveMegabytesAndKeepsItsPeak) {
  constexpr std::uint32_t cases = 100000;
  // A case well inside the sweep, so that it cannot survive the thinning merely by being the first
  // or the last point of the line.
  constexpr std::uint32_t peak = 61803;
  const comparison_table table = sweep_table(cases, peak);
  const std::string page = page_of(table);
  EXPECT_LT(page.size(), 5u * 1000 * 1000);

  const std::string_view shifting = series_of(page, "IMPULSESHIFTING");
  const std::vector<attributes> points = elements(shifting, "<circle class=\"point\"");
  // Thinning leaves at most the lowest and the highest point of each plot column, hence twice the
  // columns as the upper bound. The lower bound asks for at least one point per column on average,
  // so the line is not thinned too far.
  EXPECT_LE(points.size(), 2u * line_panel_plot_columns);
  EXPECT_GE(points.size(), line_panel_plot_columns);
  const bool peak_drawn = std::any_of(points.begin(), points.end(), [](const attributes& point) {
    return point.at("data-case") == std::to_string(peak);
  });
  EXPECT_TRUE(peak_drawn);
  // The extremes of every panel are drawn: the lowest and the highest x too.
  const std::string_view temperature = series_of(page, "T(K)CHAMBER");
  // The closing quote matters: without it, case 1 would also match 10 or 100000.
  EXPECT_NE(temperature.find("data-case=\"1\""), std::string_view::npos);
  EXPECT_NE(temperature.find("data-case=\"100000\""), std::string_view::npos);
  const std::vector<attributes> labels = elements(page, "<text class=\"max-label\"");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].at("data-case"), std::to_string(peak));
  EXPECT_NE(page.find("Thinned for drawing"), std::string::npos);
  // The table stops at 2,000 rows and says where the rest is.
  EXPECT_EQ(count_of(page, "</tr>\n"), 2000u);
  EXPECT_NE(
      page.find("The page shows the first 2000 of 100000 rows; the full table is in the tool's table output"),
      std::string::npos);
}

TEST(HtmlReport, ASweepOfTwoThousandCasesIsDrawnWhole) {
  // Both limits are met exactly and not passed: all 2000 points stay in the series, and a table of
  // 2000 rows needs no note that it was cut.
  const std::string page = page_of(sweep_table(2000, 1500));
  EXPECT_EQ(elements(series_of(page, "IMPULSESHIFTING"), "<circle class=\"point\"").size(), 2000u);
  EXPECT_EQ(page.find("Thinned"), std::string::npos);
  EXPECT_EQ(page.find("id=\"table-cut\""), std::string::npos);
}

TEST(HtmlReport, ThinningKeepsTheLowestAndHighestOfEachColumn) {
  std::vector<chart_point> points;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    // x runs from 0 to 99.9 in steps of 0.1, y repeats 0 to 6, and the case number is the index
    // plus one.
    points.push_back({static_cast<float>(i) / 10, static_cast<float>(i % 7), i + 1});
  }
  points[501].y = 100;   // a spike
  points[502].y = -100;  // and a trough beside it, in the same column
  // Ten columns over 0 to 100 are each 10 wide. The spike at index 501 has x = 50.1 and the trough
  // x = 50.2, so both fall into column 5.
  const std::vector<chart_point> thinned = thin_points(points, 0, 100, 10);
  // 10 columns of 100 points: each keeps its first 0 (the lowest case among equal lows) and its
  // first 6, except column 5, whose extremes are the spike and the trough.
  ASSERT_EQ(thinned.size(), 20u);
  std::vector<std::uint32_t> kept;
  for (const chart_point& point : thinned) kept.push_back(point.case_number);
  EXPECT_EQ(kept[0], 1u);
  EXPECT_EQ(kept[1], 7u);
  // Columns 0 to 4 give two points each, so column 5 starts at position 10. The spike, case 502,
  // comes before the trough, case 503, because its x is smaller.
  EXPECT_EQ(kept[10], 502u);
  EXPECT_EQ(kept[11], 503u);
  // Order must follow x and not low before high. Column 1 starts at index 100 with y = 2 and
  // reaches its 6 at index 104, before its first 0 at index 105; writing the low first would make
  // the line run backwards.
  EXPECT_TRUE(std::is_sorted(thinned.begin(), thinned.end(),
                             [](const chart_point& a, const chart_point& b) { return a.x < b.x; }));
}

// The page thins a long line as its points come, in the order of the rows: in any order, the
// same points as thinning the line in x order.
TEST(HtmlReport, ThinningPointsAsTheyComeKeepsWhatThinningTheLineInOrderKeeps) {
  std::vector<chart_point> points;
  for (std::uint32_t i = 0; i < 3000; ++i) {
    points.push_back({static_cast<float>(i % 1000) / 10, static_cast<float>((i * 7919) % 13), i + 1});
  }
  std::vector<chart_point> in_order = points;
  std::stable_sort(in_order.begin(), in_order.end(), [](const chart_point& a, const chart_point& b) {
    return a.x < b.x || (a.x == b.x && a.case_number < b.case_number);
  });
  const std::vector<chart_point> expected = thin_points(in_order, 0, 100, 37);
  for (const bool backwards : {false, true}) {
    column_extremes extremes = start_column_extremes(0, 100, 37);
    if (backwards) {
      for (auto point = points.rbegin(); point != points.rend(); ++point) add_point(extremes, *point);
    } else {
      for (const chart_point& point : points) add_point(extremes, point);
    }
    const std::vector<chart_point> kept = kept_points(extremes);
    ASSERT_EQ(kept.size(), expected.size()) << backwards;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      EXPECT_EQ(kept[k].case_number, expected[k].case_number) << backwards << " " << k;
    }
  }
}

TEST(HtmlReport, TheTableHasTheTablesColumnsAndNumbers) {
  comparison_table table;
  table.sources = {"a.txt", "b.txt"};
  table.ingredient_columns = {"KNO3", "SORBITOL", "KNO3"};  // a name twice in one case: two columns
  case_row first = generated_row(0, 1, {{0, 68.02F}, {2, 1.4e-05F}}, 0, 164.1);
  case_row second = generated_row(1, 1, {{1, 35.0F}}, 0, 0.0642);
  table.rows = {first, second};
  std::string page = page_of(table);
  // The performance first, then the ingredients.
  EXPECT_NE(page.find("<th scope=\"col\"><button type=\"button\">SOURCE</button></th>"
                      "<th scope=\"col\"><button type=\"button\">CASE</button></th>"
                      "<th scope=\"col\"><button type=\"button\">DENSITY LB/CU-IN</button></th>"),
            std::string::npos);
  EXPECT_NE(page.find("<th scope=\"col\"><button type=\"button\">EX-TSHIFTING</button></th>"
                      "<th scope=\"col\"><button type=\"button\">KNO3</button></th>"
                      "<th scope=\"col\"><button type=\"button\">SORBITOL</button></th>"
                      "<th scope=\"col\"><button type=\"button\">KNO3</button></th></tr>"),
            std::string::npos);
  EXPECT_EQ(count_of(page, "<th scope=\"col\">"), 2 + 3 + fixed_headings.size());
  EXPECT_NE(page.find("<tr><td>a.txt</td><td>1</td><td>1</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>121</td><td>68.02</td><td></td><td>0.000014</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<td>121</td><td></td><td>35</td><td></td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<td>0.0642</td>"), std::string::npos);

  report_settings comma;
  comma.decimal_comma = true;
  page = page_of(table, comma);
  EXPECT_NE(page.find("<td>68,02</td><td></td><td>0,000014</td>"), std::string::npos);
  report_settings wide;
  wide.numbers = number_form::wide;
  page = page_of(table, wide);
  EXPECT_NE(page.find("<td>68.01999664306641</td>"), std::string::npos);
}

TEST(HtmlReport, ComparesTheBestFiftyCasesOfSeveralFiles) {
  comparison_table table;
  table.sources = {"single.txt", "many.txt"};
  table.ingredient_columns = {"AP"};
  table.rows.push_back(generated_row(0, 1, {{0, 70}}, 0.5, 245.5));
  for (std::uint32_t i = 1; i <= 60; ++i) {
    // Case i gets an impulse of 200 + i, so the file covers 201 to 260 and the 245.5 of single.txt
    // falls between its cases 45 and 46.
    table.rows.push_back(generated_row(1, i, {{0, 70}}, 0.5, 200 + i));
  }
  const std::string page = page_of(table);
  const std::vector<attributes> charts = elements(page, "<svg class=\"chart comparison\"");
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_EQ(charts[0].at("data-column"), "IMPULSESHIFTING");
  EXPECT_EQ(charts[1].at("data-column"), "D-ISPSHIFTING");
  EXPECT_NE(page.find("Of 61 cases, each chart shows the best 50."), std::string::npos);
  // Searching again from one past the first match finds the second chart. Cutting the page there
  // leaves only the bars of the first, the shifting impulse.
  const std::size_t second_chart =
      page.find("<svg class=\"chart comparison\"", page.find("<svg class=\"chart comparison\"") + 1);
  const std::vector<attributes> bars =
      elements(std::string_view(page).substr(0, second_chart), "<rect class=\"bar\"");
  ASSERT_EQ(bars.size(), 50u);
  // Highest first: many.txt's cases 60 to 46, then single.txt's 245.5, then 45 down to 12.
  EXPECT_EQ(bars[0].at("data-case"), "60");
  EXPECT_EQ(bars[14].at("data-case"), "46");
  EXPECT_EQ(bars[15].at("data-source"), "single.txt");
  // Bars 0 to 14 are cases 60 to 46 and bar 15 is single.txt, which leaves 34 places: 45 down to
  // 12.
  EXPECT_EQ(bars[49].at("data-case"), "12");
  // A file with several cases labels its bars with the case; a file of one case does not.
  EXPECT_NE(page.find(">many.txt #60</text>"), std::string::npos);
  EXPECT_NE(page.find(">single.txt</text>"), std::string::npos);
  EXPECT_EQ(page.find(">single.txt #1</text>"), std::string::npos);

  // With one file and one case left there is nothing to compare, and the chart must go.
  table.sources.pop_back();
  table.rows.resize(1);
  EXPECT_EQ(page_of(table).find("class=\"chart comparison\""), std::string::npos);
}

// The text of every element whose start tag begins with `start`, up to its end tag `end`.
std::vector<std::string> texts_of(std::string_view page, std::string_view start,
                                  std::string_view end = "</text>") {
  std::vector<std::string> texts;
  for (std::size_t at = page.find(start); at != std::string_view::npos; at = page.find(start, at + 1)) {
    const std::size_t from = page.find('>', at) + 1;
    // The text is copied as the page writes it, so entities stay escaped and any inner tags stay
    // in.
    texts.emplace_back(page.substr(from, page.find(end, from) - from));
  }
  return texts;
}

TEST(HtmlReport, TheFileListFollowsTheChartsFoldedAwayAndFailuresComeFirst) {
  comparison_table table = testing::five_file_comparison();
  const std::string page = page_of(table);
  const std::size_t failures = page.find("<section id=\"failures\">");
  const std::size_t first_chart = page.find("<svg class=\"chart");
  const std::size_t last_chart = page.rfind("</svg>");
  const std::size_t files = page.find("<section id=\"files\">");
  const std::size_t table_start = page.find("<section id=\"table\">");
  ASSERT_NE(failures, std::string::npos);
  ASSERT_NE(files, std::string::npos);
  // Positions in the page stand for the order of its sections. The first chart is found without
  // the closing quote of its class, so that any kind of chart counts.
  EXPECT_LT(failures, first_chart);
  EXPECT_LT(last_chart, files);
  EXPECT_LT(files, table_start);
  // Folded: a details element, not open, whose summary counts the files.
  EXPECT_NE(page.find("<details class=\"files\"><summary>5 files</summary><ol class=\"files\">", files),
            std::string::npos);
  EXPECT_EQ(page.find("<details class=\"files\" open"), std::string::npos);
  // The count is limited to the text between the two section starts, so list items elsewhere on
  // the page do not add to it.
  EXPECT_EQ(count_of(page.substr(files, table_start - files), "<li>"), 5u);
}

TEST(HtmlReport, BarLabelsKeepTheirCaseNumberAndTheChartHasRoomForTheLongest) {
  const comparison_table table = testing::many_file_comparison();
  const std::string page = page_of(table);
  const std::size_t second_chart =
      page.find("<svg class=\"chart comparison\"", page.find("<svg class=\"chart comparison\"") + 1);
  const std::string_view impulses = std::string_view(page).substr(0, second_chart);
  const std::vector<std::string> labels = texts_of(impulses, "<text class=\"bar-label\"");
  const std::vector<attributes> bars = elements(impulses, "<rect class=\"bar\"");
  ASSERT_EQ(labels.size(), table.rows.size());
  ASSERT_EQ(bars.size(), labels.size());
  const attributes chart = elements(impulses, "<svg class=\"chart comparison\"").front();
  const double plot_left = std::stod(chart.at("data-plot-left"));
  std::map<std::string, int> cases_of;
  for (const testing::named_print_out& print_out : testing::many_print_outs()) {
    cases_of[print_out.name] = static_cast<int>(print_out.cases);
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    const std::string& source = bars[i].at("data-source");
    const std::string suffix = " #" + bars[i].at("data-case");
    if (cases_of.at(source) > 1) {
      EXPECT_EQ(labels[i].substr(labels[i].size() - suffix.size()), suffix);
    } else {
      EXPECT_EQ(labels[i].find(" #"), std::string::npos);
    }
    // A label is the whole name, or the name shortened in the middle to 40 characters.
    if (labels[i] != source + (cases_of.at(source) > 1 ? suffix : "")) {
      EXPECT_NE(labels[i].find("\u2026"), std::string::npos);
    }
    // It ends 6 units left of the plot and starts inside the chart.
    EXPECT_LE(text_width(labels[i], 12), plot_left - 6);
  }
  EXPECT_NE(page.find(">\u2026\\motors\\J350 white lightning.txt #2</text>"), std::string::npos);
  EXPECT_NE(page.find(">mk/dump/PBAN APCP - Sutton.txt #2</text>"), std::string::npos);
  EXPECT_NE(page.find(">propellant with an\u2026 of 2024-05-23.txt #1</text>"), std::string::npos);
  // The tooltip holds the whole name.
  EXPECT_NE(page.find("<title>mk/dump/PBAN APCP - Sutton.txt #2: Shifting impulse"), std::string::npos);
}

TEST(HtmlReport, DensityImpulseLeavesOutCasesWhoseDensityIsAPlaceholder) {
  comparison_table table = testing::many_file_comparison();
  std::string page = page_of(table);
  const std::size_t second_chart =
      page.find("<svg class=\"chart comparison\"", page.find("<svg class=\"chart comparison\"") + 1);
  std::size_t placeholders = 0;
  for (const testing::named_print_out& print_out : testing::many_print_outs()) {
    if (print_out.placeholder_density) placeholders += print_out.cases;
  }
  ASSERT_GT(placeholders, 0u);
  const std::string_view density_impulses = std::string_view(page).substr(second_chart);
  EXPECT_EQ(count_of(std::string_view(page).substr(0, second_chart), "<rect class=\"bar\""), table.rows.size());
  EXPECT_EQ(count_of(density_impulses, "<rect class=\"bar\""), table.rows.size() - placeholders);
  EXPECT_EQ(density_impulses.find("data-source=\"mk/dump/PBAN APCP - Sutton.txt\""), std::string::npos);
  EXPECT_NE(page.find("<p class=\"note\" id=\"density-placeholder\" data-cases=\"" +
                      std::to_string(placeholders) + "\">D-ISP leaves out " + std::to_string(placeholders) +
                      " cases whose density is a placeholder (an ingredient's or the mixture's below 0.001 "
                      "LB/CU-IN"),
            std::string::npos);

  // A density of 0.001 LB/CU-IN (0.0277 g/cc) is a density; with no placeholder there is no note.
  for (case_row& row : table.rows) {
    row.values[fixed_column("DENSITY LB/CU-IN")] = 0.001F;
    row.values[fixed_column("DENSITY GM/CC")] = 0.02768F;
  }
  page = page_of(table);
  EXPECT_EQ(page.find("density-placeholder"), std::string::npos);
  EXPECT_EQ(count_of(page, "<rect class=\"bar\""), 2 * table.rows.size());

  // A hybrid's mixture of a real and a placeholder density, 0.00011 LB/CU-IN (0.003 g/cc), is a
  // placeholder too; and so is a real mixture density where an ingredient's is one.
  table.rows[0].values[fixed_column("DENSITY LB/CU-IN")] = 0.00011F;
  table.rows[0].values[fixed_column("DENSITY GM/CC")] = 0.00304F;
  table.extras.assign(table.rows.size(), case_extras{});
  table.extras[1].density[0] = 0.00001F;
  page = page_of(table);
  EXPECT_NE(page.find("data-cases=\"2\">D-ISP leaves out 2 cases"), std::string::npos);
  EXPECT_EQ(count_of(page, "<rect class=\"bar\""), 2 * table.rows.size() - 2);
  // Where the rows' notes tell it, the notes decide.
  table.notes.assign(table.rows.size(), row_note{});
  table.notes[2].placeholder_density = true;
  page = page_of(table);
  EXPECT_NE(page.find("data-cases=\"1\">D-ISP leaves out 1 case "), std::string::npos);
  table.extras.clear();
  table.notes.clear();

  // None with a density: no D-ISP chart, and the note says why.
  for (case_row& row : table.rows) {
    row.values[fixed_column("DENSITY LB/CU-IN")] = 0.00001F;
    row.values[fixed_column("DENSITY GM/CC")] = 0.00028F;
  }
  page = page_of(table);
  EXPECT_EQ(elements(page, "<svg class=\"chart comparison\"").size(), 1u);
  EXPECT_NE(page.find("D-ISP leaves out " + std::to_string(table.rows.size()) + " cases"), std::string::npos);
}

TEST(HtmlReport, PrintOutsWithTheSameIngredientsShareOneChartPerQuantity) {
  comparison_table table = testing::pressure_study(11, 20);
  std::string page = page_of(table);
  page = page.substr(0, page.find("<section id=\"pressures\">"));  // the sweeps
  EXPECT_EQ(count_of(page, "<figure class=\"sweep"), 1u);
  EXPECT_NE(page.find("<figure class=\"sweep sweep-group\" data-files=\"11\" data-cases=\"220\">"),
            std::string::npos);
  const std::vector<attributes> panels = elements(page, "<svg class=\"chart sweep-panel\"");
  ASSERT_EQ(panels.size(), 5u);
  EXPECT_EQ(texts_of(page, "<text class=\"panel-title\""),
            (std::vector<std::string>{"Shifting impulse", "Frozen impulse", "Chamber temperature",
                                      "Characteristic velocity C*", "Molecular weight"}));
  const std::vector<std::string> quantities{"IMPULSESHIFTING", "IMPULSEFROZEN", "T(K)CHAMBER", "C*SHIFTING",
                                            "MOLWEIGHTCHAMBER"};
  const std::vector<attributes> series = elements(page, "<g class=\"series\"");
  ASSERT_EQ(series.size(), 5u * 11);
  for (std::size_t i = 0; i < series.size(); ++i) {
    EXPECT_EQ(series[i].at("data-source"), table.sources[i % 11]);
    EXPECT_EQ(series[i].at("data-column"), quantities[i / 11]);
  }
  // The legend: each file's line as its series draw it, named by its pressure; eleven colours,
  // each its own, no dashes.
  const std::vector<attributes> legend = elements(page, "<li data-source=");
  ASSERT_EQ(legend.size(), 11u);
  std::set<std::string> colours;
  for (std::size_t i = 0; i < legend.size(); ++i) {
    EXPECT_EQ(legend[i].at("data-source"), table.sources[i]);
    EXPECT_EQ(legend[i].at("data-colour"), series[i].at("fill"));
    EXPECT_EQ(legend[i].at("data-dashes"), "");
    EXPECT_EQ(legend[i].at("data-name"), series[i].at("data-name"));
    colours.insert(legend[i].at("data-colour"));
  }
  EXPECT_EQ(colours.size(), 11u);
  EXPECT_EQ(legend[0].at("data-name"), "14.8 atm (217.56 psi)");    // 15 bar
  EXPECT_EQ(legend[10].at("data-name"), "44.41 atm (652.67 psi)");  // 45 bar
  EXPECT_NE(page.find("<span class=\"line-name\">14.8 atm (217.56 psi)</span> (20 cases)"), std::string::npos);
  // The maximum: the highest shifting impulse of all the files.
  const case_row* best = &table.rows.front();
  for (const case_row& row : table.rows) {
    if (row.values[fixed_column("IMPULSESHIFTING")] > best->values[fixed_column("IMPULSESHIFTING")]) best = &row;
  }
  // In the panel, above the lines (the axis leaves it room).
  EXPECT_EQ(elements(page, "<p class=\"label-outside max-label\"").size(), 0u);
  const std::vector<attributes> maximum = elements(page, "<text class=\"max-label\"");
  ASSERT_EQ(maximum.size(), 1u);
  EXPECT_EQ(maximum[0].at("data-source"), table.sources[best->source]);
  EXPECT_EQ(maximum[0].at("data-case"), std::to_string(best->case_number));

  // A file with another ingredient, and one swept along another x, are charts of their own.
  table.ingredient_columns.push_back("IRON OXIDE");
  for (case_row& row : table.rows) {
    if (row.source == 3) {
      row.columns[row.ingredient_count] = 3;
      row.amounts[row.ingredient_count] = 1;
      ++row.ingredient_count;
    }
    if (row.source == 5) std::swap(row.amounts[0], row.amounts[1]);  // the oxidizer constant, aluminium varies
  }
  page = page_of(table);
  EXPECT_NE(page.find("data-files=\"9\""), std::string::npos);
  EXPECT_EQ(count_of(page, "<figure class=\"sweep\" data-source="), 2u);
  EXPECT_EQ(count_of(page, "<svg class=\"chart sweep-panel\""), 5u + 4 + 4);
}

TEST(HtmlReport, AxesCarryTheirQuantitiesUnits) {
  std::string page = page_of(sweep_table(10, 4));
  EXPECT_EQ(texts_of(page, "<text class=\"axis-title y-title\""),
            (std::vector<std::string>{"Impulse (s)", "Chamber temperature (K)",
                                      "Characteristic velocity C* (ft/s)", "Molecular weight (g/mol)"}));
  EXPECT_EQ(texts_of(page, "<text class=\"axis-title x-title\""),
            std::vector<std::string>(4, "AMMONIUM PERCHLORATE (weight as printed)"));
  page = page_of(testing::five_file_comparison());
  EXPECT_EQ(texts_of(page, "<text class=\"axis-title x-title\""),
            (std::vector<std::string>{"Density (g/cm\u00b3)", "Chamber temperature (K)", "Shifting impulse (s)",
                                      "Density impulse (s\u00b7g/cm\u00b3)"}));
  // Along the case number, x has no unit.
  comparison_table cases;
  cases.sources = {"one.txt"};
  cases.ingredient_columns = {"A", "B", "C"};
  for (std::uint32_t i = 0; i < 3; ++i) cases.rows.push_back(generated_row(0, i + 1, {{i, 50}}, 0.5, 240.0 + i));
  page = page_of(cases);
  EXPECT_EQ(texts_of(page, "<text class=\"axis-title x-title\"").front(), "Case number");
}

TEST(HtmlReport, OneCaseIsAListOfHeadingsAndValues) {
  const comparison_table table = testing::one_case();
  const std::string page = page_of(table);
  EXPECT_EQ(page.find("id=\"cases\""), std::string::npos);
  EXPECT_EQ(page.find("<svg class=\"chart"), std::string::npos);
  const std::size_t list = page.find("<table class=\"one-case\" id=\"case\"><tbody>\n");
  ASSERT_NE(list, std::string::npos);
  // The performance first, then the amounts.
  EXPECT_NE(page.find("<tr><th scope=\"row\">SOURCE</th><td>runs/02 KNSB.txt</td></tr>\n"
                      "<tr><th scope=\"row\">CASE</th><td>1</td></tr>\n"
                      "<tr><th scope=\"row\">DENSITY LB/CU-IN</th><td>" +
                          report_number(table.rows[0].values[0], number_style{}) + "</td></tr>\n",
                      list),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">EX-TSHIFTING</th><td>" +
                          report_number(table.rows[0].values[40], number_style{}) +
                          "</td></tr>\n"
                          "<tr><th scope=\"row\">POTASSIUM NITRATE</th><td>65</td></tr>\n"
                          "<tr><th scope=\"row\">SORBITOL</th><td>35</td></tr>\n</tbody>",
                      list),
            std::string::npos);
  EXPECT_EQ(count_of(page, "<tr><th scope=\"row\">"), 2 + 2 + fixed_headings.size());
  EXPECT_NE(page.find("<tr><th scope=\"row\">IMPULSESHIFTING</th><td>164.35</td></tr>"), std::string::npos);
  // Two cases are a table again.
  comparison_table two = table;
  two.rows.push_back(two.rows.front());
  two.rows.back().case_number = 2;
  EXPECT_NE(page_of(two).find("id=\"cases\""), std::string::npos);
}

TEST(HtmlReport, ThePageAsksForNothingOutsideItself) {
  const std::string page = page_of(testing::five_file_comparison());
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">"),
            std::string::npos);
  // These texts may not occur anywhere, not just in tags. Even a // comment in the page's own
  // script or a doubled slash in a file name would fail the test.
  for (const std::string_view fetch : {"http:", "https:", "//", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  }
}

}  // namespace
}  // namespace tornevix

namespace tornevix {
namespace {

// A quantity the same in every case gets no panel (condensed fractions that are 0 throughout),
// nor does one that repeats a panel before it case by case (the exhaust molar mass beside the
// molecular weight); the chart says which and why.
TEST(HtmlReport, NoPanelOfValuesAllTheSameOrOfAQuantityShownBefore) {
  comparison_table table = sweep_table(10, 4);
  table.motor.resize(table.rows.size());
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const float molecular_weight = table.rows[r].values[fixed_column("MOLWEIGHTCHAMBER")];
    table.motor[r][1] = 1.1 + 0.01 * static_cast<double>(r);                 // k varies
    table.motor[r][3] = static_cast<double>(molecular_weight) * (1 + 2e-4);  // the molecular weight again
    table.motor[r][4] = 0.0;                                                 // no condensed products
  }
  report_settings settings;
  settings.groups = testing::every_column_group();
  std::string page = page_of(table, settings);
  EXPECT_EQ(
      texts_of(page, "<text class=\"axis-title y-title\""),
      (std::vector<std::string>{"Impulse (s)", "Chamber temperature (K)", "Characteristic velocity C* (ft/s)",
                                "Molecular weight (g/mol)", "k (Cp/Cv)"}));
  EXPECT_NE(page.find("<p class=\"note panels-left-out\" data-panels=\"2\">No panel of Exhaust molar mass, which "
                      "repeats Molecular weight; of Condensed mass fraction, 0 in every case.</p>"),
            std::string::npos);
  // A molar mass that differs by more than a part in a thousand is a panel of its own.
  for (std::size_t r = 0; r < table.rows.size(); ++r) table.motor[r][3] = *table.motor[r][3] * 1.01;
  page = page_of(table, settings);
  EXPECT_EQ(count_of(page, "<svg class=\"chart sweep-panel\""), 6u);
  // The same in every case: the chamber temperature of a sweep at 3,000 K.
  for (case_row& row : table.rows) row.values[fixed_column("T(K)CHAMBER")] = 3000;
  page = page_of(table, settings);
  EXPECT_NE(page.find("of Chamber temperature, 3000 K in every case"), std::string::npos);
  EXPECT_EQ(page.find("data-column=\"T(K)CHAMBER\""), std::string::npos);
}

// The lines of several print-outs are named by what varies: the pressure where each print-out has
// its own, else the part of the name that tells it from the others.
TEST(HtmlReport, LinesAreNamedByWhatVariesBetweenThem) {
  struct named {
    std::vector<std::string_view> names;
    std::vector<std::string> parts;
    std::string folders;
  };
  const std::vector<named> table{
      {{"study/a/very/long/path/data15bar.txt", "study/a/very/long/path/data18bar.txt"},
       {"data15bar", "data18bar"},
       "study/a/very/long/path/"},
      {{"run1/out.txt", "run2/out.txt"}, {"run1/out", "run2/out"}, ""},
      {{"C:\\runs\\a.txt", "C:\\runs\\b.prn"}, {"a.txt", "b.prn"}, "C:\\runs\\"},
      {{"x.txt", "x.txt"}, {"x.txt", "x.txt"}, ""},
      {{"a/.txt", "b/.txt"}, {"a/.txt", "b/.txt"}, ""},
  };
  for (const named& one : table) {
    SCOPED_TRACE(one.names.front());
    EXPECT_EQ(shortest_distinct_parts(one.names), one.parts);
    EXPECT_EQ(common_folders(one.names), one.folders);
  }
  // Two print-outs at one pressure: named by their names.
  comparison_table study = testing::pressure_study(3, 5, "a/very/long/common/path/");
  for (case_row& row : study.rows)
    if (row.source == 2)
      row.values[fixed_column("P(ATM)CHAMBER")] = study.rows.front().values[fixed_column("P(ATM)CHAMBER")];
  std::string page = page_of(study);
  std::vector<attributes> legend = elements(page, "<li data-source=");
  ASSERT_EQ(legend.size(), 3u);
  EXPECT_EQ(legend[0].at("data-name"), "data15bar");
  EXPECT_NE(page.find("3 files with the same ingredients (in <code>a/very/long/common/path/</code>), 15 cases"),
            std::string::npos);
  // Each at its own: by pressure, lowest first, whatever the order of the files.
  study = testing::pressure_study(3, 5);
  std::swap(study.sources[0], study.sources[2]);
  for (case_row& row : study.rows) row.source = 2 - row.source;
  page = page_of(study);
  legend = elements(page, "<li data-source=");
  ASSERT_EQ(legend.size(), 3u);
  EXPECT_EQ(legend[0].at("data-name"), "14.8 atm (217.56 psi)");
  EXPECT_EQ(legend[0].at("data-source"), "study/data15bar.txt");
  EXPECT_EQ(legend[2].at("data-name"), "20.73 atm (304.58 psi)");
  EXPECT_NE(page.find("3 files with the same ingredients at 3 chamber pressures"), std::string::npos);
}

}  // namespace
}  // namespace tornevix

namespace tornevix {
namespace {

// A pressure study: each quantity against the chamber pressure, a line for each of twelve
// compositions chosen evenly along x, and the best case at each pressure with its composition.
TEST(HtmlReport, APressureStudyDrawsEachQuantityAgainstThePressure) {
  const comparison_table table = testing::pressure_study(11, 20);
  const std::string page = page_of(table);
  const std::size_t section = page.find("<section id=\"pressures\"><h2>Against chamber pressure</h2>");
  ASSERT_NE(section, std::string::npos);
  const std::string_view study = std::string_view(page).substr(section);
  EXPECT_NE(study.find("<figure class=\"pressure-study\" data-pressures=\"11\" data-compositions=\"20\">"
                       "<figcaption>AMMONIUM PERCHLORATE, ALUMINUM, HTPB at 11 chamber pressures, 14.8 to 44.41 "
                       "atm: 12 of 20 compositions worked out at two or more, by AMMONIUM PERCHLORATE"),
            std::string_view::npos);
  EXPECT_EQ(count_of(study, "<svg class=\"chart pressure-panel\""), 5u);
  EXPECT_EQ(count_of(study, "<svg class=\"chart pressure-panel best-panel\""), 1u);
  // Twelve of the twenty oxidizer amounts, the first and the last among them, each a line of its
  // eleven pressures in every panel.
  const std::vector<attributes> legend = elements(study, "<li data-name=");
  ASSERT_EQ(legend.size(), 12u);
  const auto amount = [&](std::size_t c) { return report_number(table.rows[c].amounts[0], number_style{}); };
  EXPECT_EQ(legend.front().at("data-name"), "AMMONIUM PERCHLORATE " + amount(0));
  EXPECT_EQ(legend[1].at("data-name"), "AMMONIUM PERCHLORATE " + amount(2));
  EXPECT_EQ(legend.back().at("data-name"), "AMMONIUM PERCHLORATE " + amount(19));
  const std::vector<attributes> lines = elements(study, "<g class=\"series\"");
  ASSERT_EQ(lines.size(), 5u * 12 + 1);
  const std::string_view first_line = study.substr(study.find("<g class=\"series\""));
  EXPECT_EQ(count_of(first_line.substr(0, first_line.find("</g>")), "<circle class=\"point\""), 11u);
  // The best case at each pressure: the highest shifting impulse of the cases at it.
  const std::string_view best_table = study.substr(study.find("<table class=\"best-at-pressure\">"));
  const std::vector<std::string> best =
      texts_of(best_table.substr(0, best_table.find("</table>")), "<tr><td>", "</tr>");
  ASSERT_EQ(best.size(), 11u);
  for (std::uint32_t f = 0; f < 11; ++f) {
    const case_row* top = nullptr;
    for (const case_row& row : table.rows)
      if (row.source == f && (top == nullptr || row.values[fixed_column("IMPULSESHIFTING")] >
                                                    top->values[fixed_column("IMPULSESHIFTING")]))
        top = &row;
    ASSERT_NE(top, nullptr);
    EXPECT_NE(best[f].find("<td>" + report_number(top->values[fixed_column("IMPULSESHIFTING")], number_style{}) +
                           "</td><td>AMMONIUM PERCHLORATE " + report_number(top->amounts[0], number_style{}) +
                           ", ALUMINUM 18, HTPB "),
              std::string::npos)
        << best[f];
    EXPECT_NE(best[f].find(table.sources[f] + " #" + std::to_string(top->case_number)), std::string::npos);
  }
  // One pressure, or no composition at two of them: no study.
  EXPECT_EQ(page_of(sweep_table(20, 5)).find("id=\"pressures\""), std::string::npos);
  comparison_table apart = testing::pressure_study(3, 5);
  for (case_row& row : apart.rows)
    row.amounts[1] = static_cast<float>(18 + row.source);  // each its own aluminium
  EXPECT_EQ(page_of(apart).find("id=\"pressures\""), std::string::npos);
}

}  // namespace
}  // namespace tornevix

namespace tornevix {
namespace {

// The cases of no sweep: the shifting impulse against the density (the real ones) and against the
// chamber temperature, each point named on hover, the best five beside their points or under the
// plot, and all of them in a list, highest impulse first. The comparison makes one bar of a sweep,
// so that the single propellants show beside it.
TEST(HtmlReport, SinglePropellantsAreScatterPlotsAndASweepIsOneBar) {
  const comparison_table table = testing::singles_and_a_study(114);
  const std::string page = page_of(table);
  const std::size_t section = page.find("<section id=\"singles\"><h2>Single propellants</h2>");
  ASSERT_NE(section, std::string::npos);
  const std::string_view singles =
      std::string_view(page).substr(section, page.find("</section>", section) - section);
  std::size_t placeholders = 0;
  for (const case_row& row : table.rows)
    if (row.source >= 11 && row.values[fixed_column("DENSITY GM/CC")] < 0.001F) ++placeholders;
  ASSERT_GT(placeholders, 0u);
  const std::vector<attributes> plots = elements(singles, "<svg class=\"chart scatter-panel\"");
  ASSERT_EQ(plots.size(), 2u);
  EXPECT_EQ(plots[0].at("data-x-column"), "DENSITY GM/CC");
  EXPECT_EQ(plots[1].at("data-x-column"), "T(K)CHAMBER");
  const std::size_t second =
      singles.find("<svg class=\"chart scatter-panel\"", singles.find("scatter-panel") + 1);
  EXPECT_EQ(count_of(singles.substr(0, second), "<circle class=\"point\""), 114 - placeholders);
  EXPECT_EQ(count_of(singles.substr(second), "<circle class=\"point\""), 114u);
  EXPECT_EQ(count_of(singles, "point-label\""), 2u * 5);  // placed, or said under the plot
  EXPECT_NE(singles.find("The density plot leaves out " + std::to_string(placeholders) + " cases"),
            std::string_view::npos);
  // The list: every single propellant, by the part of its name that tells it apart, highest first.
  const std::string_view list = singles.substr(singles.find("<table class=\"singles\">"));
  const std::vector<std::string> rows = texts_of(list, "<tr><td>", "</tr>");
  ASSERT_EQ(rows.size(), 114u);
  std::vector<float> impulses;
  for (const std::string& row : rows) {
    const std::size_t at = row.find("</td><td>") + 9;
    impulses.push_back(std::stof(row.substr(at, row.find('<', at) - at)));
  }
  EXPECT_TRUE(std::is_sorted(impulses.begin(), impulses.end(), std::greater<>()));
  EXPECT_EQ(rows.front().find("propellants/"), rows.front().find("<code>propellants/") + 6) << rows.front();
  EXPECT_EQ(rows.front().find(".txt</td>"), std::string::npos) << rows.front();
  // The comparison: the study's 220 cases are one bar, its best; the other bars are single
  // propellants.
  const std::string_view comparison = std::string_view(page).substr(page.find("<section id=\"comparison\">"));
  EXPECT_NE(comparison.find("<p class=\"note\" id=\"comparison-sweeps\">Each sweep is one bar"),
            std::string_view::npos);
  const std::vector<attributes> bars = elements(comparison, "<rect class=\"bar\"");
  ASSERT_EQ(bars.size(), 100u);
  std::size_t sweep_bars = 0;
  for (const attributes& bar : bars)
    if (bar.count("data-sweep-cases") != 0) {
      ++sweep_bars;
      EXPECT_EQ(bar.at("data-sweep-cases"), "220");
      EXPECT_EQ(bar.at("data-source").rfind("propellants/study/", 0), 0u);
    } else {
      EXPECT_NE(bar.at("data-source").rfind("propellants/study/", 0), 0u) << bar.at("data-source");
    }
  EXPECT_EQ(sweep_bars, 2u);                              // one in each chart
  EXPECT_EQ(bars.front().at("data-sweep-cases"), "220");  // the study's best is the highest
}

}  // namespace
}  // namespace tornevix
