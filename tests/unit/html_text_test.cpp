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
  EXPECT_EQ(shorten_in_middle("data15bar.txt", "", 20), "data15bar.txt");
  EXPECT_EQ(shorten_in_middle("data15bar.txt", "", 8), "dat\u2026.txt");
  EXPECT_EQ(shorten_in_middle("Ciąg 50 bar.txt", "", 8), "Cią\u2026.txt");
  EXPECT_EQ(shorten_in_middle("x bar caf\xe9", "", 8), "x b\u2026caf\xe9");  // a Latin-1 byte is one
}

struct MiddleCase {
  std::string name;
  std::string suffix;
  std::size_t count;
  std::string shown;
};

TEST(HtmlText, LongLabelsAreShortenedInTheMiddleKeepingTheirSuffix) {
  const std::vector<MiddleCase> cases = {
      {"data15bar.txt", " #2", 40, "data15bar.txt #2"},
      // Leading folders go first, the fewest that make the rest fit.
      {"mk/dump/PBAN APCP - Sutton.txt", " #2", 28, "\u2026/PBAN APCP - Sutton.txt #2"},
      {"mk/dump/PBAN APCP - Sutton.txt", " #2", 32, "\u2026/dump/PBAN APCP - Sutton.txt #2"},
      {"mk/dump/PBAN APCP - Sutton.txt", " #2", 33, "mk/dump/PBAN APCP - Sutton.txt #2"},
      {"C:\\motors\\J350.txt", "", 12, "\u2026\\J350.txt"},
      // A file name too long alone: its start and its end.
      {"mk/dump/PBAN APCP - Sutton.txt", " #12", 20, "PBAN AP\u2026tton.txt #12"},
      {"Ciąg 50 bar – próba końcowa.txt", "", 15, "Ciąg 50\u2026owa.txt"},       // characters, not bytes
      {"abcdefghijklmnopqrstuvwxyz", " #1000000", 3, "abc\u2026wxyz #1000000"},  // at least 8 besides
  };
  for (const MiddleCase& c : cases) {
    SCOPED_TRACE(c.name + " in " + std::to_string(c.count));
    const std::string shown = shorten_in_middle(c.name, c.suffix, c.count);
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
}  // namespace tornevix
