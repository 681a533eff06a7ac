// What a reader of the modern layout tells about the texts it keeps (the current line, each
// ingredient line and name), for a run that holds them to a limit. The classic run keeps every
// text in a store of fixed size and stops when it is full (classic/text_store_keeper.hpp); the
// file mode holds them to nothing, through the keeper below, which the compiler takes away.
//
// A keeper has these calls, each made before the text changes, and each giving the failure that
// stops the reading at `where`, or none:
//   keep_line(where, bytes)           the current line becomes a text of `bytes` bytes
//   keep_ingredient_line(where, i, bytes)
//   keep_name(where, i, bytes)        ingredient i's line or name becomes a text of `bytes` bytes
//   continue_name(where, i, added)    ingredient i's name goes on: a blank and `added` bytes
// and it says how a field of 19 digits or more is read (`long_fields`): the classic run reads it as
// 0, as it always has; the file mode as the number it is.
#pragma once

#include <cstddef>
#include <optional>

#include "numbers/decoding.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

struct unlimited_texts {
  static constexpr long_mantissas long_fields = long_mantissas::read_as_their_value;
  static constexpr std::optional<read_failure> keep_line(failure_place, std::size_t) { return std::nullopt; }
  static constexpr std::optional<read_failure> keep_ingredient_line(failure_place, std::size_t, std::size_t) {
    return std::nullopt;
  }
  static constexpr std::optional<read_failure> keep_name(failure_place, std::size_t, std::size_t) {
    return std::nullopt;
  }
  static constexpr std::optional<read_failure> continue_name(failure_place, std::size_t, std::size_t) {
    return std::nullopt;
  }
};

}  // namespace tornevix
