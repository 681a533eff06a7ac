// Texts and the six text operations the tool takes lines apart and builds its heading row with.
//
// A text is 0 to 32767 bytes, compared and copied byte for byte, positions counting from 1. Texts
// are values: every copy is a text of its own. All live texts of a run share one text store of
// 65,536 bytes (with the tool's fixed texts and the open file records); a new text that finds no
// room there stops the run with failure 14. The empty text takes no room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "classic/failure_report.hpp"

namespace tornevix {

inline constexpr std::size_t longest_text = 32767;
inline constexpr std::size_t text_store_capacity = 65536;

struct text_store {
  std::size_t capacity = text_store_capacity;
  std::size_t used = 0;
};

// Takes `bytes` of room in the store, or stops the run with failure 14 at `where`.
void take_room(text_store& store, std::size_t bytes, failure_place where);
// Gives back room taken earlier.
void give_back_room(text_store& store, std::size_t bytes);

// A text bound to the store it takes its room in. The default text is empty and bound to none.
struct text {
  text() = default;
  // A new text of `bytes` in `store` (failure 14 at `where` without room); at most 32767 bytes.
  text(text_store& store, std::string_view bytes, failure_place where);
  text(const text& other);  // a copy takes room of its own (failure 14 at copy_text)
  text(text&& other) noexcept;
  text& operator=(const text& other);
  text& operator=(text&& other) noexcept;
  ~text();
  // Makes this text `bytes`, bound to `store`, reusing its own memory. Room for the new bytes is
  // taken before the old bytes give theirs back, as for any assignment (failure 14 at `where`).
  // At most 32767 bytes.
  void assign(text_store& store, std::string_view bytes, failure_place where);

  std::string_view view() const { return bytes_; }
  std::size_t length() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  text_store* store() const { return store_; }

 private:
  void release() noexcept;
  text_store* store_ = nullptr;
  std::string bytes_;
};

// The characters of s from position p to its end (empty when p > length); p < 1: failure 5.
text tail_from(const text& s, std::int16_t p, failure_place where);
// Position of the first occurrence of t in s, or 0; s empty gives 0, t empty (s not) gives 1.
// The forms with a string_view take one of the tool's fixed texts (markers, headings).
std::int16_t position_of(const text& s, const text& t);
std::int16_t position_of(const text& s, std::string_view t);
// s followed by t; a result longer than 32767 characters stops the run with failure 15. The new
// text takes its room in s's store (t's when s is bound to none); the fixed-text form needs s bound.
text join_texts(const text& s, const text& t, failure_place where);
text join_texts(const text& s, std::string_view t, failure_place where);
// The same operations on bytes the caller holds, for taking a line apart without new texts: the
// same results and the same failures, but nothing takes room in the store.
// The first min(n, length) characters of s; n < 0 stops the run with failure 5.
std::string_view left_part_view(std::string_view s, std::int16_t n, failure_place where);
std::string_view tail_from_view(std::string_view s, std::int16_t p, failure_place where);
std::int16_t position_of(std::string_view s, std::string_view t);
// Whether s begins with t: whether the first (length of t) characters of s are t.
bool begins_with(std::string_view s, std::string_view t);

// `bytes` as one field of a tab-separated row: a tab, CR or LF inside it (the line rules can leave
// them in an ingredient name) becomes a blank, so that the fields after it keep their columns.
std::string as_one_field(std::string_view bytes);

// The one-character text of code n, 0 to 255; any other n: failure 5.
text char_text(text_store& store, std::int16_t n, failure_place where);

}  // namespace tornevix
