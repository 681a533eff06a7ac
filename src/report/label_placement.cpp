#include "report/label_placement.hpp"

#include <algorithm>
#include <array>

namespace tornevix {

namespace {

// The font's reach above and below the baseline at size 12 (DejaVu Sans, the tallest of the
// page's faces, reaches 11.2 and 2.9).
constexpr double ascent = 11.5;
constexpr double descent = 3.5;
// Clearance from a line (its stroke and the points on it, 2.2 across) and between labels.
constexpr double line_margin = 3;
constexpr double label_margin = 2;
// A label farther off its point than this gets a leader line to it.
constexpr double leader_from = 14;

label_box widened(const label_box& box, double by) {
  return {box.left - by, box.top - by, box.right + by, box.bottom + by};
}

bool inside(const label_box& box, const label_box& bounds) {
  return box.left >= bounds.left && box.right <= bounds.right && box.top >= bounds.top &&
         box.bottom <= bounds.bottom;
}

bool overlap(const label_box& a, const label_box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the part of the segment from `a` to `b` within `low` <= t <= `high` of its parameter can
// be cut to the slab where p + t d lies between `from` and `to` (Liang and Barsky's clipping).
bool clip(double p, double d, double from, double to, double& low, double& high) {
  if (d == 0) return p >= from && p <= to;
  double t1 = (from - p) / d;
  double t2 = (to - p) / d;
  if (t1 > t2) std::swap(t1, t2);
  low = std::max(low, t1);
  high = std::min(high, t2);
  return low <= high;
}

bool free_place(const label_room& room, const label_box& box) {
  if (!inside(box, room.bounds)) return false;
  const label_box near_labels = widened(box, label_margin);
  for (const label_box& other : room.taken)
    if (overlap(near_labels, other)) return false;
  for (const label_box& mark : room.marks)
    if (overlap(near_labels, mark)) return false;
  const label_box near_lines = widened(box, line_margin);
  std::size_t start = 0;
  for (const std::size_t end : room.line_ends) {
    for (std::size_t i = start; i < end; ++i) {
      const svg_point& a = room.polyline[i];
      const svg_point& b = i + 1 < end ? room.polyline[i + 1] : a;
      if (segment_meets_box(a, b, near_lines)) return false;
    }
    start = end;
  }
  return true;
}

}  // namespace

label_box text_box(double x, double baseline, double width) {
  return {x, baseline - ascent, x + width, baseline + descent};
}

bool segment_meets_box(const svg_point& a, const svg_point& b, const label_box& box) {
  double low = 0;
  double high = 1;
  return clip(a.x, b.x - a.x, box.left, box.right, low, high) &&
         clip(a.y, b.y - a.y, box.top, box.bottom, low, high);
}

void add_line(label_room& room, const std::vector<svg_point>& points) {
  room.polyline.insert(room.polyline.end(), points.begin(), points.end());
  room.line_ends.push_back(room.polyline.size());
}

std::optional<label_place> place_label(label_room& room, double x, double y, double width) {
  // Nearest first: at each of growing distances, above and below (centred on the point, then
  // slid along it both ways, so that the label still spans the point's x), then right and left.
  static constexpr std::array<double, 9> distances{8, 14, 22, 32, 46, 64, 88, 116, 150};
  constexpr int slides = 4;  // each way, in eighths of the width
  for (const double d : distances) {
    std::vector<svg_point> starts;
    for (const double baseline : {y - d, y + d + ascent}) {
      starts.push_back({x - width / 2, baseline});
      for (int k = 1; k <= slides; ++k) {
        const double slide = width * k / 8 - (k == slides ? 4 : 0);
        starts.push_back({x - width / 2 + slide, baseline});
        starts.push_back({x - width / 2 - slide, baseline});
      }
    }
    starts.push_back({x + d, y + 4});
    starts.push_back({x - d - width, y + 4});
    for (const svg_point& start : starts) {
      const label_box box = text_box(start.x, start.y, width);
      if (!free_place(room, box)) continue;
      label_place place{start, std::nullopt};
      const svg_point point{x, y};
      const svg_point nearest{std::clamp(x, box.left, box.right), std::clamp(y, box.top, box.bottom)};
      if (d > leader_from) {
        // The leader crosses no other label.
        const auto crosses = [&](const label_box& other) {
          return segment_meets_box(point, nearest, widened(other, label_margin));
        };
        if (std::any_of(room.taken.begin(), room.taken.end(), crosses)) continue;
        place.leader_end = nearest;
        add_line(room, {point, nearest});
      }
      room.taken.push_back(box);
      return place;
    }
  }
  return std::nullopt;
}

}  // namespace tornevix
