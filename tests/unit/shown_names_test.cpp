// File names in messages: quoted as GNU ls shows them when they hold bytes that would split a
// message or drive a terminal, and as they are otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/shown_names.hpp"

namespace tornevix {
namespace {

TEST(ShownNames, QuotedOnlyWhenTheyHoldControlsOrBytesThatAreNoUtf8) {
  struct shown {
    std::string name;
    std::string text;
  };
  const std::vector<shown> table{
      {"runs/a.txt", "runs/a.txt"},
      {"it's a name with blanks.txt", "it's a name with blanks.txt"},
      {"Ci\xC4\x85g \xE6\xB5\x8B.txt", "Ci\xC4\x85g \xE6\xB5\x8B.txt"},
      {"", ""},
      {"a\nb", "'a'$'\\n''b'"},
      {"e\x1b[2Jx", "'e'$'\\033''[2Jx'"},
      {"it's\tx", "'it'\\''s'$'\\t''x'"},
      {"z\x01\x7fy", "'z'$'\\001\\177''y'"},
      {"bad\xffz", "'bad'$'\\377''z'"},
      {"\n", "$'\\n'"},
      {"x\r", "'x'$'\\r'"},
      {"'\a", "\\'$'\\a'"},
      {"c1\xC2\x9B"
       "2J",
       "'c1'$'\\302\\233''2J'"},              // U+009B, the C1 control sequence introducer
      {"cut\xE6\xB5", "'cut'$'\\346\\265'"},  // a UTF-8 sequence cut short
  };
  for (const shown& one : table) EXPECT_EQ(shown_name(one.name), one.text) << one.text;
}

}  // namespace
}  // namespace tornevix
