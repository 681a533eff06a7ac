// The preconditions the callers must meet, checked where the build checks them (the sanitizer
// build): a broken one ends the process with a message naming it. Elsewhere they cost nothing
// and these tests are skipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "numbers/number_text_layout.hpp"
#include "numbers/power_of_two_method.hpp"
#include "numbers/wide_float.hpp"
#include "platform/precondition.hpp"
#include "reading/lines/value_list_scan.hpp"

namespace tornevix {
namespace {

struct BrokenCase {
  const char* what;
  std::function<void()> call;
};

// The compiler does not see the value, so it cannot know that a call breaks a precondition.
template <typename T>
T unseen(T value) {
  volatile T held = value;
  return held;
}

// The value is used, so that the call is not left out.
template <typename T>
void keep(const T& value) {
  volatile auto first_byte = *reinterpret_cast<const volatile unsigned char*>(&value);
  static_cast<void>(first_byte);
}

const std::vector<BrokenCase> broken_cases = {
    {"a value list of one value",
     [] {
       std::vector<float> one(unseen(std::size_t{1}));
       keep(scan_value_list("1 2", one).rest);
     }},
    {"a kept power below the lowest", [] { keep(kept_power_of_ten(unseen(lowest_kept_power_of_ten - 1))); }},
    {"a kept power above the highest", [] { keep(kept_power_of_ten(unseen(highest_kept_power_of_ten + 1))); }},
    {"the method for 10^0", [] { keep(wide_detail::power_of_ten_by_method(unseen(0))); }},
    {"the method beyond 10^10000", [] { keep(wide_detail::power_of_ten_by_method(unseen(10001))); }},
    {"the method below 10^-10000", [] { keep(wide_detail::power_of_ten_by_method(unseen(-10001))); }},
    {"18 digits",
     [] {
       keep(lay_out_number_text({false, unseen(100000000000000000u), 0}));
     }},
    {"no digits with a scale",
     [] {
       keep(lay_out_number_text({false, 0, unseen(3)}));
     }},
    {"an exponent part of 1000",
     [] {
       keep(lay_out_number_text({false, 1, unseen(1000)}));
     }},
    {"17 digits and an exponent part: 25 characters",
     [] {
       keep(lay_out_number_text({false, unseen(12345678901234567u), 5}));
     }},
};

TEST(Preconditions, EachBrokenOneEndsTheProcessNamingIt) {
  if (!preconditions_checked) GTEST_SKIP() << "preconditions are checked in the sanitizer build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const BrokenCase& c : broken_cases) EXPECT_DEATH(c.call(), "precondition broken at .*: ") << c.what;
}

// The edges themselves are allowed.
TEST(Preconditions, TheEdgesAreMet) {
  std::vector<float> two(2);
  EXPECT_EQ(scan_value_list("1 2", two).rest, "2");
  EXPECT_EQ(kept_power_of_ten(lowest_kept_power_of_ten).power.whole,
            wide_detail::power_of_ten_by_method(lowest_kept_power_of_ten).whole);
  EXPECT_EQ(kept_power_of_ten(highest_kept_power_of_ten).power.whole,
            wide_detail::power_of_ten_by_method(highest_kept_power_of_ten).whole);
  EXPECT_EQ(wide_detail::power_of_ten_by_method(10000).whole, 33219);  // floor(10000 * log2(10))
  EXPECT_EQ(wide_detail::power_of_ten_by_method(-10000).whole, -33220);
  EXPECT_EQ(lay_out_number_text({false, 99999999999999999u, 0}).view(), " 99999999999999999 ");
  EXPECT_EQ(lay_out_number_text({true, 1, 998}).view(), "-1E+998 ");
  EXPECT_EQ(lay_out_number_text({false, 1234567890123456u, 5}).view(), " 1.234567890123456E+020 ");
}

}  // namespace
}  // namespace tornevix
