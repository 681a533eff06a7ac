// The motor file's texts: numbers as YAML 1.1 floats (a point, a signed exponent), each the same
// double when read back as written; a name as a double-quoted string of printable ASCII.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "table/openmotor_file.hpp"

namespace tornevix {
namespace {

TEST(OpenMotorFile, NumbersAreYamlFloats) {
  struct Case {
    double value;
    int digits;
    std::string_view text;
  };
  for (const Case& c : {
           Case{1603.0, 5, "1603.0"},
           Case{1.1362000036239624, 5, "1.1362"},
           Case{100.0 / 2.509, 5, "39.857"},
           Case{0.0, 9, "0.0"},
           Case{-0.0, 9, "0.0"},
           Case{7e7, 9, "70000000.0"},
           Case{1e-6, 9, "1.0e-06"},
           Case{1.90418159123e-06, 9, "1.90418159e-06"},
           Case{-0.314, 9, "-0.314"},
           Case{2499970.0249, 9, "2499970.02"},
           Case{1.5e15, 9, "1.5e+15"},
           Case{1e20, 5, "1.0e+20"},
       }) {
    EXPECT_EQ(motor_file_number(c.value, c.digits), c.text) << c.value;
  }
  EXPECT_EQ(as_written(1.90418159123e-06, 9), 1.90418159e-06);
  EXPECT_EQ(as_written(1603.0, 5), 1603.0);
  EXPECT_EQ(as_written(2499970.0249, 9), 2499970.02);
}

TEST(OpenMotorFile, NamesAreQuotedAndEscaped) {
  struct Case {
    std::string_view bytes;
    std::string_view yaml;
  };
  for (const Case& c : {
           Case{"KNSB", "\"KNSB\""},
           Case{"AN \"fine\" \\ 65/35", "\"AN \\\"fine\\\" \\\\ 65/35\""},
           Case{"a\tb\nc\x7f", "\"a\\x09b\\x0ac\\x7f\""},
           Case{"Ci\xc4\x85g \xe2\x82\xac", "\"Ci\\u0105g \\u20ac\""},  // UTF-8
           Case{"\xf0\x9f\x9a\x80", "\"\\U0001f680\""},
           Case{"caf\xe9", "\"caf\\xe9\""},  // a byte that begins no UTF-8 sequence: Latin-1
           Case{"", "\"\""},
       }) {
    std::string out;
    append_yaml_string(out, c.bytes);
    EXPECT_EQ(out, c.yaml);
  }
}

}  // namespace
}  // namespace tornevix
