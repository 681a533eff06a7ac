#include "report/text_width.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tornevix {
namespace {

// The advance widths of the characters from blank (20h) to tilde (7Eh) at a font size of 12, in
// tenths, rounded up.
// clang-format off
constexpr std::array<std::uint8_t, 95> regular_tenths{
    38, 48, 55, 101, 76, 114, 94, 33, 47, 47, 60, 101, 38, 43, 38, 40,
    76, 76, 76, 76, 76, 76, 76, 76, 76, 76, 40, 40, 101, 101, 101, 64,
    120, 82, 82, 84, 92, 76, 69, 93, 90, 35, 35, 79, 67, 104, 90, 94,
    72, 94, 83, 76, 73, 88, 82, 119, 82, 73, 82, 47, 40, 47, 101, 60,
    60, 74, 76, 66, 76, 74, 42, 76, 76, 33, 33, 69, 33, 117, 76, 73,
    76, 76, 49, 63, 47, 76, 71, 98, 71, 71, 63, 76, 40, 76, 101};
constexpr std::array<std::uint8_t, 95> bold_tenths{
    42, 55, 63, 101, 83, 120, 105, 37, 55, 55, 63, 101, 46, 50, 46, 44,
    83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 48, 48, 101, 101, 101, 70,
    120, 93, 91, 88, 100, 82, 82, 98, 100, 45, 45, 93, 76, 119, 100, 102,
    88, 102, 92, 86, 82, 97, 93, 132, 93, 87, 87, 55, 44, 55, 101, 60,
    60, 81, 86, 71, 86, 81, 52, 86, 85, 41, 41, 80, 41, 125, 85, 82,
    86, 86, 59, 71, 57, 85, 78, 111, 77, 78, 70, 85, 44, 85, 101};
// clang-format on
constexpr double em_tenths = 120;  // one em at size 12

}  // namespace

double text_width(std::string_view text, double size, bool bold) {
  const std::array<std::uint8_t, 95>& tenths = bold ? bold_tenths : regular_tenths;
  double total = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7f) {
      total += tenths[byte - 0x20];
    } else if (byte < 0xc0 && byte >= 0x80 && at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0x80) {
      // A continuation byte of the character before: its width is counted already.
    } else {
      // A character beyond ASCII, a stray byte (shown as a Latin-1 letter) or a control (shown
      // as a blank): one em, the most it takes.
      total += em_tenths;
    }
  }
  return total / 10 * size / 12;
}

}  // namespace tornevix
