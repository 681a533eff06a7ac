// The decoding's fast way (one IEEE double operation and one rounding to single,
// numbers/table_power_scaling.hpp) against its exact way (through the wide intermediate) over
// everything the fast way takes, and the decoding of field texts against the exact way:
//
//   1. every mantissa M from 1 to 10^9 - 1 with every n from -12 to 9: the two ways give the same
//      single (22 * (10^9 - 1) pairs, each with one sign, the signs alternating);
//   2. every digit string of 1 to 7 digits (leading zeros too), with the point before any of its
//      digits, after the last or none, and with no exponent part or one that makes n every value
//      from -14 to 11, as the print-outs write them (E-05, e3, D+02, d-7) and with a sign or none,
//      a point or a comma: decode_number_checked and decode_field give the exact way's single for
//      M * 10^n, and decode_field the digits as written where there is no exponent part
//      (the zero of the text's sign for M = 0). That is about 2.7 * 10^9 texts.
//
//   decoding_fast_path_exhaustive [--threads=N]   N threads (default: every core)
//
// Exit status 0 when all agree.
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decoding.hpp"
#include "numbers/table_power_scaling.hpp"
#include "parallel_blocks.hpp"

namespace {

using namespace tornevix;

constexpr std::size_t mismatches_shown = 12;

struct check_counts {
  std::uint64_t checked = 0;
  std::uint64_t mismatches = 0;
  std::vector<std::string> first_mismatches;

  void add(const check_counts& other) {
    checked += other.checked;
    mismatches += other.mismatches;
    for (const std::string& m : other.first_mismatches)
      if (first_mismatches.size() < mismatches_shown) first_mismatches.push_back(m);
  }

  void expect_same(std::uint32_t got, std::uint32_t expected, std::string_view what) {
    ++checked;
    if (got == expected) return;
    ++mismatches;
    if (first_mismatches.size() >= mismatches_shown) return;
    char line[160];
    (void)std::snprintf(line, sizeof line, "%.*s: %08x, the exact way %08x", static_cast<int>(what.size()),
                        what.data(), static_cast<unsigned>(got), static_cast<unsigned>(expected));
    first_mismatches.emplace_back(line);
  }
};

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// --- 1. the scaling over its whole domain -------------------------------------------------------

constexpr int exponent_count = double_scaling_highest_n - double_scaling_lowest_n + 1;
constexpr std::uint64_t scaling_items = (double_scaling_digits_limit - 1) * exponent_count;

void check_scaling(std::uint64_t item, check_counts& counts) {
  const std::uint64_t digits = 1 + item / exponent_count;
  const int n = double_scaling_lowest_n + static_cast<int>(item % exponent_count);
  const bool negative = (item & 1u) != 0;
  const std::uint32_t fast = bits_of(scale_through_double(negative, digits, n));
  const std::uint32_t exact = bits_of(scale_through_wide(negative, digits, n));
  if (fast == exact) {
    ++counts.checked;
    return;
  }
  std::string what = negative ? "-" : "";
  what += std::to_string(digits);
  what += 'E';
  what += std::to_string(n);
  counts.expect_same(fast, exact, what);
}

// --- 2. field texts -----------------------------------------------------------------------------

constexpr int longest_digits = 7;
constexpr int lowest_text_n = -14;
constexpr int highest_text_n = 11;
constexpr int exponent_choices = 1 + (highest_text_n - lowest_text_n + 1);  // none, or one per n

// Texts of each digit count L: 10^L digit strings, L + 2 point places (none, before digit 0..L-1,
// after the last), exponent_choices exponent parts.
constexpr std::uint64_t texts_of_length(int length) {
  std::uint64_t strings = 1;
  for (int i = 0; i < length; ++i) strings *= 10;
  return strings * static_cast<std::uint64_t>(length + 2) * exponent_choices;
}

constexpr std::uint64_t text_items = [] {
  std::uint64_t total = 0;
  for (int length = 1; length <= longest_digits; ++length) total += texts_of_length(length);
  return total;
}();

void check_text(std::uint64_t item, check_counts& counts) {
  int length = 1;
  while (item >= texts_of_length(length)) item -= texts_of_length(length++);
  const std::uint64_t variant = item;  // decides the sign, the mark and the exponent's spelling
  const int exponent_choice = static_cast<int>(item % exponent_choices);
  item /= exponent_choices;
  const int point = static_cast<int>(item % static_cast<std::uint64_t>(length + 2)) - 1;  // -1: none
  const std::uint64_t digits = item / static_cast<std::uint64_t>(length + 2);

  char text[40];
  std::size_t at = 0;
  const int sign_choice = static_cast<int>(variant % 3);
  if (sign_choice == 1) text[at++] = '-';
  if (sign_choice == 2) text[at++] = '+';
  const bool comma = (variant / 3) % 2 != 0;
  char digit_text[longest_digits];
  std::uint64_t rest = digits;
  for (int i = length - 1; i >= 0; --i, rest /= 10) digit_text[i] = static_cast<char>('0' + rest % 10);
  for (int i = 0; i < length; ++i) {
    if (i == point) text[at++] = comma ? ',' : '.';
    text[at++] = digit_text[i];
  }
  if (point == length) text[at++] = comma ? ',' : '.';
  const int fraction_digits = point < 0 ? 0 : length - point;
  int n = -fraction_digits;
  if (exponent_choice > 0) {
    n = lowest_text_n + exponent_choice - 1;
    const int exponent = n + fraction_digits;
    static constexpr const char* spellings[] = {"E%+03d", "e%d", "D%+d", "d%d"};
    at += static_cast<std::size_t>(
        std::snprintf(text + at, sizeof text - at, spellings[(variant / 6) % 4], exponent));
  }
  const std::string_view field(text, at);

  const bool negative = sign_choice == 1;
  const decoded_number decoded = decode_number_checked(
      field, comma ? accepted_decimal_marks::point_or_comma : accepted_decimal_marks::point);
  const std::uint32_t expected =
      digits == 0 ? (negative ? 0x80000000u : 0u) : bits_of(scale_through_wide(negative, digits, n));
  // decode_field, eight characters at a time where it can, gives the same single, and the digits
  // as written where the text has no exponent part.
  const decoded_field read =
      decode_field(field, comma ? accepted_decimal_marks::point_or_comma : accepted_decimal_marks::point);
  const bool digits_as_written = exponent_choice > 0
                                     ? !read.has_digits
                                     : read.has_digits && read.digits.mantissa == digits &&
                                           read.digits.power == -fraction_digits &&
                                           read.digits.negative == negative && read.end == field.size();
  if (!decoded.overflow && bits_of(decoded.value) == expected && !read.number.overflow &&
      bits_of(read.number.value) == expected && digits_as_written) {
    ++counts.checked;
    return;
  }
  if (!digits_as_written) {
    counts.expect_same(0, 1, std::string(field) + " (decode_field's digits)");
    return;
  }
  if (bits_of(read.number.value) != expected) {
    counts.expect_same(bits_of(read.number.value), expected, std::string(field) + " (decode_field)");
    return;
  }
  counts.expect_same(decoded.overflow ? 0x7f800000u : bits_of(decoded.value), expected, field);
}

check_counts report(const char* what, std::uint64_t total, unsigned threads,
                    void (*check)(std::uint64_t, check_counts&)) {
  const auto start = std::chrono::steady_clock::now();
  check_counts counts = exhaustive::check_in_blocks<check_counts>(total, threads, check);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %llu checked on %u threads in %.1f s, %llu differ\n", what,
              static_cast<unsigned long long>(counts.checked), threads, seconds,
              static_cast<unsigned long long>(counts.mismatches));
  for (const std::string& m : counts.first_mismatches) std::printf("  %s\n", m.c_str());
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = exhaustive::thread_count_of(argc, argv);
  if (threads == 0) {
    (void)std::fprintf(stderr, "usage: %s [--threads=N]\n", argv[0]);
    return 2;
  }
  const check_counts scaling =
      report("M * 10^n, M below 10^9, n from -12 to 9", scaling_items, threads, check_scaling);
  const check_counts texts = report("field texts of up to 7 digits", text_items, threads, check_text);
  const bool passed = scaling.mismatches == 0 && scaling.checked == scaling_items && texts.mismatches == 0 &&
                      texts.checked == text_items;
  std::printf("%s\n", passed ? "PASSED" : "FAILED");
  return passed ? 0 : 1;
}
