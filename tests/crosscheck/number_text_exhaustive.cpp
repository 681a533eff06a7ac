// The number text of single-precision values through the tool's own wide type against the same
// steps computed with the x87's 80-bit long double, and every text decoded back.
//
//   number_text_exhaustive --sample   2^24 values spread over all finite ones, and the binade ends
//   number_text_exhaustive --all      every finite single, 2^32 - 2^24 values
//
// Where the power of ten comes from the exact table (k in 0..18) both ways must give the same
// text. Where it is computed, its last bits depend on how 2^(f/2) is formed, so the two may
// differ only when the scaled value v lies within a few units of its last place of halfway
// between two whole numbers; those are counted, everything else is a failure. Every text must
// decode back to the value written (zero of either sign to +0), and put_number_text, which lays
// the text out where it goes, must give the same text with a point or a comma. Exit status 0 when
// all agree.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "numbers/decimal_mark.hpp"
#include "numbers/decoding.hpp"
#include "numbers/number_text_layout.hpp"
#include "numbers/wide_number_text.hpp"
#include "parallel_blocks.hpp"
#include "x87_number_text.hpp"

namespace {

using namespace tornevix;

// How close to halfway, in units of the last place of v, a difference may be when the power of
// ten is computed: both powers are within about two units of 10^k, which moves v by as much.
constexpr long double near_half_units = 8;
constexpr std::size_t mismatches_shown = 12;

struct check_counts {
  std::uint64_t checked = 0;
  std::uint64_t exact_power = 0;  // scaled by a table power (or whole, or zero)
  std::uint64_t computed_power = 0;
  std::uint64_t near_half = 0;  // computed power and v within near_half_units of x.5
  std::uint64_t near_half_differences = 0;
  std::uint64_t seventeen_digits = 0;  // the rounding of v reached 10^16
  std::uint64_t text_mismatches = 0;
  std::uint64_t round_trip_failures = 0;
  long double widest_difference_units = 0;
  std::vector<std::string> first_mismatches;

  void add(const check_counts& other) {
    checked += other.checked;
    exact_power += other.exact_power;
    computed_power += other.computed_power;
    near_half += other.near_half;
    near_half_differences += other.near_half_differences;
    seventeen_digits += other.seventeen_digits;
    text_mismatches += other.text_mismatches;
    round_trip_failures += other.round_trip_failures;
    widest_difference_units = std::max(widest_difference_units, other.widest_difference_units);
    for (const std::string& m : other.first_mismatches)
      if (first_mismatches.size() < mismatches_shown) first_mismatches.push_back(m);
  }
};

// Distance of v from the nearest x.5, in units of the last place of v's 64-bit significand.
long double units_from_half(long double v) {
  const long double distance = fabsl(v - floorl(v) - 0.5L);
  return distance / ldexpl(1.0L, ilogbl(v) - 63);
}

void note_mismatch(check_counts& counts, std::uint32_t bits, const char* what, std::string_view ours,
                   std::string_view other) {
  if (counts.first_mismatches.size() >= mismatches_shown) return;
  char line[200];
  std::snprintf(line, sizeof line, "%08x %s: tool '%.*s', other '%.*s'", bits, what,
                static_cast<int>(ours.size()), ours.data(), static_cast<int>(other.size()), other.data());
  counts.first_mismatches.push_back(line);
}

void check_value(std::uint32_t bits, check_counts& counts) {
  const float x = std::bit_cast<float>(bits);
  if ((bits & 0x7f800000u) == 0x7f800000u) return;  // infinity and NaN have no text
  ++counts.checked;

  const x87::number_text_steps steps = x87::number_text_steps_of(x);
  const number_text_chars other = lay_out_number_text(steps.digits);
  if (steps.digits.digits >= 10000000000000000u) ++counts.seventeen_digits;
  const bool near_half = steps.computed_power && units_from_half(steps.v) <= near_half_units;
  ++(steps.computed_power ? counts.computed_power : counts.exact_power);
  if (near_half) ++counts.near_half;

  const checked_number_text checked = number_text_checked(x);
  if (checked.overflow) {
    ++counts.text_mismatches;
    note_mismatch(counts, bits, "has no number text", "infinity or NaN", other.view());
    return;
  }
  const number_text_chars ours = checked.text;
  if (ours.view() != other.view()) {
    if (near_half) {
      ++counts.near_half_differences;
      counts.widest_difference_units = std::max(counts.widest_difference_units, units_from_half(steps.v));
    } else {
      ++counts.text_mismatches;
      note_mismatch(counts, bits, "texts differ", ours.view(), other.view());
    }
  }

  // The text laid out where it goes, as the classic run's rows are written, with either mark.
  for (const decimal_mark mark : {decimal_mark::point, decimal_mark::comma}) {
    char put[number_text_room];
    const std::string_view laid_out(put, put_number_text(put, x, mark));
    std::string with_mark(ours.view());
    use_decimal_mark(with_mark, 0, mark);
    if (laid_out != with_mark) {
      ++counts.text_mismatches;
      note_mismatch(counts, bits, "laid out in place differs", laid_out, with_mark);
    }
  }

  const std::uint32_t expected = x == 0 ? 0u : bits;
  const decoded_number back = decode_number_checked(ours.view());
  if (back.overflow) {
    ++counts.round_trip_failures;
    note_mismatch(counts, bits, "decodes beyond single precision", ours.view(), "overflow");
    return;
  }
  const std::uint32_t decoded = std::bit_cast<std::uint32_t>(back.value);
  if (decoded != expected) {
    ++counts.round_trip_failures;
    char got[16];
    std::snprintf(got, sizeof got, "%08x", decoded);
    note_mismatch(counts, bits, "decodes to another value", ours.view(), got);
  }
}

// The sample: 2^24 finite patterns at a step of 255 over the finite ones (2 * 255 * 2^23 of them),
// each moved by a fixed scramble within its step so that every significand bit takes both
// values, plus the patterns next to every power of two (both ends of every binade, both signs).
constexpr std::uint64_t spread_count = std::uint64_t{1} << 24;
constexpr std::uint64_t finite_per_sign = std::uint64_t{255} << 23;

std::uint32_t spread_pattern(std::uint64_t i) {
  const std::uint64_t within_step = ((i * 0x9e3779b97f4a7c15u) >> 32) % 255;
  const std::uint64_t finite_index = i * 255 + within_step;
  const std::uint64_t sign = finite_index / finite_per_sign;
  return static_cast<std::uint32_t>((sign << 31) | (finite_index % finite_per_sign));
}

std::vector<std::uint32_t> edge_patterns() {
  std::vector<std::uint32_t> edges;
  for (std::uint32_t sign = 0; sign < 2; ++sign)
    for (std::uint32_t biased = 0; biased < 255; ++biased)
      for (std::uint32_t low = 0; low < 64; ++low) {
        const std::uint32_t head = (sign << 31) | (biased << 23);
        edges.push_back(head | low);
        edges.push_back(head | (0x7fffffu - low));
      }
  return edges;
}

}  // namespace

int main(int argc, char** argv) {
  const bool all = argc == 2 && std::strcmp(argv[1], "--all") == 0;
  const bool sample = argc == 2 && std::strcmp(argv[1], "--sample") == 0;
  if (!all && !sample) {
    std::fprintf(stderr, "usage: %s --sample | --all\n", argv[0]);
    return 2;
  }

  const std::vector<std::uint32_t> edges = sample ? edge_patterns() : std::vector<std::uint32_t>{};
  const std::uint64_t total = all ? (std::uint64_t{1} << 32) : spread_count + edges.size();
  auto pattern_at = [&](std::uint64_t i) -> std::uint32_t {
    if (all) return static_cast<std::uint32_t>(i);
    return i < spread_count ? spread_pattern(i) : edges[i - spread_count];
  };

  const unsigned thread_count = std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  const check_counts totals = tornevix::exhaustive::check_in_blocks<check_counts>(
      total, thread_count, [&](std::uint64_t i, check_counts& counts) { check_value(pattern_at(i), counts); });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("number text %s: %llu finite values on %u threads in %.1f s\n", all ? "all" : "sample",
              static_cast<unsigned long long>(totals.checked), thread_count, seconds);
  std::printf("  table power of ten (or whole, or zero): %llu\n",
              static_cast<unsigned long long>(totals.exact_power));
  std::printf("  computed power of ten:                  %llu\n",
              static_cast<unsigned long long>(totals.computed_power));
  std::printf("    within %.0Lf units of halfway:         %llu\n", near_half_units,
              static_cast<unsigned long long>(totals.near_half));
  std::printf("    of those, texts that differ:          %llu (widest %.2Lf units from halfway)\n",
              static_cast<unsigned long long>(totals.near_half_differences), totals.widest_difference_units);
  std::printf("  digit strings rounded up to 10^16:      %llu\n",
              static_cast<unsigned long long>(totals.seventeen_digits));
  std::printf("  other text differences:                 %llu\n",
              static_cast<unsigned long long>(totals.text_mismatches));
  std::printf("  texts not decoding back:                %llu\n",
              static_cast<unsigned long long>(totals.round_trip_failures));
  for (const std::string& m : totals.first_mismatches) std::printf("  %s\n", m.c_str());

  const bool passed = totals.text_mismatches == 0 && totals.round_trip_failures == 0;
  std::printf("%s\n", passed ? "PASSED" : "FAILED");
  return passed ? 0 : 1;
}
