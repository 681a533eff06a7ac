// Taking a print-out's line apart without copying it: fields cut at columns counted from 1, blanks
// trimmed, the markers a line begins with. Only the blank (code 32) counts as a blank here; a tab
// is an ordinary character.
#pragma once

#include <cstddef>
#include <string_view>

namespace tornevix {

// A print-out's chamber section begins at a line starting "***"; a molecular weight line starts
// "THE MOL". Both layouts look for them.
inline constexpr std::string_view chamber_marker = "***";
inline constexpr std::string_view molecular_weight_marker = "THE MOL";

// Whether s begins with t: whether the first (length of t) characters of s are t.
constexpr bool begins_with(std::string_view s, std::string_view t) {
  // Most lines a search passes over differ in their first character: no comparison of the rest.
  if (t.empty()) return true;
  return !s.empty() && s[0] == t[0] && s.starts_with(t);
}

// The characters of s from column `column` (from 1) to its end; empty past the end.
constexpr std::string_view from_column(std::string_view s, std::size_t column) {
  return column - 1 >= s.size() ? std::string_view{} : s.substr(column - 1);
}

// The first `count` characters of s (all of s when it is shorter).
constexpr std::string_view left_part(std::string_view s, std::size_t count) { return s.substr(0, count); }

// s without its leading blanks (trailing blanks stay).
constexpr std::string_view trim_leading_blanks(std::string_view s) {
  std::size_t blanks = 0;
  while (blanks < s.size() && s[blanks] == ' ') ++blanks;
  return s.substr(blanks);
}

// s without the blanks at both ends.
constexpr std::string_view trim_blanks(std::string_view s) {
  s = trim_leading_blanks(s);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

constexpr bool only_blanks(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace tornevix
