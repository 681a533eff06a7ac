// Where a chart's labels stand: near the point they name, never over a line of the chart, a
// plotted point or another label. The room a label takes is its text's box (the width of
// text_width.hpp, which no face of the page exceeds, and the height of the font's ascent and
// descent) with a margin; the places tried are a fixed list around the point, nearest first, so
// that the same chart gets the same places on every run and platform. A label that has no free
// place is not drawn in the chart: the page says its words beside it.
#pragma once

#include <optional>
#include <vector>

#include "report/svg_writer.hpp"

namespace tornevix {

struct label_box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// What a chart's labels must keep clear of, within where they may stand.
struct label_room {
  label_box bounds;                    // the plot area: a label stands wholly inside it
  std::vector<label_box> taken;        // labels placed
  std::vector<label_box> marks;        // rings on points: no label over them, leaders may cross them
  std::vector<svg_point> polyline;     // the points of the lines drawn, each line ended by a gap
  std::vector<std::size_t> line_ends;  // where each line's points end in `polyline`
};

// The box of a text of `width` at a font size of 12 that starts at `x` on the baseline `y`.
label_box text_box(double x, double baseline, double width);

// Whether the segment from `a` to `b` (a point, when they are the same) meets `box`.
bool segment_meets_box(const svg_point& a, const svg_point& b, const label_box& box);

// Adds a line of the chart (its points in drawing order) to what labels keep clear of.
void add_line(label_room& room, const std::vector<svg_point>& points);

// Where a label stands: its text's start and baseline, and, when it stands off its point, the end
// of the leader line drawn to it from the point (the nearest point of its box).
struct label_place {
  svg_point start;
  std::optional<svg_point> leader_end;
};

// Where a label of `width` naming the point (x, y) stands: the first free place around the point
// (a place off the point needs a leader that crosses no other label); none when none is free. A
// placed label, and its leader, are added to what later labels keep clear of.
std::optional<label_place> place_label(label_room& room, double x, double y, double width);

}  // namespace tornevix
