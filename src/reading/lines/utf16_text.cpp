// UTF-16 text converted to UTF-8 piece by piece, as it is read.
#include "reading/lines/utf16_text.hpp"

#include <algorithm>

namespace tornevix {

namespace {

// Bounds what more_raw adds to raw_ in one go. As it is called once the whole characters held are
// converted, raw_ never holds more than this plus the three bytes at most of a split character.
constexpr std::size_t raw_piece = std::size_t{64} * 1024;

// Needs at + 1 inside raw. The cast through unsigned char keeps a byte such as 0xAC from being
// sign-extended into the upper bits.
std::uint32_t unit_at(std::string_view raw, std::size_t at, utf16_order order) {
  const auto first = static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at]));
  const auto second = static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at + 1]));
  return order == utf16_order::little_endian ? first | (second << 8) : (first << 8) | second;
}

constexpr bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Expects a code up to 0x10FFFF that is no surrogate, which utf16_to_utf8 ensures. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void append_utf8(std::uint32_t code, std::string& out) {
  const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

}  // namespace

// Since at is a reference to piece.taken, every return reports exactly the bytes converted. On a
// fault it stops before the offending unit, and the characters ahead of it stay in out.
utf16_piece utf16_to_utf8(std::string_view raw, utf16_order order, bool last, std::string& out) {
  utf16_piece piece;
  std::size_t& at = piece.taken;
  while (raw.size() - at >= 2) {
    const std::uint32_t unit = unit_at(raw, at, order);
    if (is_low_surrogate(unit)) {
      piece.fault = utf16_fault::unpaired_surrogate;
      return piece;
    }
    if (is_high_surrogate(unit)) {
      if (raw.size() - at < 4) break;  // its pair may follow
      const std::uint32_t next = unit_at(raw, at + 2, order);
      if (!is_low_surrogate(next)) {
        piece.fault = utf16_fault::unpaired_surrogate;
        return piece;
      }
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      append_utf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
      at += 4;
      continue;
    }
    append_utf8(unit, out);
    at += 2;
    // Tested after the append, so the mark itself reaches out and the reader meets it as a 1Ah
    // byte.
    if (unit == end_of_data_mark) {
      piece.data_end = true;
      return piece;
    }
  }
  if (last && at < raw.size()) {
    // A high surrogate with nothing after it, or half a unit.
    piece.fault = raw.size() - at == 2 ? utf16_fault::unpaired_surrogate : utf16_fault::odd_byte_count;
  }
  return piece;
}

// When raw has ended, only its block, already read, is left to convert; the memory and the file
// are dropped.
utf16_text::utf16_text(utf16_order order, const unread_input& raw)
    : order_(order),
      block_(raw.block),
      memory_(raw.ended ? std::string_view() : raw.memory),
      file_(raw.ended ? platform::no_file : raw.file),
      bound_(raw.bound),
      counter_(raw.bytes_read_counter) {
  if (file_ != platform::no_file) file_left_ = bytes_left_within(file_, bound_);
}

// The next piece of the UTF-16 bytes after those not yet converted.
platform::read_result utf16_text::more_raw() {
  // Drops what is converted but keeps a split character's first bytes, so that the new ones join
  // on to them.
  raw_.erase(0, raw_at_);
  raw_at_ = 0;
  const auto take = [this](std::string_view& from) {
    const std::string_view piece = from.substr(0, raw_piece);
    raw_.append(piece);
    from.remove_prefix(piece.size());
    return platform::read_result{piece.size(), platform::os_error::none};
  };
  // The block was read ahead of the memory and the file, so it must go first to keep the bytes in
  // order.
  if (!block_.empty()) return take(block_);
  if (!memory_.empty()) return take(memory_);
  if (file_ == platform::no_file) {
    raw_ended_ = true;
    return {0, platform::os_error::none};
  }
  const std::size_t before = raw_.size();
  raw_.resize(before + raw_piece);
  const platform::read_result got =
      read_within(file_, bound_, file_left_, reinterpret_cast<unsigned char*>(raw_.data() + before), raw_piece);
  // Cuts off the unfilled room, which would otherwise be converted as zero characters.
  raw_.resize(before + got.count);
  if (got.error != platform::os_error::none) return got;
  if (got.count == 0) raw_ended_ = true;
  if (counter_ != nullptr) counter_->fetch_add(got.count, std::memory_order_relaxed);
  return got;
}

// Loops because a raw piece may complete no character, while a count of 0 tells the caller that
// the text has ended. Characters converted ahead of a fault or the end mark are still given out;
// ended_ takes effect once out_ is used up.
platform::read_result utf16_text::read(unsigned char* into, std::size_t capacity) {
  while (out_at_ == out_.size()) {
    if (ended_) return {0, platform::os_error::none};
    out_.clear();
    out_at_ = 0;
    const utf16_piece piece = utf16_to_utf8(std::string_view(raw_).substr(raw_at_), order_, raw_ended_, out_);
    raw_at_ += piece.taken;
    if (piece.fault != utf16_fault::none) {
      fault_ = piece.fault;
      ended_ = true;
    } else if (piece.data_end || (raw_ended_ && out_.empty())) {
      ended_ = true;
    } else if (out_.empty()) {
      const platform::read_result got = more_raw();
      if (got.error != platform::os_error::none) return {0, got.error};
    }
  }
  const std::size_t count = std::min(capacity, out_.size() - out_at_);
  std::copy_n(out_.data() + out_at_, count, into);
  out_at_ += count;
  return {count, platform::os_error::none};
}

// Uses the text up: it counts the converted bytes not yet given, then converts the rest into
// scratch for its length alone. A fault met here ends the count without changing fault_.
std::uint64_t utf16_text::bytes_left() {
  std::uint64_t count = out_.size() - out_at_;
  out_at_ = out_.size();
  if (fault_ != utf16_fault::none) return count;
  std::string scratch;
  for (;;) {
    const utf16_piece piece = utf16_to_utf8(std::string_view(raw_).substr(raw_at_), order_, raw_ended_, scratch);
    raw_at_ += piece.taken;
    count += scratch.size();
    scratch.clear();
    // With raw_ended_ set, a leftover part of a character comes back as a fault, so the loop
    // cannot wait for bytes that never come.
    if (piece.fault != utf16_fault::none || (raw_ended_ && raw_at_ == raw_.size())) return count;
    if (piece.data_end) continue;  // after the mark, U+001A is one more character
    if (platform::break_pending() || more_raw().error != platform::os_error::none) return count;
  }
}

unread_input utf16_text::as_input() {
  unread_input input;
  input.ended = false;
  // The input only points at this object, which must outlive its reader.
  input.utf16 = this;
  // The bound of the file of the UTF-16 bytes, for what tells that it shrank while it was read.
  input.bound = bound_;
  return input;
}

}  // namespace tornevix
