/*
 * Keeps the store's count in step with the kept texts by their lengths alone; no text is held
 * here. A length is recorded only after its new room was taken, so a failure leaves both the store
 * and the old length as they were. The release then gives back exactly what the recorded lengths
 * hold.
 */
#include "classic/text_store_keeper.hpp"

#include <utility>

namespace tornevix {

std::optional<read_failure> text_store_keeper::replaced(failure_place where, std::size_t& kept,
                                                        std::size_t bytes) {
  if (const auto full = replace_text(store_, kept, bytes)) return failure_at(*full, where);
  kept = bytes;
  return std::nullopt;
}

std::optional<read_failure> text_store_keeper::continue_name(failure_place where, std::size_t i,
                                                             std::size_t more) {
  const std::size_t name = names_[i];
  std::size_t taken = 0;  // the pieces made so far, given back however the joining ends
  const auto failed = [&](failure_number number) {
    give_back_room(store_, taken);
    return failure_at(number, where);
  };
  if (const auto full = take_room(store_, more)) return failed(*full);
  taken += more;
  if (const auto full = take_room(store_, 1)) return failed(*full);
  taken += 1;
  std::size_t with_blank = name;
  if (with_blank + 1 > longest_text) return failed(failure_number::text_too_long);
  // With a name of 10 bytes and 5 more, `taken` reaches 5 + 1 + 11 = 17; the joined 16 come on top
  // while the old 10 still count.
  if (const auto full = take_room(store_, with_blank + 1)) return failed(*full);
  with_blank += 1;
  taken += with_blank;
  if (with_blank + more > longest_text) return failed(failure_number::text_too_long);
  if (const auto full = take_room(store_, with_blank + more)) return failed(*full);
  give_back_room(store_, name);  // the old name, replaced by the joined one
  give_back_room(store_, taken);
  names_[i] = with_blank + more;
  return std::nullopt;
}

// Each length is zeroed as its room goes back, so the destructor's call after an earlier one
// subtracts nothing twice.
void text_store_keeper::release() noexcept {
  give_back_room(store_, line_);
  line_ = 0;
  for (std::size_t& bytes : lines_) give_back_room(store_, std::exchange(bytes, 0));
  for (std::size_t& bytes : names_) give_back_room(store_, std::exchange(bytes, 0));
}

}  // namespace tornevix
