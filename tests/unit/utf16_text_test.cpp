#include "reading/lines/utf16_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tornevix {
namespace {

using namespace std::string_literals;

// Bytes of UTF-16, little-endian, and what converting them gives.
struct conversion {
  std::string raw;
  bool last;
  std::string utf8;
  std::size_t taken;
  utf16_fault fault;
  bool data_end;
};

TEST(Utf16ToUtf8, GivesEachCharacterItsUtf8Bytes) {
  const std::vector<conversion> table = {
      {"A\0b\0"s, true, "Ab", 4, utf16_fault::none, false},
      {"\xE9\0"s, true, "\xC3\xA9", 2, utf16_fault::none, false},                    // U+00E9
      {"\x1A\x01"s, true, "\xC4\x9A", 2, utf16_fault::none, false},                  // U+011A: no mark
      {"\xAC\x20"s, true, "\xE2\x82\xAC", 2, utf16_fault::none, false},              // U+20AC
      {"\x3D\xD8\x00\xDE"s, true, "\xF0\x9F\x98\x80", 4, utf16_fault::none, false},  // U+1F600
      {"\xFF\xFF"s, true, "\xEF\xBF\xBF", 2, utf16_fault::none, false},              // U+FFFF
      {"a\0\x1A\0b\0"s, true, "a\x1A", 4, utf16_fault::none, true},                  // U+001A ends it
      {"a\0\x3D\xD8"s, false, "a", 2, utf16_fault::none, false},                     // the pair may follow
      {"a\0b"s, false, "a", 2, utf16_fault::none, false},                            // half a unit, for now
      {"a\0\x3D\xD8"s, true, "a", 2, utf16_fault::unpaired_surrogate, false},
      {"a\0\x3D\xD8x\0"s, false, "a", 2, utf16_fault::unpaired_surrogate, false},
      {"a\0\x00\xDEx\0"s, false, "a", 2, utf16_fault::unpaired_surrogate, false},
      {"a\0b"s, true, "a", 2, utf16_fault::odd_byte_count, false},
      {"\x3D\xD8\x00"s, true, "", 0, utf16_fault::odd_byte_count, false},
  };
  for (const conversion& c : table) {
    SCOPED_TRACE(::testing::PrintToString(c.raw));
    std::string out;
    const utf16_piece piece = utf16_to_utf8(c.raw, utf16_order::little_endian, c.last, out);
    EXPECT_EQ(out, c.utf8);
    EXPECT_EQ(piece.taken, c.taken);
    EXPECT_EQ(piece.fault, c.fault);
    EXPECT_EQ(piece.data_end, c.data_end);
  }
  std::string out;
  EXPECT_EQ(utf16_to_utf8("\xD8\x3D\xDE\x00\x20\xAC"s, utf16_order::big_endian, true, out).taken, 6u);
  EXPECT_EQ(out, "\xF0\x9F\x98\x80\xE2\x82\xAC");
}

// Everything `text` gives, read `capacity` bytes at a time.
std::string all_of(utf16_text& text, std::size_t capacity) {
  std::string all;
  std::string piece(capacity, '\0');
  for (;;) {
    const platform::read_result got = text.read(reinterpret_cast<unsigned char*>(piece.data()), capacity);
    EXPECT_EQ(got.error, platform::os_error::none);
    if (got.count == 0) return all;
    all.append(piece, 0, got.count);
  }
}

// The text as it is read: the same in reads of any size, pieces of its bytes that cut a
// character in two included; a fault ends it.
TEST(Utf16Text, IsReadInOrderAsItsUtf8Form) {
  std::string raw;
  for (int i = 0; i < 40000; ++i) raw += "x\0\x3D\xD8\x00\xDE"s;  // 6 bytes, across the pieces read
  std::string utf8;
  for (int i = 0; i < 40000; ++i) utf8 += "x\xF0\x9F\x98\x80";
  for (const std::size_t capacity : {1u, 7u, 65536u}) {
    unread_input input;
    input.block = std::string_view(raw).substr(0, 5);
    input.memory = std::string_view(raw).substr(5);
    utf16_text text(utf16_order::little_endian, input);
    EXPECT_TRUE(all_of(text, capacity) == utf8) << capacity;
    EXPECT_EQ(text.fault(), utf16_fault::none);
  }
  const std::string broken = raw + "\x00\xDE"s + raw;
  unread_input input;
  input.memory = broken;
  utf16_text text(utf16_order::little_endian, input);
  EXPECT_TRUE(all_of(text, 4096) == utf8);
  EXPECT_EQ(text.fault(), utf16_fault::unpaired_surrogate);
}

// After a U+001A, which ends the data, the text left is counted in its UTF-8 bytes.
TEST(Utf16Text, CountsTheBytesLeftAfterTheDataEnd) {
  const std::string raw = "a\0\x1A\0\xAC\x20\x1A\0b\0"s;
  unread_input input;
  input.memory = raw;
  utf16_text text(utf16_order::little_endian, input);
  EXPECT_EQ(all_of(text, 64), "a\x1A");
  EXPECT_EQ(text.bytes_left(), 5u);  // the euro sign's 3 bytes, the 1Ah byte and the b
}

}  // namespace
}  // namespace tornevix
