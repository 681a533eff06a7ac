/*
 * Checks a text's estimated width at a given font size: relative letter widths, bold against
 * regular, scaling with size, and one em for each non-ASCII character or stray byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "report/text_width.hpp"

namespace tornevix {
namespace {

TEST(TextWidth, WideLettersTakeMoreRoomThanNarrowOnesAndBoldMoreThanRegular) {
  EXPECT_NEAR(text_width("0123456789", 12), 76, 0.01);
  EXPECT_GT(text_width("WWWW", 12), text_width("iiii", 12) * 3);
  EXPECT_GT(text_width("max 264.02", 12, true), text_width("max 264.02", 12));
  EXPECT_NEAR(text_width("0123456789", 6), 38, 0.01);  // in proportion to the size
  EXPECT_EQ(text_width("", 12), 0);
}

TEST(TextWidth, ACharacterBeyondAsciiIsOneEmHoweverManyBytesItTakes) {
  EXPECT_NEAR(text_width("\u0105", 12), 12, 0.01);                           // two bytes
  EXPECT_NEAR(text_width("\u2026", 12), 12, 0.01);                           // three
  EXPECT_NEAR(text_width("\xf0\x9f\x9a\x80", 12), 12, 0.01);                 // four
  EXPECT_NEAR(text_width("caf\xe9", 12), text_width("caf", 12) + 12, 0.01);  // a Latin-1 byte
  // The literal is split because a hex escape takes every hex digit after it: joined, "\x85b"
  // would be one escape too large for a char.
  EXPECT_NEAR(text_width("a\x85"
                         "b",
                         12),
              text_width("ab", 12) + 12, 0.01);  // a stray continuation byte
}

}  // namespace
}  // namespace tornevix
