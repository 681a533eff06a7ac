// The keeper of the texts a classic run keeps (reading/layouts/text_limits.hpp says what a keeper
// is): the limits it holds its reading to. The texts it keeps while it reads a print-out of
// the modern layout (--layout=modern) are held to its text store: the current line, and each ingredient line and
// name of its one case record, which keep their room from case to case until they are replaced. An ingredient
// name continued over many lines grows without a bound but the store's: this is where failures 14 and 15 can be
// met. (By the classic rules every kept text is at most 255 bytes and a case holds at most 10 ingredients, so the
// store can never fill: those readings need no keeper.)
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "classic/text_store.hpp"
#include "numbers/decoding.hpp"
#include "reading/record/case_record.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

class text_store_keeper {
 public:
  // A field of 19 digits or more is read as 0, by both layouts, as the run has always read it.
  static constexpr long_mantissas long_fields = long_mantissas::read_as_zero;

  explicit text_store_keeper(text_store& store) : store_(store) {}
  text_store_keeper(const text_store_keeper&) = delete;
  text_store_keeper& operator=(const text_store_keeper&) = delete;
  ~text_store_keeper() { release(); }

  std::optional<read_failure> keep_line(failure_place where, std::size_t bytes) {
    return replaced(where, line_, bytes);
  }
  std::optional<read_failure> keep_ingredient_line(failure_place where, std::size_t i, std::size_t bytes) {
    return replaced(where, lines_[i], bytes);
  }
  std::optional<read_failure> keep_name(failure_place where, std::size_t i, std::size_t bytes) {
    return replaced(where, names_[i], bytes);
  }
  // name := name + " " + more, made as the run has always made it: the text of `more` first, then
  // the blank's, then the name with the blank, then that with `more`; the old name and the pieces
  // then give their room back.
  std::optional<read_failure> continue_name(failure_place where, std::size_t i, std::size_t more);

  // Every kept text gives its room back.
  void release() noexcept;

 private:
  std::optional<read_failure> replaced(failure_place where, std::size_t& kept, std::size_t bytes);

  text_store& store_;
  std::size_t line_ = 0;
  std::array<std::size_t, highest_ingredient_index + 1> lines_{};
  std::array<std::size_t, highest_ingredient_index + 1> names_{};
};

}  // namespace tornevix
