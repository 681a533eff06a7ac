#include "classic/texts.hpp"

#include <utility>

#include "platform/precondition.hpp"

namespace tornevix {

void take_room(text_store& store, std::size_t bytes, failure_place where) {
  if (bytes > store.capacity - store.used) fail_run(failure_number::text_store_full, where);
  store.used += bytes;
}

void give_back_room(text_store& store, std::size_t bytes) { store.used -= bytes; }

namespace {
// The bytes of a new text, once their room is taken (the empty text takes none).
std::string_view with_room_taken(text_store& store, std::string_view bytes, failure_place where) {
  TORNEVIX_ASSERT(bytes.size() <= longest_text);
  take_room(store, bytes.size(), where);
  return bytes;
}
}  // namespace

text::text(text_store& store, std::string_view bytes, failure_place where)
    : store_(&store), bytes_(with_room_taken(store, bytes, where)) {}

text::text(const text& other) : store_(other.store_) {
  if (other.bytes_.empty()) return;
  take_room(*other.store_, other.bytes_.size(), failure_place::copy_text);
  bytes_ = other.bytes_;
}

text::text(text&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), bytes_(std::move(other.bytes_)) {
  other.bytes_.clear();
}

text& text::operator=(const text& other) {
  if (this != &other) {
    text copy(other);  // room for the copy is taken before the old text is dropped
    *this = std::move(copy);
  }
  return *this;
}

text& text::operator=(text&& other) noexcept {
  if (this != &other) {
    release();
    store_ = std::exchange(other.store_, nullptr);
    bytes_ = std::move(other.bytes_);
    other.bytes_.clear();
  }
  return *this;
}

text::~text() { release(); }

void text::assign(text_store& store, std::string_view bytes, failure_place where) {
  TORNEVIX_ASSERT(bytes.size() <= longest_text);
  take_room(store, bytes.size(), where);
  if (store_ != nullptr) give_back_room(*store_, bytes_.size());
  store_ = &store;
  bytes_.assign(bytes);
}

void text::release() noexcept {
  if (store_ != nullptr) give_back_room(*store_, bytes_.size());
  store_ = nullptr;
  bytes_.clear();
}

namespace {

// A new text of `bytes` in the store of `like` (an empty text needs no store).
text text_like(const text& like, std::string_view bytes, failure_place where) {
  if (like.store() == nullptr) return text{};
  return text(*like.store(), bytes, where);
}

}  // namespace

std::string_view left_part_view(std::string_view s, std::int16_t n, failure_place where) {
  if (n < 0) fail_run(failure_number::bad_argument, where);
  return s.substr(0, static_cast<std::size_t>(n));
}

std::string_view tail_from_view(std::string_view s, std::int16_t p, failure_place where) {
  if (p < 1) fail_run(failure_number::bad_argument, where);
  const auto start = static_cast<std::size_t>(p) - 1;
  if (start >= s.size()) return {};
  return s.substr(start);
}

std::int16_t position_of(std::string_view s, std::string_view t) {
  if (s.empty()) return 0;
  if (t.empty()) return 1;
  if (t.size() == 1) {  // the blank between values: a short look, no library search
    for (std::size_t at = 0; at < s.size(); ++at)
      if (s[at] == t[0]) return static_cast<std::int16_t>(at + 1);
    return 0;
  }
  const std::size_t found = s.find(t);
  // A text is at most 32767 bytes, so every position fits.
  return found == std::string_view::npos ? std::int16_t{0} : static_cast<std::int16_t>(found + 1);
}

bool begins_with(std::string_view s, std::string_view t) {
  // Most lines a search passes over differ in their first character: no comparison of the rest.
  if (t.empty()) return true;
  return !s.empty() && s[0] == t[0] && s.starts_with(t);
}

text tail_from(const text& s, std::int16_t p, failure_place where) {
  return text_like(s, tail_from_view(s.view(), p, where), where);
}

std::int16_t position_of(const text& s, std::string_view t) { return position_of(s.view(), t); }

std::int16_t position_of(const text& s, const text& t) { return position_of(s, t.view()); }

text join_texts(const text& s, std::string_view t, failure_place where) {
  if (s.length() + t.size() > longest_text) fail_run(failure_number::text_too_long, where);
  std::string joined;
  joined.reserve(s.length() + t.size());
  joined.append(s.view()).append(t);
  return text(*s.store(), joined, where);
}

text join_texts(const text& s, const text& t, failure_place where) {
  if (s.store() == nullptr && t.store() == nullptr) return text{};  // two unbound texts are empty
  if (s.store() == nullptr) return join_texts(text(*t.store(), {}, where), t.view(), where);
  return join_texts(s, t.view(), where);
}

std::string as_one_field(std::string_view bytes) {
  std::string field(bytes);
  for (char& c : field)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return field;
}

text char_text(text_store& store, std::int16_t n, failure_place where) {
  if (n < 0 || n > 255) fail_run(failure_number::bad_argument, where);
  const char byte = static_cast<char>(static_cast<unsigned char>(n));
  return text(store, std::string_view(&byte, 1), where);
}

}  // namespace tornevix
