/*
 * Checks the SVG output from single numbers up to whole charts. The number tests compare a
 * double's text, or the failure that takes its place, with a table. The writer tests chain calls
 * on an svg_writer that appends to a string owned by the test, then compare that string and the
 * failure the writer has kept. The last test builds a line panel and a bar chart through the
 * append functions, whose return value is that same kind of failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "report/charts.hpp"
#include "report/svg_writer.hpp"

namespace tornevix {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
const double not_a_number = std::nan("");

struct NumberCase {
  double value;
  const char* text;  // nullptr: no text
  svg_failure failure;
};

TEST(SvgNumbers, CoordinatesHaveAtMostTwoDecimalsAndNoTrailingZeros) {
  const std::vector<NumberCase> cases = {
      {0, "0", svg_failure::none},
      {-0.0, "0", svg_failure::none},
      {-0.004, "0", svg_failure::none},  // rounds to -0.00: written 0
      {1.5, "1.5", svg_failure::none},
      {2.25, "2.25", svg_failure::none},
      {100, "100", svg_failure::none},
      {-12.3, "-12.3", svg_failure::none},
      {0.005, "0.01", svg_failure::none},  // the double just above 0.005
      {265.0000001, "265", svg_failure::none},
      {1e20, "100000000000000000000", svg_failure::none},
      // 31 digits and 3 more do not fit the 32 characters of the text.
      {1e30, nullptr, svg_failure::number_too_long},
      {3.4e38, nullptr, svg_failure::number_too_long},
      {infinity, nullptr, svg_failure::number_not_finite},
      {-infinity, nullptr, svg_failure::number_not_finite},
      {not_a_number, nullptr, svg_failure::number_not_finite},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.value);
    const svg_number_text text = coordinate_text(c.value);
    EXPECT_EQ(text.failure, c.failure);
    // A null text marks a value that must fail; it is tested first because a null pointer cannot
    // be compared as a string.
    if (c.text) {
      EXPECT_EQ(text.view(), c.text);
    } else {
      EXPECT_TRUE(text.view().empty());
    }
  }
}

TEST(SvgNumbers, ShortestTextsReadBackToTheSameDouble) {
  // The exponent form keeps extreme values short: the longest text here, for the lowest double,
  // has 24 characters, while 1e30 as a coordinate is already too long.
  const std::vector<NumberCase> cases = {
      {0.1, "0.1", svg_failure::none},
      {242, "242", svg_failure::none},
      {1e300, "1e+300", svg_failure::none},
      {-1.7976931348623157e308, "-1.7976931348623157e+308", svg_failure::none},
      {5e-324, "5e-324", svg_failure::none},
      {infinity, nullptr, svg_failure::number_not_finite},
      {not_a_number, nullptr, svg_failure::number_not_finite},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.value);
    const svg_number_text text = shortest_text(c.value);
    EXPECT_EQ(text.failure, c.failure);
    EXPECT_EQ(text.view(), c.text ? c.text : "");
  }
}

TEST(SvgWriter, WritesElementsInOrderWithEscapedTextAndValues) {
  std::string out;
  svg_writer svg(out);
  svg.open("g").attribute("data-source", "<b>&\"q\".txt").attribute_int("data-case", 17).close_start();
  // The two number forms differ: a coordinate is rounded, so 64.004 becomes 64, while the shortest
  // form keeps every digit needed to read the double back.
  svg.open("line").attribute_coordinate("x1", 64.004).attribute_shortest("data-x-low", 0.15).close_empty();
  svg.open("text").attribute_value("data-x", 68.02F).close_start();
  // The true in this style gives a decimal comma, so 1.5 is written as 1,5.
  svg.text("a < b & 'c' ").text_int(-3).text(" ").text_value(1.5F, number_style{number_form::shortest, true});
  EXPECT_TRUE(out.ends_with("-3 1,5")) << out;  // the text and the group still open
  // Each end() closes the innermost open element, here first the text and then the g; the line
  // needed none, as close_empty() had finished it.
  svg.end().end();
  EXPECT_EQ(svg.failure(), svg_failure::none);
  EXPECT_EQ(out,
            "<g data-source=\"&lt;b&gt;&amp;&quot;q&quot;.txt\" data-case=\"17\">"
            "<line x1=\"64\" data-x-low=\"0.15\"/>"
            "<text data-x=\"68.02\">a &lt; b &amp; &#39;c&#39; -3 1,5</text></g>");

  out.clear();
  svg_writer line(out);
  // Points follow the coordinate rules: 3.126 rounds to 3.13, and -0.001 becomes 0 without a sign.
  line.open("polyline").attribute_points("points", {{1, 2.5}, {3.126, -0.001}}).close_empty();
  EXPECT_EQ(out, "<polyline points=\"1,2.5 3.13,0\"/>");
}

TEST(SvgWriter, ANumberWithoutTextIsLeftOutAndTheFirstFailureKept) {
  std::string out;
  svg_writer svg(out);
  // Two different failures in a row: 1e30 is too long and infinity is not finite. Both attributes
  // keep their name and quotes, so the markup stays well formed, and the later failures do not
  // replace the first.
  svg.open("circle").attribute_coordinate("cx", 1e30).attribute_coordinate("cy", infinity).close_start();
  svg.text_value(std::numeric_limits<float>::quiet_NaN(), number_style{}).end();
  EXPECT_EQ(out, "<circle cx=\"\" cy=\"\"></circle>");
  EXPECT_EQ(svg.failure(), svg_failure::number_too_long);

  // A new writer starts with no failure, so this one reports the infinity itself; the words
  // written before it stay.
  std::string text;
  svg_writer words(text);
  words.text("max ").text_value(std::numeric_limits<float>::infinity(), number_style{});
  EXPECT_EQ(words.failure(), svg_failure::number_not_finite);
  EXPECT_EQ(text, "max ");
}

// A panel whose x axis does not hold its points puts them far outside the drawing: the chart
// says that it could not be written, and the page leaves it out.
TEST(SvgWriter, APanelAnswersWhetherEveryNumberHadAText) {
  sweep_frame frame;
  frame.source = "far.txt";
  frame.x_heading = "AMMONIUM PERCHLORATE";
  frame.x_axis = choose_round_axis(0, 1, 6);
  line_panel panel;
  panel.y_title = "impulse (s)";
  line_series series;
  series.heading = "IMPULSESHIFTING";
  series.words = "Shifting impulse";
  series.colour = "#0072B2";
  // Both x values, 0.25 and 0.5, lie within the axis chosen for 0 to 1, so every coordinate gets a
  // text.
  series.points = {{0.25F, 240, 1}, {0.5F, 250, 2}};
  panel.series.push_back(series);
  std::string out;
  EXPECT_EQ(append_line_panel(out, frame, panel), svg_failure::none);
  EXPECT_NE(out.find("</svg>"), std::string::npos);

  // On an axis of about 0 to 1, an x of 3e38 gives a coordinate that is still a finite double but
  // has far too many digits, hence too long and not "not finite".
  panel.series.front().points.push_back({3e38F, 245, 3});
  out.clear();
  EXPECT_EQ(append_line_panel(out, frame, panel), svg_failure::number_too_long);

  bar_chart chart;
  chart.heading = "IMPULSESHIFTING";
  chart.axis_title = "impulse (s)";
  chart.colour = "#0072B2";
  chart.bars = {{"a.txt", "a.txt", "a.txt", 1, 260}, {"b.txt", "b.txt", "b.txt", 1, 250}};
  out.clear();
  EXPECT_EQ(append_bar_chart(out, chart, number_style{}), svg_failure::none);
}

}  // namespace
}  // namespace tornevix
