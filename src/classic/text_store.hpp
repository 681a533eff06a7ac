// The classic run's text store: every text the run keeps alive (its current line, the ingredient
// lines and names of its one case record, the heading row being built, the fixed texts, the
// records of its open files) takes its room in one store of 65,536 bytes, and a text that finds no
// room stops the run with failure 14; a text longer than 32767 bytes is failure 15. The store
// counts the room; the texts themselves are the reading's and the writer's own.
//
// What a new text costs and when its room is taken follows how the old runtime made texts: a text
// is made whole in one step (its room taken before it is filled), an assignment takes the new
// text's room before the old text gives its back, and the empty text takes no room.
#pragma once

#include <cstddef>
#include <optional>

#include "reading/record/failure.hpp"

namespace tornevix {

inline constexpr std::size_t longest_text = 32767;
inline constexpr std::size_t text_store_capacity = 65536;

struct text_store {
  std::size_t capacity = text_store_capacity;
  std::size_t used = 0;
};

// Takes room for `bytes`; failure 14 when the store has too little left.
inline std::optional<failure_number> take_room(text_store& store, std::size_t bytes) {
  if (bytes > store.capacity - store.used) return failure_number::text_store_full;
  store.used += bytes;
  return std::nullopt;
}

inline void give_back_room(text_store& store, std::size_t bytes) { store.used -= bytes; }

// A text of `old_bytes` becomes one of `bytes` (an assignment): the new room first.
inline std::optional<failure_number> replace_text(text_store& store, std::size_t old_bytes, std::size_t bytes) {
  if (auto full = take_room(store, bytes)) return full;
  give_back_room(store, old_bytes);
  return std::nullopt;
}

// A text of `bytes` becomes itself joined with `added` bytes, as `s := s + t` does: the joined
// text is made (15 when it would be too long), then s's old room is given back. The text t is the
// caller's (its room taken and given back by the caller).
inline std::optional<failure_number> join_onto(text_store& store, std::size_t& bytes, std::size_t added) {
  if (bytes + added > longest_text) return failure_number::text_too_long;
  if (auto full = take_room(store, bytes + added)) return full;
  give_back_room(store, bytes);
  bytes += added;
  return std::nullopt;
}

}  // namespace tornevix
