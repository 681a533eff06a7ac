/*
 * Finds the known name that a mistyped word most likely stands for. Edit distance is tried against
 * the whole list first; the word is taken as the start of a name only when no name is close
 * enough. Both comparisons fold A-Z to a-z and take other bytes as they are. The result views the
 * characters of the known names, so it lasts only as long as they do.
 */
#include "cli/suggestion.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tornevix {

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t edits_allowed(std::size_t letters) {
  if (letters <= 4) return 1;
  return letters <= 8 ? 2 : 3;
}

bool begins(std::string_view name, std::string_view start) {
  if (start.size() > name.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (folded(name[i]) != folded(start[i])) return false;
  return true;
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the table of distances between the starts of a and b: the one before the
  // previous is what a swap of two neighbours looks back to.
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> before(width), previous(width), current(width);
  // From an empty start of a, the first j letters of b take j additions.
  for (std::size_t j = 0; j < width; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j < width; ++j) {
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // "ab" to "ba": before[0] + 1 gives 1, where two changes would cost 2.
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // After both swaps previous holds the row just filled, which is why the result is read from
    // it.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::optional<std::string_view> closest_name(std::string_view given, std::span<const std::string_view> known) {
  if (given.empty()) return std::nullopt;
  std::optional<std::string_view> best;
  std::size_t best_distance = 0;
  for (const std::string_view name : known) {
    const std::size_t distance = edit_distance(given, name);
    // The known name's length sets the limit: for "json", "josn" passes with one swap, "jn" fails
    // with two additions.
    if (distance > edits_allowed(name.size())) continue;
    if (!best || distance < best_distance) {
      best = name;
      best_distance = distance;
    }
  }
  if (best) return best;
  if (given.size() < 3) return std::nullopt;
  std::optional<std::string_view> begun;
  for (const std::string_view name : known) {
    if (!begins(name, given)) continue;
    if (begun) return std::nullopt;  // the start of several names
    begun = name;
  }
  return begun;
}

}  // namespace tornevix
