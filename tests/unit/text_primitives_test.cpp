/*
 * Checks the text operations, whose positions count from 1 and whose texts take their bytes from
 * one store of fixed size. A text gives its room back when it is destroyed, so scopes and
 * temporaries decide how much is free at each step. The failures expected are 5 for an argument
 * out of range, 14 for no room in the store and 15 for a joined text that is too long, each with
 * the place it is reported for.
 */
#include <gtest/gtest.h>

#include <string>

#include "classic/texts.hpp"
#include "support/expect_failure.hpp"
#include "support/text_reference.hpp"

namespace tornevix {
namespace {

constexpr auto here = failure_place::copy_text;

// Each test gets its own fixture and so an empty store, which outlives the texts made in the
// test's body.
struct TextPrimitives : ::testing::Test {
  text_store store;
  text t(std::string_view bytes) { return text(store, bytes, here); }
};

TEST_F(TextPrimitives, LeftPartAtEveryEdge) {
  struct Case {
    std::string_view s;
    std::int16_t n;
    std::string_view expected;
  };
  // A count past the end gives the whole text; only a negative count fails, even on an empty text.
  for (const Case& c : {Case{"abc", 0, ""}, Case{"abc", 2, "ab"}, Case{"abc", 3, "abc"}, Case{"abc", 40, "abc"},
                        Case{"", 3, ""}, Case{"", 0, ""}})
    EXPECT_EQ(left_part(t(c.s), c.n, here).view(), c.expected) << c.s << " " << c.n;
  EXPECT_RUN_FAILURE(5, here, left_part(t("abc"), -1, here));
  EXPECT_RUN_FAILURE(5, here, left_part(t(""), -32768, here));
}

TEST_F(TextPrimitives, TailFromAtEveryEdge) {
  struct Case {
    std::string_view s;
    std::int16_t p;
    std::string_view expected;
  };
  // Position 4 of "abc" is just past its end and gives the empty text, as does any later one.
  // Position 0 fails, since the first character is 1.
  for (const Case& c : {Case{"abc", 1, "abc"}, Case{"abc", 3, "c"}, Case{"abc", 4, ""}, Case{"abc", 5, ""},
                        Case{"", 1, ""}, Case{"abc", 32767, ""}})
    EXPECT_EQ(tail_from(t(c.s), c.p, here).view(), c.expected) << c.s << " " << c.p;
  EXPECT_RUN_FAILURE(5, here, tail_from(t("12.5"), 0, here));
  EXPECT_RUN_FAILURE(5, here, tail_from(t("12.5"), -3, here));
  EXPECT_RUN_FAILURE(5, here, tail_from(t(""), 0, here));
}

TEST_F(TextPrimitives, BeginsWithIsTheLeftPartCompared) {
  struct Case {
    std::string_view s, t;
    bool expected;
  };
  for (const Case& c : {Case{"*** RESULTS", "***", true}, Case{"***", "***", true}, Case{" ***", "***", false},
                        Case{"**", "***", false}, Case{"", "***", false}, Case{"THE MO", "THE MOL", false},
                        Case{"THE MOLECULAR", "THE MOL", true}, Case{"x", "", true}, Case{"", "", true}}) {
    EXPECT_EQ(begins_with(c.s, c.t), c.expected) << c.s << " / " << c.t;
    const std::int16_t length = static_cast<std::int16_t>(c.t.size());
    // The same answer must come from cutting and comparing: "THE MO" cut to 7 characters is still
    // "THE MO", which differs from "THE MOL".
    EXPECT_EQ(begins_with(c.s, c.t), texts_equal(left_part(t(c.s), length, here), c.t)) << c.s;
  }
}

TEST_F(TextPrimitives, PositionOfSearchesTheWholeText) {
  struct Case {
    std::string_view s, what;
    std::int16_t expected;
  };
  // 0 means not found. An empty `what` is found at 1, except in an empty text, where the answer is
  // 0.
  for (const Case& c : {Case{"12.5 3", " ", 5}, Case{"1  2", " ", 2}, Case{"12.5", " ", 0}, Case{"abc", "", 1},
                        Case{"", "", 0}, Case{"", "a", 0}, Case{"ab", "abc", 0}, Case{"abc", "C", 0},
                        Case{"abcabc", "ca", 3}, Case{"abc", "abc", 1}, Case{"a\tb", "\t", 2},
                        Case{"aab", "ab", 2}, Case{" a", " ", 1}, Case{"ab ", " ", 3}})
    EXPECT_EQ(position_of(t(c.s), t(c.what)), c.expected) << c.s << " / " << c.what;
}

TEST_F(TextPrimitives, EqualityIsByteForByte) {
  struct Case {
    std::string_view s, u;
    bool equal;
  };
  // The explicit length 3 keeps the zero byte and what follows; without it both views would end at
  // "a" and compare equal.
  for (const Case& c : {Case{"***", "***", true}, Case{"** ", "***", false}, Case{"THE MOL", "The mol", false},
                        Case{"", " ", false}, Case{"", "", true}, Case{"ab", "abc", false},
                        Case{std::string_view("a\0b", 3), std::string_view("a\0c", 3), false}})
    EXPECT_EQ(texts_equal(t(c.s), t(c.u)), c.equal) << c.s << " / " << c.u;
  // A default text, made without a store, equals an empty one made with it.
  EXPECT_TRUE(texts_equal(text{}, t("")));
}

TEST_F(TextPrimitives, CharTextTakesCodesZeroTo255) {
  EXPECT_EQ(char_text(store, 9, here).view(), "\t");
  // Code 0 gives a text of one zero byte, not an empty text.
  EXPECT_EQ(char_text(store, 0, here).view(), std::string_view("\0", 1));
  EXPECT_EQ(char_text(store, 255, here).view(), "\xFF");
  EXPECT_RUN_FAILURE(5, here, char_text(store, 256, here));
  EXPECT_RUN_FAILURE(5, here, char_text(store, -1, here));
}

TEST_F(TextPrimitives, JoinUpTo32767Characters) {
  const text half(store, std::string(16384, 'a'), here);
  const text rest(store, std::string(16383, 'b'), here);
  {
    // 16384 and 16383 characters make exactly 32767, the longest allowed. The inner scope gives
    // those bytes back, or `one_more` would find no room.
    const text joined = join_texts(half, rest, here);
    EXPECT_EQ(joined.length(), 32767u);
    EXPECT_EQ(joined.view().substr(16383, 2), "ab");
  }
  const text one_more(store, std::string(16384, 'c'), here);
  // 32768 characters are one too many. The store could not hold them either, so failure 15 shows
  // that the length is checked before the room.
  EXPECT_RUN_FAILURE(15, here, join_texts(half, one_more, here));
  EXPECT_EQ(join_texts(text{}, t("x"), here).view(), "x");
  EXPECT_EQ(join_texts(t("x"), text{}, here).view(), "x");
  EXPECT_TRUE(join_texts(text{}, text{}, here).empty());
}

TEST_F(TextPrimitives, TextsAreValues) {
  text e = t("first");
  const text v = e;
  // The new value must not reach `v`, copied from `e` before.
  e = t("second");
  EXPECT_EQ(v.view(), "first");
  EXPECT_EQ(e.view(), "second");
  const text source = t("abc");
  const text left = left_part(source, 2, here);
  EXPECT_EQ(source.view(), "abc");
  EXPECT_EQ(left.view(), "ab");
}

TEST_F(TextPrimitives, LiveTextsShareOneStore) {
  {
    const text a(store, std::string(32767, 'a'), here);
    const text b(store, std::string(32767, 'b'), here);
    EXPECT_EQ(store.used, 65534u);
    // Two bytes are left: a 2-byte text fits, a third byte does not, wherever it comes from.
    const text two = left_part(a, 2, here);
    // The place passed in is the one reported, hence one other than `here`.
    EXPECT_RUN_FAILURE(14, failure_place::trim_blank, left_part(a, 1, failure_place::trim_blank));
    // A plain copy has no argument for a place and reports copy_text.
    EXPECT_RUN_FAILURE(14, failure_place::copy_text, text(two));
    EXPECT_RUN_FAILURE(14, here, char_text(store, 9, here));
    EXPECT_TRUE(left_part(a, 0, here).empty());  // the empty text takes no room
  }
  EXPECT_EQ(store.used, 0u);  // every text gave its room back
}

TEST_F(TextPrimitives, AssignmentKeepsTheOldTextWhenTheCopyFindsNoRoom) {
  text target = t("keep");
  const text filler(store, std::string(longest_text, 'x'), here);
  const text big(store, std::string(longest_text - 8, 'y'), here);  // 6 bytes of room are left
  // The copy needs far more than the 6 bytes left. The old text must not be given up until the new
  // one has its room, so "keep" survives.
  EXPECT_RUN_FAILURE(14, failure_place::copy_text, target = big);
  EXPECT_EQ(target.view(), "keep");
}

}  // namespace
}  // namespace tornevix
