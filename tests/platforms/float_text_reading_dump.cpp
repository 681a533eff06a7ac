// Writes how std::from_chars reads decimal texts into a float, one line each: the text, the
// failure it gives (ok, invalid or range), how many characters it took and the bits of the
// value it leaves. The texts are the edges (signs, points, exponents without digits, texts it
// must refuse, the smallest and largest floats and the halfway points past them) and a fixed
// sample of long mantissas. The WebAssembly build has a from_chars of its own (its C++ library
// has none for floats): its lines must be those of the native build (tests/web/node_check.mjs).
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace {

void write_reading(std::string& out, const std::string& text) {
  float value = -1.5f;  // left as it is where the text is refused or out of range
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  const char* const failure = read.ec == std::errc{}                      ? "ok"
                              : read.ec == std::errc::invalid_argument    ? "invalid"
                              : read.ec == std::errc::result_out_of_range ? "range"
                                                                          : "other";
  char line[64];
  (void)std::snprintf(line, sizeof line, " %s %d %08x\n", failure, static_cast<int>(read.ptr - text.data()),
                      static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
  (out += '[') += text;
  (out += ']') += line;
}

}  // namespace

int main() {
  const std::vector<std::string> edges = {"0",
                                          "-0",
                                          "0.0",
                                          "00012",
                                          "1",
                                          "-1",
                                          "1.5",
                                          "-1.5",
                                          ".5",
                                          "-.5",
                                          "5.",
                                          "1e5",
                                          "1E5",
                                          "1e+5",
                                          "1e-5",
                                          "1e",
                                          "1e+",
                                          "1e-",
                                          "1.e5",
                                          "1x",
                                          "12abc",
                                          "",
                                          "-",
                                          ".",
                                          "-.",
                                          "+1",
                                          " 1",
                                          "e5",
                                          "x",
                                          "0x10",
                                          "1.2.3",
                                          "1e5e6",
                                          "3.4028235e38",
                                          "3.40282347e38",
                                          "3.40282357e38",
                                          "3.4028236e38",
                                          "3.5e38",
                                          "1e39",
                                          "-1e39",
                                          "1.17549435e-38",
                                          "1.1754942e-38",
                                          "1.401298464324817e-45",
                                          "1e-45",
                                          "7.1e-46",
                                          "7.0e-46",
                                          "-7.0e-46",
                                          "1e-50",
                                          "0e-50",
                                          "0e99",
                                          "0.000000000000000000000000000000000000000000000000001",
                                          "7."
                                          "0064923216240853546186479164495806564013097093825788587853414194489554"
                                          "1342930300743319094181060791015625e-46",
                                          "7."
                                          "0064923216240853546186479164495806564013097093825788587853414194489554"
                                          "1342930300743319094181060791015626e-46",
                                          "340282356779733661637539395458142568448",
                                          "340282356779733661637539395458142568447",
                                          "16777217",
                                          "16777216.5",
                                          "16777217.0000000000000000000000001",
                                          "0.1",
                                          "0.2",
                                          "0.3",
                                          "123456789"};
  std::string out;
  for (const std::string& text : edges) write_reading(out, text);
  // Mantissas of 1 to 120 digits from a fixed sequence, the point among them, and a power of ten
  // from 10^-60 to 10^50: both ends of the floats and the roundings between.
  std::uint32_t state = 0x9E3779B9u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int i = 0; i < (1 << 14); ++i) {
    std::string text = (next() & 1u) != 0 ? "-" : "";
    const auto count = static_cast<int>(1 + next() % 120);
    const auto point = static_cast<int>(next() % static_cast<std::uint32_t>(count + 1));
    for (int d = 0; d < count; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + next() % 10);
    }
    if (next() % 4 != 0) {
      // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict) on "e" + std::string.
      text += 'e';
      text += std::to_string(static_cast<int>(next() % 111) - 60);
    }
    write_reading(out, text);
  }
  (void)std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
