#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/json_reader.hpp"
#include "table/json_text.hpp"

namespace tornevix {
namespace {

struct EscapeCase {
  std::string_view bytes;
  std::string_view json;  // without the quotes around it
};

// Names as a print-out may hold them, and the JSON string each becomes.
const EscapeCase escape_cases[] = {
    {"", ""},
    {"KNO3", "KNO3"},
    {"say \"hi\"", "say \\\"hi\\\""},
    {"a\\b", "a\\\\b"},
    {"tab\there", "tab\\there"},
    {"\r\n\b\f", "\\r\\n\\b\\f"},
    {std::string_view("\x00\x01\x1f", 3), "\\u0000\\u0001\\u001f"},
    {"\x7f/", "\x7f/"},  // DEL and the solidus need no escape
    {"Ci\xc4\x85g \xe2\x82\xac \xf0\x9f\x98\x80", "Ci\xc4\x85g \xe2\x82\xac \xf0\x9f\x98\x80"},  // UTF-8 kept
    {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\xef\xbf\xbf\xf4\x8f\xbf\xbf"},  // the highest code points
    // Latin-1: every byte that begins no well-formed sequence is its own code point.
    {"Ci\xb1g", "Ci\xc2\xb1g"},                                // ISO 8859-2's a-ogonek, alone
    {"caf\xe9", "caf\xc3\xa9"},                                // a lead byte at the end
    {"\xe9t\xe9", "\xc3\xa9t\xc3\xa9"},                        // a lead byte before ASCII
    {"\x80\xbf", "\xc2\x80\xc2\xbf"},                          // continuation bytes alone
    {"\xc0\x80", "\xc3\x80\xc2\x80"},                          // overlong NUL
    {"\xe0\x80\xaf", "\xc3\xa0\xc2\x80\xc2\xaf"},              // overlong solidus
    {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},              // a surrogate
    {"\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},  // above U+10FFFF
    {"\xf5\xff", "\xc3\xb5\xc3\xbf"},
    {"\xe2\x82", "\xc3\xa2\xc2\x82"},                          // a sequence cut short
    {"\xe2\x82\xe2\x82\xac", "\xc3\xa2\xc2\x82\xe2\x82\xac"},  // cut short, then a whole one
    {"\xc3\"", "\xc3\x83\\\""},                                // a lead byte before a quote
};

TEST(JsonText, EscapesAndTakesStrayBytesAsLatin1) {
  for (const EscapeCase& c : escape_cases) {
    std::string out = "x";
    append_json_string(out, c.bytes);
    EXPECT_EQ(out, "x\"" + std::string(c.json) + "\"") << "bytes: " << c.bytes;
  }
}

// Every string of up to three bytes from a set that holds every kind of byte: the result is
// valid JSON, and a name that is already a valid JSON string's content (well-formed UTF-8, no
// control character, quote or backslash) goes out unchanged.
TEST(JsonText, EveryShortNameIsValidJsonAndValidUtf8StaysAsItIs) {
  const unsigned char alphabet[] = {0x00, 0x09, 0x1f, 0x20, 0x22, 0x41, 0x5c, 0x7f, 0x80, 0x9f, 0xa0,
                                    0xbf, 0xc0, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
  const std::size_t n = sizeof alphabet;
  std::size_t unchanged = 0;
  for (std::size_t length = 0; length <= 3; ++length) {
    std::size_t combinations = 1;
    for (std::size_t k = 0; k < length; ++k) combinations *= n;
    for (std::size_t index = 0; index < combinations; ++index) {
      std::string name;
      for (std::size_t k = 0, rest = index; k < length; ++k, rest /= n)
        name += static_cast<char>(alphabet[rest % n]);
      std::string out;
      append_json_string(out, name);
      ASSERT_NO_THROW(testing::read_json(out)) << "invalid JSON for " << ::testing::PrintToString(name);
      const std::string as_it_is = "\"" + name + "\"";
      bool already_valid = name.find_first_of("\"\\") == std::string::npos;
      try {
        testing::read_json(as_it_is);
      } catch (const testing::json_error&) {
        already_valid = false;
      }
      if (already_valid) {
        EXPECT_EQ(out, as_it_is);
        ++unchanged;
      }
    }
  }
  EXPECT_GT(unchanged, n);  // the set makes two-byte sequences as well as stray bytes
}

// A name of only bytes of no UTF-8 sequence comes back, code point by code point, as its bytes.
TEST(JsonText, Latin1CodePointsGiveTheBytesBack) {
  std::string every_high_byte;
  for (int byte = 0x80; byte <= 0xff; ++byte) every_high_byte += static_cast<char>(byte);
  // Each high byte alone, separated by ASCII, so that none joins another into a sequence.
  std::string name;
  for (const char byte : every_high_byte) {
    name += byte;
    name += 'x';
  }
  std::string out;
  append_json_string(out, name);
  const std::string decoded = testing::read_json(out).text;
  std::string bytes_back;
  for (std::size_t at = 0; at < decoded.size();) {
    const auto lead = static_cast<unsigned char>(decoded[at]);
    if (lead < 0x80) {
      bytes_back += decoded[at++];
    } else {
      ASSERT_TRUE(lead == 0xc2 || lead == 0xc3) << "not a Latin-1 code point at " << at;
      bytes_back +=
          static_cast<char>(((lead & 0x03u) << 6) | (static_cast<unsigned char>(decoded[at + 1]) & 0x3fu));
      at += 2;
    }
  }
  EXPECT_EQ(bytes_back, name);
}

}  // namespace
}  // namespace tornevix
