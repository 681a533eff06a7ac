// Text operations the tool's readers do without (they compare and cut the bytes in place), kept
// as the plain forms the tests hold the in-place ones to.
#pragma once

#include <cstdint>
#include <string_view>

#include "classic/failure_report.hpp"
#include "classic/texts.hpp"

namespace tornevix {

// The first min(n, length) characters of s, a new text in s's store; n < 0 stops the run with
// failure 5.
inline text left_part(const text& s, std::int16_t n, failure_place where) {
  const std::string_view part = left_part_view(s.view(), n, where);
  if (s.store() == nullptr) return text{};  // an empty text needs no store
  return text(*s.store(), part, where);
}

inline bool texts_equal(const text& s, std::string_view t) { return s.view() == t; }
inline bool texts_equal(const text& s, const text& t) { return s.view() == t.view(); }

}  // namespace tornevix
