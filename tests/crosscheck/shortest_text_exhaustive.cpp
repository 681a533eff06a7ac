// The file mode's shortest number text of every finite single (2^32 - 2^24 values): each must
// read back to the same single, be a plain decimal exactly from 1e-5 up to, not including, 1e15,
// and have no digit to spare (support/shortest_text_checks.hpp). The unit tests check a sample.
//
//   shortest_text_exhaustive [--threads=N]   N threads (default: every core)
//
// Exit status 0 when every text holds.
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "parallel_blocks.hpp"
#include "support/shortest_text_checks.hpp"

namespace {

constexpr std::size_t faults_shown = 12;

struct check_counts {
  std::uint64_t checked = 0;
  std::uint64_t plain = 0;
  std::uint64_t faults = 0;
  std::vector<std::string> first_faults;

  void add(const check_counts& other) {
    checked += other.checked;
    plain += other.plain;
    faults += other.faults;
    for (const std::string& fault : other.first_faults)
      if (first_faults.size() < faults_shown) first_faults.push_back(fault);
  }
};

void check_pattern(std::uint32_t bits, check_counts& counts) {
  if ((bits & 0x7f800000u) == 0x7f800000u) return;  // infinity and NaN have no text
  const float value = std::bit_cast<float>(bits);
  ++counts.checked;
  const tornevix::shortest_number_chars text = tornevix::shortest_number_text(value);
  if (text.view().find('e') == std::string_view::npos) ++counts.plain;
  const std::optional<std::string> fault = tornevix::shortest_text_checks::shortest_text_fault(value);
  if (!fault.has_value()) return;
  ++counts.faults;
  if (counts.first_faults.size() < faults_shown) {
    char pattern[16];
    (void)std::snprintf(pattern, sizeof pattern, "%08x", bits);
    counts.first_faults.push_back(std::string(pattern) + ": " + *fault);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned thread_count = tornevix::exhaustive::thread_count_of(argc, argv);
  if (thread_count == 0) {
    (void)std::fprintf(stderr, "usage: %s [--threads=N]\n", argv[0]);
    return 2;
  }
  constexpr std::uint64_t total = std::uint64_t{1} << 32;
  const auto start = std::chrono::steady_clock::now();
  const check_counts totals = tornevix::exhaustive::check_in_blocks<check_counts>(
      total, thread_count,
      [](std::uint64_t item, check_counts& counts) { check_pattern(static_cast<std::uint32_t>(item), counts); });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("shortest number text: %llu finite values on %u threads in %.1f s\n",
              static_cast<unsigned long long>(totals.checked), thread_count, seconds);
  std::printf("  plain decimals:  %llu\n", static_cast<unsigned long long>(totals.plain));
  std::printf("  faulty texts:    %llu\n", static_cast<unsigned long long>(totals.faults));
  for (const std::string& fault : totals.first_faults) std::printf("  %s\n", fault.c_str());
  const bool passed = totals.faults == 0 && totals.checked == total - (std::uint64_t{1} << 24);
  std::printf("%s\n", passed ? "PASSED" : "FAILED");
  return passed ? 0 : 1;
}
