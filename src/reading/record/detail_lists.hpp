// The lists a case of the modern layout states beyond its 41 values, as plain records: the gram
// atoms of each element and the products of a chamber or an exhaust, with how the reading of
// their lines stands (reading/blocks/ reads them line by line; table/ makes columns of them).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tornevix {

// Why a line was not read. `other_line` tells the caller that the line is not of the kind asked
// for (its leading words differ), so that it may try the line as something else; `malformed` and
// `out_of_range` that it is of that kind, but not as the layout writes it.
enum class line_failure : std::uint8_t {
  none,
  other_line,    // the line's leading words are not those of this kind of line
  malformed,     // a field is missing, one too many, or not in the layout's form
  out_of_range,  // a number lies beyond the single-precision range
};

// How a list of lines stands after one more line was given to it: it wants the next line, it
// ended at a blank line, or it failed (the list's reader says why).
enum class list_feed : std::uint8_t { more, ended, failed };

// One element's line of the gram atoms block: its gram atoms and its symbol (one or two letters,
// as written).
struct element_gram_atoms {
  float gram_atoms = 0.0f;
  std::array<char, 2> symbol_letters{};
  std::uint8_t symbol_length = 0;
  std::string_view symbol() const { return {symbol_letters.data(), symbol_length}; }
};

// The gram atoms block's element lines. The caller keeps it for case after case: starting it
// again keeps the room it has taken.
struct gram_atoms_list {
  std::vector<element_gram_atoms> elements;
  list_feed state = list_feed::more;
  line_failure failure = line_failure::none;  // why it failed (a line neither blank nor an element's)
};

inline constexpr std::size_t product_name_width = 8;
inline constexpr std::size_t products_per_line = 4;

// One product of a list: its mole number and its name as written (a formula in its own letter
// case; a name ending in '*' or '&' is a condensed product). The name field holds 8 characters,
// so a longer name is cut: a name of 8 characters may be a cut one.
struct product_entry {
  float moles = 0.0f;
  std::array<char, product_name_width> name_chars{};
  std::uint8_t name_length = 0;

  // The name as written, with its condensed mark.
  std::string_view name() const { return {name_chars.data(), name_length}; }
  bool condensed() const {
    return name_length > 0 && (name_chars[name_length - 1] == '*' || name_chars[name_length - 1] == '&');
  }
  // Whether the name fills its field, so that the print-out may have cut it.
  bool may_be_cut() const { return name_length == product_name_width; }
};

// A chamber's or an exhaust's product list. The caller keeps it for case after case: starting it
// again keeps the room it has taken.
struct product_list {
  std::vector<product_entry> products;
  std::size_t last_line_start = 0;  // where the latest line's entries begin in `products`
  list_feed state = list_feed::more;
  line_failure failure = line_failure::none;  // why it failed (a line neither blank nor products)
};

}  // namespace tornevix
