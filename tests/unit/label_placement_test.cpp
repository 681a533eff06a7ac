// Where the charts' labels stand: clear of every line, mark and other label, inside the plot, the
// nearest free place first, with a leader when off the point; none when no place is free.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "report/label_placement.hpp"

namespace tornevix {
namespace {

// Whether a line of `lines` meets `box`.
bool meets_any(const std::vector<std::vector<svg_point>>& lines, const label_box& box) {
  for (const std::vector<svg_point>& line : lines)
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
      if (segment_meets_box(line[i], line[i + 1], box)) return true;
  return false;
}

bool overlap(const label_box& a, const label_box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(LabelPlacement, ASegmentMeetsABoxItCrossesOrEndsIn) {
  const label_box box{10, 10, 20, 20};
  EXPECT_TRUE(segment_meets_box({0, 15}, {30, 15}, box));   // across
  EXPECT_TRUE(segment_meets_box({15, 15}, {15, 15}, box));  // a point inside
  EXPECT_TRUE(segment_meets_box({0, 0}, {12, 12}, box));    // ending inside
  EXPECT_FALSE(segment_meets_box({0, 0}, {30, 5}, box));    // above
  EXPECT_FALSE(segment_meets_box({0, 25}, {9, 0}, box));    // beside, slanting
  EXPECT_FALSE(segment_meets_box({21, 21}, {21, 21}, box));
}

// Lines across the plot near the point: each label is placed clear of them and of the labels
// before it, inside the plot, the same places every time.
TEST(LabelPlacement, LabelsKeepClearOfLinesAndOfEachOther) {
  const std::vector<std::vector<svg_point>> lines{{{0, 100}, {200, 40}, {400, 100}},  // a peak at (200, 40)
                                                  {{0, 120}, {400, 120}}};
  label_room room;
  room.bounds = {0, 0, 400, 200};
  for (const std::vector<svg_point>& line : lines) add_line(room, line);
  std::vector<label_box> placed;
  for (int k = 0; k < 4; ++k) {
    const std::optional<label_place> place = place_label(room, 200, 40, 120);
    ASSERT_TRUE(place.has_value()) << k;
    const label_box box = text_box(place->start.x, place->start.y, 120);
    EXPECT_FALSE(meets_any(lines, box)) << k;
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 400);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, 200);
    for (const label_box& other : placed) EXPECT_FALSE(overlap(box, other)) << k;
    placed.push_back(box);
  }
  // The first stands right above the peak, centred on it.
  EXPECT_DOUBLE_EQ(placed.front().left, 140);
  label_room again;
  again.bounds = room.bounds;
  for (const std::vector<svg_point>& line : lines) add_line(again, line);
  const std::optional<label_place> same = place_label(again, 200, 40, 120);
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->start.x, text_box(placed.front().left, 0, 0).left);
}

// A label off its point gets a leader that crosses no other label; a plot with no free place gets
// none, and the page says the label's words beside the plot.
TEST(LabelPlacement, ALabelFarFromItsPointHasALeaderAndAFullPlotHasNoPlace) {
  std::vector<std::vector<svg_point>> lines;
  for (int y = 5; y < 200; y += 30) lines.push_back({{0, static_cast<double>(y)}, {300, static_cast<double>(y)}});
  label_room room;
  room.bounds = {0, 0, 300, 200};
  for (const std::vector<svg_point>& line : lines) add_line(room, line);
  room.marks.push_back({100, 67, 200, 93});   // rings of points about (150, 80)
  room.taken.push_back({210, 60, 240, 100});  // a label placed before
  const std::optional<label_place> place = place_label(room, 150, 80, 60);
  ASSERT_TRUE(place.has_value());
  const label_box box = text_box(place->start.x, place->start.y, 60);
  EXPECT_FALSE(meets_any(lines, box));
  EXPECT_FALSE(overlap(box, room.marks.front()));
  EXPECT_FALSE(overlap(box, {210, 60, 240, 100}));
  ASSERT_TRUE(place->leader_end.has_value());  // past the rings, between two lines
  EXPECT_FALSE(segment_meets_box({150, 80}, *place->leader_end, {210, 60, 240, 100}));

  label_room full;
  full.bounds = {0, 0, 300, 200};
  for (int y = 2; y < 200; y += 8) add_line(full, {{0, static_cast<double>(y)}, {300, static_cast<double>(y)}});
  EXPECT_FALSE(place_label(full, 150, 100, 60).has_value());
  // Too wide for the plot.
  label_room narrow;
  narrow.bounds = {0, 0, 50, 200};
  EXPECT_FALSE(place_label(narrow, 25, 100, 60).has_value());
}

}  // namespace
}  // namespace tornevix
