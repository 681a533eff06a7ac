// The test suite's JSON reader must refuse what is not JSON, or the JSON Lines tests that lean on
// it could not fail.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/json_reader.hpp"

namespace tornevix::testing {
namespace {

TEST(JsonReader, RefusesTextsThatAreNotJson) {
  // Broken objects and arrays come first, then malformed numbers and words, then strings with bad
  // escapes, raw control characters, lone surrogates or bytes that are not UTF-8, and last what
  // surrounds a value. The repeated key is refused although JSON's grammar alone lets it pass. The
  // vertical tab is no JSON blank; its literal is split from the 1 because a hex escape takes
  // every hex digit that follows, and "\x0b1" would be the one byte b1.
  const std::string_view refused[] = {"",
                                      "{",
                                      "{\"a\":1,}",
                                      "[1,]",
                                      "{\"a\" 1}",
                                      "{a:1}",
                                      "01",
                                      "-",
                                      "1.",
                                      ".5",
                                      "-.5",
                                      "+1",
                                      "1e",
                                      "1e+",
                                      "0x10",
                                      "NaN",
                                      "Infinity",
                                      "tru",
                                      "\"a",
                                      "\"\\x\"",
                                      "\"\\u12\"",
                                      "\"\t\"",
                                      "\"\x01\"",
                                      "\"\\ud800\"",
                                      "\"\\udc00\"",
                                      "\"\\ud800\\u0041\"",
                                      "\"\xe9\"",
                                      "\"\xc0\x80\"",
                                      "\"\xed\xa0\x80\"",
                                      "\"\xf4\x90\x80\x80\"",
                                      "\"\xe2\x82\"",
                                      "1 2",
                                      "{\"a\":1,\"a\":2}",
                                      "\x0b"
                                      "1",
                                      "{\"a\":1}x"};
  // Another exception type fails as well as none, and the loop goes on, so one run names every
  // text wrongly accepted.
  for (const std::string_view text : refused) EXPECT_THROW(read_json(text), json_error) << "accepted: " << text;
}

TEST(JsonReader, ReadsValuesKeysInOrderAndEscapes) {
  const json_value value = read_json(
      " {\"b\":[1,-0.5e+3,true,false,null],\"a\":\"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\xc4\x85\","
      "\"c\":{}} \r\n");
  ASSERT_TRUE(value.is(json_value::kind::object));
  EXPECT_EQ(value.keys(), (std::vector<std::string>{"b", "a", "c"}));
  const json_value& list = value.at("b");
  ASSERT_EQ(list.items.size(), 5u);
  EXPECT_EQ(list.items[0].as_integer(), 1);
  // The number keeps its spelling beside its value, which lets other tests compare digits.
  EXPECT_EQ(list.items[1].text, "-0.5e+3");
  EXPECT_EQ(list.items[1].as_float(), -500.0f);
  EXPECT_TRUE(list.items[2].boolean);
  // The flag being false would not by itself show that a boolean was read, so the kind is asked
  // too.
  EXPECT_TRUE(list.items[3].is(json_value::kind::boolean));
  EXPECT_FALSE(list.items[3].boolean);
  EXPECT_TRUE(list.items[4].is(json_value::kind::null));
  EXPECT_EQ(value.at("a").text, "q\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80\xc4\x85");
  EXPECT_TRUE(value.at("c").members.empty());
  // An absent key is a null pointer from find but an exception from at, so a test using at stops
  // there with a failure.
  EXPECT_EQ(value.find("d"), nullptr);
  EXPECT_THROW(value.at("d"), std::out_of_range);
}

TEST(JsonReader, JsonLinesAreLfEndedLinesOfOneTextEach) {
  EXPECT_EQ(read_json_lines("{\"a\":1}\n[2]\n").size(), 2u);
  // No bytes are no lines, not one empty line, which would be refused.
  EXPECT_TRUE(read_json_lines("").empty());
  // In turn: no LF at the end, an empty line, a CR before the LF, a value spread over two lines,
  // and a second line with two values. The CR needs a check of its own, since read_json takes it
  // as a blank after a value.
  for (const std::string_view refused :
       {"{\"a\":1}", "{\"a\":1}\n\n", "{\"a\":1}\r\n", "{\"a\":\n1}\n", "1\n2 3\n"})
    EXPECT_THROW(read_json_lines(refused), json_error) << "accepted: " << refused;
}

}  // namespace
}  // namespace tornevix::testing
