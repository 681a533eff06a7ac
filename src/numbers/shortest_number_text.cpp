#include "numbers/shortest_number_text.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tornevix {

shortest_number_chars shortest_number_text(float value) {
  assert(std::isfinite(value));
  shortest_number_chars text{};
  const auto [end, error] = std::to_chars(text.chars, text.chars + sizeof text.chars, value);
  // Room enough for every finite single: plain notation is taken only where it is the shorter.
  assert(error == std::errc{});
  (void)error;
  text.length = static_cast<std::uint8_t>(end - text.chars);
  return text;
}

}  // namespace tornevix
