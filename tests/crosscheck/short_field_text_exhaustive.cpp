// The shortest text of a short field laid out from its digits (numbers/short_field_text.hpp)
// against the shortest number text of the single the field reads to, over every single:
//
//   For each finite single f, the one decimal of six significant digits that can read back to it
//   is f rounded to six digits, d (std::to_chars, exact): a field of six digits that reads to f
//   lies within half a step of f's neighbours of it, and the six-digit decimals lie further apart
//   than that interval is wide. So d is written as a field without an exponent part (of 18
//   mantissa digits at most, as the decoding reads its digits), in two forms (12.5 and
//   012.500), and when it reads back to f, the digits the decoding gives must lay out the text
//   shortest_number_text(f) gives, and d's six-digit neighbours must read to other singles. When it
//   reads to another single, no six-digit field reads to f, which is counted.
//
//   short_field_text_exhaustive --sample [--threads=N]   every 1021st pattern, and every single
//                                                         from 1 to 2 and from 64 to 128
//   short_field_text_exhaustive --all [--threads=N]      all 2^32 patterns
//
// Exit status 0 when all agree.
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decoding.hpp"
#include "numbers/short_field_text.hpp"
#include "numbers/shortest_number_text.hpp"
#include "parallel_blocks.hpp"

namespace {

using namespace tornevix;

constexpr std::size_t faults_shown = 12;
constexpr int most_field_digits = 18;

struct check_counts {
  std::uint64_t singles = 0;
  std::uint64_t read_back = 0;  // singles a six-digit field reads to
  std::uint64_t no_field = 0;   // singles no six-digit field reads to
  std::uint64_t too_long = 0;   // singles whose six digits need more than 18 in a field
  std::uint64_t faults = 0;
  std::vector<std::string> first_faults;

  void add(const check_counts& other) {
    singles += other.singles;
    read_back += other.read_back;
    no_field += other.no_field;
    too_long += other.too_long;
    faults += other.faults;
    for (const std::string& fault : other.first_faults)
      if (first_faults.size() < faults_shown) first_faults.push_back(fault);
  }
  void fault(std::uint32_t bits, const std::string& what) {
    ++faults;
    if (first_faults.size() >= faults_shown) return;
    char pattern[16];
    (void)std::snprintf(pattern, sizeof pattern, "%08x", bits);
    first_faults.push_back(std::string(pattern) + ": " + what);
  }
};

// |f| rounded to six significant digits: digits * 10^power, digits from 10^5 to 10^6 - 1 (0 for 0).
struct six_digits {
  std::uint32_t digits = 0;
  int power = 0;
};

six_digits rounded_to_six(float magnitude) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 5);
  // d.ddddde+XX
  six_digits six;
  const char* at = text;
  for (; at != written.ptr && *at != 'e'; ++at)
    if (*at != '.') six.digits = six.digits * 10 + static_cast<std::uint32_t>(*at - '0');
  const int exponent = std::atoi(at + 1);
  six.power = exponent - 5;
  return six;
}

// The decimal digits * 10^power as a field without an exponent part: `padded` adds a leading zero
// and a trailing zero after the point where the 18 digits allow. Empty when it needs more than 18.
std::string field_text(bool negative, std::uint32_t digits, int power, bool padded) {
  std::string number = std::to_string(digits);
  while (number.size() > 1 && number.back() == '0' && power < 0) {  // the digits of the point's side
    number.pop_back();
    ++power;
  }
  std::string whole, fraction;
  if (power >= 0) {
    whole = number + std::string(static_cast<std::size_t>(power), '0');
  } else if (static_cast<int>(number.size()) + power > 0) {
    whole = number.substr(0, number.size() - static_cast<std::size_t>(-power));
    fraction = number.substr(number.size() - static_cast<std::size_t>(-power));
  } else {
    fraction = std::string(static_cast<std::size_t>(-power) - number.size(), '0') + number;
  }
  if (padded) {
    whole = "0" + whole;
    fraction += "0";
  }
  if (whole.size() + fraction.size() > static_cast<std::size_t>(most_field_digits)) return {};
  std::string text = negative ? "-" : "";
  text += whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

void check_pattern(std::uint32_t bits, check_counts& counts) {
  if ((bits & 0x7f800000u) == 0x7f800000u) return;  // infinity and NaN
  ++counts.singles;
  const float value = std::bit_cast<float>(bits);
  const bool negative = (bits >> 31) != 0;
  const six_digits six = rounded_to_six(std::fabs(value));
  const std::string plain = field_text(negative, six.digits, six.power, false);
  if (plain.empty()) {
    ++counts.too_long;
    return;
  }
  const decoded_field read = decode_field(plain);
  if (bits_of(read.number.value) != bits) {
    ++counts.no_field;
    return;
  }
  ++counts.read_back;
  const shortest_number_chars expected = shortest_number_text(value);
  for (const bool padded : {false, true}) {
    const std::string text = padded ? field_text(negative, six.digits, six.power, true) : plain;
    if (text.empty()) continue;
    const decoded_field field = decode_field(text);
    shortest_number_chars laid_out{};
    if (bits_of(field.number.value) != bits || !field.has_digits ||
        !shortest_text_of_short_field(field.digits, laid_out) || laid_out.view() != expected.view())
      counts.fault(bits, "'" + text + "' gives '" + std::string(laid_out.view()) + "', the single's text is '" +
                             std::string(expected.view()) + "'");
  }
  // No other six-digit field reads to the same single: the neighbours read to others.
  if (six.digits == 0) return;
  for (const int step : {-1, 1}) {
    std::uint32_t digits = six.digits + static_cast<std::uint32_t>(step);
    int power = six.power;
    if (digits == 1000000u) {
      digits = 100000u;
      ++power;
    } else if (digits == 99999u) {
      digits = 999999u;
      --power;
    }
    const std::string neighbour = field_text(negative, digits, power, false);
    if (!neighbour.empty() && bits_of(decode_field(neighbour).number.value) == bits)
      counts.fault(bits, "'" + neighbour + "' reads to the same single as '" + plain + "'");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool all = argc >= 2 && std::strcmp(argv[1], "--all") == 0;
  const bool sample = argc >= 2 && std::strcmp(argv[1], "--sample") == 0;
  const unsigned thread_count = tornevix::exhaustive::thread_count_of(argc - 1, argv + 1);
  if ((!all && !sample) || thread_count == 0) {
    (void)std::fprintf(stderr, "usage: %s --sample | --all [--threads=N]\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  check_counts totals;
  if (all) {
    totals = tornevix::exhaustive::check_in_blocks<check_counts>(
        std::uint64_t{1} << 32, thread_count, [](std::uint64_t item, check_counts& counts) {
          check_pattern(static_cast<std::uint32_t>(item), counts);
        });
  } else {
    constexpr std::uint64_t step = 1021;
    totals = tornevix::exhaustive::check_in_blocks<check_counts>(
        (std::uint64_t{1} << 32) / step, thread_count, [](std::uint64_t item, check_counts& counts) {
          check_pattern(static_cast<std::uint32_t>(item * step), counts);
        });
    for (const float binade_start : {1.0f, 64.0f}) {
      const std::uint32_t first = bits_of(binade_start);
      totals.add(tornevix::exhaustive::check_in_blocks<check_counts>(
          std::uint64_t{1} << 23, thread_count, [first](std::uint64_t item, check_counts& counts) {
            check_pattern(first + static_cast<std::uint32_t>(item), counts);
          }));
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("short field texts, %s: %llu finite singles on %u threads in %.1f s\n", all ? "all" : "sample",
              static_cast<unsigned long long>(totals.singles), thread_count, seconds);
  std::printf("  read back from a field of six digits: %llu\n",
              static_cast<unsigned long long>(totals.read_back));
  std::printf("  read back from no such field:         %llu\n", static_cast<unsigned long long>(totals.no_field));
  std::printf("  six digits past 18 in a field:        %llu\n", static_cast<unsigned long long>(totals.too_long));
  std::printf("  faults:                               %llu\n", static_cast<unsigned long long>(totals.faults));
  for (const std::string& fault : totals.first_faults) std::printf("  %s\n", fault.c_str());
  const bool passed = totals.faults == 0 && totals.read_back > 0 &&
                      (!all || totals.singles == (std::uint64_t{1} << 32) - (std::uint64_t{1} << 24));
  std::printf("%s\n", passed ? "PASSED" : "FAILED");
  return passed ? 0 : 1;
}
