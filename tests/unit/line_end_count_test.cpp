// The count of line ends by the modern rules that the batch readings add up (an LF, or a CR that no
// LF follows), against a count byte after byte: CR LF pairs across the 64-byte words, a CR last,
// lengths on both sides of every word's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "reading/lines/line_end_bits.hpp"

namespace tornevix {
namespace {

std::uint64_t line_ends_byte_after_byte(const std::string& bytes) {
  std::uint64_t ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++ends;
  return ends;
}

TEST(LineEndCount, CountsAsByteAfterByte) {
  struct known {
    std::string bytes;
    std::uint64_t ends;
  };
  const known cases[] = {
      {"", 0},
      {"a", 0},
      {"\r", 1},
      {"\n", 1},
      {"\r\n", 1},
      {"\n\r", 2},
      {"a\r\r\nb\n", 3},
      {std::string(63, 'a') + "\r\n", 1},  // the pair across two words
      {std::string(63, 'a') + "\r", 1},    // a CR last, at a word's end
      {std::string(64, 'a') + "\r", 1},
      {std::string(127, 'a') + "\r\nb", 1},
  };
  for (const known& one : cases) EXPECT_EQ(line_ends_in(one.bytes), one.ends) << one.bytes.size();

  std::mt19937 random(20261226);
  const char alphabet[] = {'\r', '\n', 'x', '\x1A'};
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 300, 'x');
    for (char& b : bytes) b = alphabet[random() % 4];
    ASSERT_EQ(line_ends_in(bytes), line_ends_byte_after_byte(bytes)) << round;
    // A view that begins inside a word of the string counts only its own bytes.
    if (bytes.size() > 5) {
      const std::string_view tail = std::string_view(bytes).substr(5);
      ASSERT_EQ(line_ends_in(tail), line_ends_byte_after_byte(std::string(tail))) << round;
    }
  }
}

}  // namespace
}  // namespace tornevix
