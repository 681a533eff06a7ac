// Print-outs of the modern layout made from the published ones (fixtures/modern/published/), each
// case with figures of its own, so that no two rows of a table are alike and a row read back with
// another's values shows: every six-digit fraction of a case (its gram atoms and the amounts of
// its products) is changed by the case's number, digit for digit, so the layout stays as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace tornevix::testing {

inline constexpr const char* published_knsb = "02 KNSB.txt";
inline constexpr const char* published_starter = "20 PBAN APCP - Starter.txt";
inline constexpr const char* published_silroc = "31 Silicone AN-APCP - SILROC.txt";

inline std::string published_bytes(std::string_view name) {
  std::ifstream in(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "published" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The published case `bytes` as case number `k` of a test (any k gives a case of the same layout).
inline std::string varied_case(std::string_view bytes, unsigned k) {
  std::string varied(bytes);
  unsigned long step = 104729UL * (k + 1);
  for (std::size_t at = varied.find(','); at != std::string::npos; at = varied.find(',', at + 1)) {
    std::size_t end = at + 1;
    while (end < varied.size() && is_digit(varied[end])) ++end;
    if (end - at - 1 != 6) continue;
    unsigned long fraction = std::stoul(varied.substr(at + 1, 6));
    fraction = (fraction + step) % 1000000UL;
    step = step * 31 % 1000003UL;
    for (std::size_t d = 6; d > 0; --d, fraction /= 10) varied[at + d] = static_cast<char>('0' + fraction % 10);
  }
  return varied;
}

// `cases` cases of the published print-out `name`, numbered from `first`.
inline std::string varied_cases(std::string_view name, unsigned first, unsigned cases) {
  const std::string published = published_bytes(name);
  std::string bytes;
  for (unsigned k = first; k < first + cases; ++k) bytes += varied_case(published, k);
  return bytes;
}

}  // namespace tornevix::testing
