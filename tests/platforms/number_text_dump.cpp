// Writes the number text and the decoded-back bits of a fixed sample of single-precision values,
// one line each, so that the outputs of two builds of the tool can be compared byte for byte.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "numbers/decoding.hpp"
#include "numbers/wide_number_text.hpp"

int main() {
  std::uint32_t state = 0x2545F491u;  // a fixed sequence: xorshift32
  std::string out;
  for (int i = 0; i < (1 << 18); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const float value = std::bit_cast<float>(state);
    if ((state & 0x7f800000u) == 0x7f800000u) continue;  // infinity and NaN have no text
    const auto text = tornevix::number_text_checked(value).text;
    const float back = tornevix::decode_number_checked(text.view()).value;
    out.append(text.view());
    char bits[16];
    std::snprintf(bits, sizeof bits, "%08x\n", static_cast<unsigned>(std::bit_cast<std::uint32_t>(back)));
    out += bits;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
