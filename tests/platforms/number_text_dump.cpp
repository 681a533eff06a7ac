// Writes the number text and the decoded-back bits of a fixed sample of single-precision values,
// with their shortest text, one line each; then fields of 19 digits and more and the bits they
// are read as under the file mode's rule; then fields as print-outs hold them and their bits; then
// the bits of the tool's own logarithm, exponential and power and of the ideal c* the motor group
// works out with them. The outputs of two builds of the tool can so be compared byte for byte.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "numbers/decoding.hpp"
#include "numbers/plain_math.hpp"
#include "numbers/shortest_number_text.hpp"
#include "numbers/wide_number_text.hpp"
#include "table/motor_values.hpp"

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
    (void)std::snprintf(bits, sizeof bits, "%08x\n", static_cast<unsigned>(std::bit_cast<std::uint32_t>(back)));
    out += bits;
    (out += tornevix::shortest_number_text(value).view()) += '\n';
  }
  // Long mantissas: 19 to 82 digits from the same sequence, with the point among them and an
  // exponent part that puts the first digit at 10^-50 to 10^45: past both ends of the singles.
  for (int i = 0; i < (1 << 14); ++i) {
    std::string field = (state & 1u) != 0 ? "-" : "";
    const int count = 19 + static_cast<int>((state >> 1) % 64);
    const int point = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(count + 1));
    const int power = static_cast<int>((state >> 16) % 96) - 50;
    for (int d = 0; d < count; ++d) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      if (d == point) field += '.';
      field += static_cast<char>('0' + state % 10);
    }
    field += 'E' + std::to_string(power - point + 1);
    const tornevix::decoded_number decoded = tornevix::decode_number_checked(
        field, tornevix::accepted_decimal_marks::point, tornevix::long_mantissas::read_as_their_value);
    char bits[24];
    (void)std::snprintf(bits, sizeof bits, " %08x%s\n",
                        static_cast<unsigned>(std::bit_cast<std::uint32_t>(decoded.value)),
                        decoded.overflow ? " overflow" : "");
    (out += field) += bits;
  }
  // Fields as print-outs write them, most of them in the decoding's fast way (one double
  // operation): up to nine digits with the point among them, and an exponent part or none.
  for (int i = 0; i < (1 << 16); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    std::string digits = std::to_string(state % 1000000000u);
    const std::size_t point = (state >> 5) % (digits.size() + 1);
    std::string field = (state >> 30) != 0 ? "" : "-";
    field += digits.substr(0, point);
    field += '.';
    field += digits.substr(point);
    if ((state & 1u) != 0) field += 'E' + std::to_string(static_cast<int>((state >> 9) % 25) - 12);
    char bits[16];
    (void)std::snprintf(
        bits, sizeof bits, " %08x\n",
        static_cast<unsigned>(std::bit_cast<std::uint32_t>(tornevix::decode_number_checked(field).value)));
    (out += field) += bits;
  }
  // The derived values' arithmetic: k from 1.01 to 1.7, chamber temperatures and molar masses of
  // propellants, and the burn rate's pressure units to the power -n.
  for (int i = 0; i < (1 << 14); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double k = 1.01 + static_cast<double>(state % 69000u) / 100000.0;
    const double t = 1000.0 + static_cast<double>(state % 3000u);
    const double m = 18.0 + static_cast<double>(state % 2200u) / 100.0;
    const double n = static_cast<double>(state % 1981u) / 1000.0 - 0.99;
    const double c_star = tornevix::ideal_c_star(k, t, m).value_or(0.0);
    char bits[96];
    (void)std::snprintf(
        bits, sizeof bits, "%016llx %016llx %016llx %016llx\n",
        static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(c_star)),
        static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(tornevix::power_of(1e6, -n))),
        static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(tornevix::natural_logarithm(t))),
        static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(tornevix::natural_exponential(n))));
    out += bits;
  }
  (void)std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
