#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/html_text.hpp"

namespace tornevix {
namespace {

std::string escaped(std::string_view text) {
  std::string out;
  append_html_text(out, text);
  return out;
}

struct EscapeCase {
  std::string text;
  std::string html;
};

TEST(HtmlText, ShowsMarkupCharactersAsText) {
  const std::vector<EscapeCase> cases = {
      {"<b>&\"", "&lt;b&gt;&amp;&quot;"},
      {"O'Brien 's KNSB.txt", "O&#39;Brien &#39;s KNSB.txt"},
      {"&amp;", "&amp;amp;"},  // an entity in a name is the name's text, not an entity
      {"AMMONIUM PERCHLORATE", "AMMONIUM PERCHLORATE"},
      {"Ciąg 50 bar.txt", "Ciąg 50 bar.txt"},    // UTF-8 passes whole
      {"\xf0\x9f\x9a\x80", "\xf0\x9f\x9a\x80"},  // four bytes
      {"caf\xe9.txt", "caf\xc3\xa9.txt"},        // Latin-1 é becomes U+00E9
      {"\xc3(", "\xc3\x83("},                    // a cut sequence: its byte as Latin-1
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0 "},     // a surrogate is no UTF-8 (0x80: C1)
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},          // nor an overlong form
      {"a\tb\r\nc", "a b  c"},                   // controls become blanks
      {std::string("x\0y", 3), "x y"},
      {"\x85", " "},  // a C1 control taken as Latin-1
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(escaped(c.text), c.html) << c.text;
  }
}

TEST(HtmlText, LabelsAreShortenedByCharactersNotBytes) {
  EXPECT_EQ(shorten_for_label("data15bar.txt", 20), "data15bar.txt");
  EXPECT_EQ(shorten_for_label("data15bar.txt", 4), "data\u2026");
  EXPECT_EQ(shorten_for_label("Ciąg 50 bar.txt", 4), "Ciąg\u2026");
  EXPECT_EQ(shorten_for_label("caf\xe9 x", 4), "caf\xe9\u2026");
}

}  // namespace
}  // namespace tornevix
