// "did you mean --format?": the known name closest to a word the command line does not take (an
// option's name, a group of --columns, a value of --layout or --format), when it is close enough
// to be a slip of the fingers: letters left out, added, changed or swapped, in any letter case,
// or the start of exactly one name.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tornevix {

// The edits that turn `a` into `b` (a letter left out, added, changed, or two neighbours
// swapped), A-Z and a-z taken as the same letter.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The name of `known` that `given` most likely meant: the one fewest edits away, within 1 edit
// for a name of up to 4 letters, 2 up to 8 and 3 beyond; else the one name that `given` (of 3
// letters or more) begins. The first in `known` among equals; none for an empty word.
std::optional<std::string_view> closest_name(std::string_view given, std::span<const std::string_view> known);

}  // namespace tornevix
