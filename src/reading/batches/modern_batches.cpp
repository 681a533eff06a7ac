// The framing of today's print-outs into batches: the cuts, and the line ends each batch holds.
#include "reading/batches/modern_batches.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "reading/lines/line_end_bits.hpp"
#include "reading/lines/utf16_text.hpp"

namespace tornevix::batches {

namespace {

constexpr std::size_t read_size = std::size_t{128} * 1024;

}  // namespace

cut_search heading_after_line_end(std::string_view bytes, std::size_t from) {
  std::size_t at = from;
  for (;;) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return {std::string_view::npos, bytes.size()};
    if (end + 1 >= bytes.size()) return {std::string_view::npos, end};  // a CR LF may be cut in two
    std::size_t start = end + 1;
    if (bytes[end] == '\r' && bytes[start] == '\n') ++start;
    const std::string_view first = bytes.substr(start, longest_kept_line);
    const std::size_t line_end = first.find_first_of("\r\n");
    if (line_end == std::string_view::npos && first.size() < longest_kept_line)
      return {std::string_view::npos, end};
    if (is_ingredient_heading(first.substr(0, line_end))) return {start, start, end};
    at = start;
  }
}

// The line ends of `bytes`: every LF, and every CR that no LF follows (a CR last among the bytes
// too), found 64 bytes at a time as the line reader finds them: the CRs and LFs as bits, and the
// CR LF pairs, which are one line end each, counted once.
std::uint64_t line_ends_in(std::string_view bytes) {
  const auto* const at = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 64;
  std::uint64_t ends = 0;
  std::uint64_t cr_last = 0;  // a CR as the last byte of the 64 before
  const auto count = [&](const unsigned char* sixty_four) {
    const std::uint64_t cr = line_end_bits(sixty_four, false);
    const std::uint64_t lf = line_end_bits(sixty_four, true) & ~cr;
    // One popcount a word: the LFs, and the CRs no LF of the word follows.
    ends += static_cast<std::uint64_t>(std::popcount(lf | (cr & ~(lf >> 1))));
    ends -= cr_last & lf;  // a CR LF pair across the words
    cr_last = cr >> 63;
  };
  for (std::size_t w = 0; w < whole; ++w) count(at + 64 * w);
  if (const std::size_t left = bytes.size() % 64; left != 0) {
    unsigned char padded[64] = {};  // neither a CR nor an LF after the bytes
    std::memcpy(padded, at + 64 * whole, left);
    count(padded);
  }
  return ends;
}

batch_framer::batch_framer(const unread_input& input, std::size_t batch_bytes, batch_cuts cuts)
    : input_(input),
      ended_(input.ended),
      batch_bytes_(batch_bytes),
      cuts_(cuts),
      given_tail_(input.before),
      given_from_start_(input.before_from_start) {
  pending_.assign(input.block);
  if (!ended_ && input.file != platform::no_file) file_left_ = bytes_left_within(input.file, input.bound);
}

// A cut at or before `most` where no heading stands: after the last line end past the batch's
// size (never inside a CR LF), or at `most` where no line ends there (`mid_line` then).
std::size_t batch_framer::forced_cut(std::size_t most, bool& mid_line) const {
  const std::size_t line_end = pending_.find_last_of("\r\n", most - 1);
  mid_line = line_end == std::string::npos || line_end < batch_bytes_;
  if (mid_line) return most;
  std::size_t cut = line_end + 1;
  if (pending_[line_end] == '\r' && pending_[cut] == '\n') ++cut;
  return cut;
}

std::optional<framed_batch> batch_framer::next() {
  bool cut_mid_line = false;
  for (;;) {
    if (stop_ != line_stop::none) return std::nullopt;
    std::size_t cut = std::string_view::npos;
    if (pending_.size() > batch_bytes_ && cuts_ == batch_cuts::at_fixed_offsets) {
      cut = batch_bytes_;
    } else if (pending_.size() > batch_bytes_) {
      const cut_search search = heading_after_line_end(pending_, std::max(searched_to_, batch_bytes_));
      cut = search.heading;
      searched_to_ = search.resume;
      // A quarter of a batch past its size without a heading line: cut where the stretch stands
      // (never inside a CR LF), so that no batch grows with a stretch without a case; the batches'
      // readings find the cases wherever they begin.
      const std::size_t most = batch_bytes_ + batch_bytes_ / 4;
      if (cut == std::string_view::npos && searched_to_ >= most && pending_.size() > most + 1)
        cut = forced_cut(most, cut_mid_line);
    }
    std::optional<framed_batch> framed;
    if (cut != std::string_view::npos) {
      const bool mid_line = std::exchange(cut_mid_line, false);
      searched_to_ = 0;  // the next batch's own search starts afresh
      std::string next_batch = pending_.substr(cut);
      next_batch.reserve(batch_bytes_ + read_size);
      pending_.resize(cut);
      framed = framed_batch{std::exchange(pending_, std::move(next_batch)), given_tail_, given_from_start_};
      framed->ends_mid_line = mid_line;
    } else if (ended_) {
      if (pending_.empty()) return std::nullopt;
      framed = framed_batch{std::exchange(pending_, {}), given_tail_, given_from_start_};
    } else {
      read_more();
      continue;
    }
    // The bytes given out so far end with this batch's: their last KiB is kept for the next.
    const std::string_view bytes = framed->bytes;
    given_tail_.append(bytes.substr(bytes.size() - std::min(bytes.size(), look_back_bytes)));
    if (bytes.size() > look_back_bytes || given_tail_.size() > look_back_bytes) given_from_start_ = false;
    if (given_tail_.size() > look_back_bytes) given_tail_.erase(0, given_tail_.size() - look_back_bytes);
    return framed;
  }
}

unread_input batch_framer::rest_after(std::string& held) {
  held.append(pending_);
  pending_ = {};
  unread_input rest;
  rest.block = held;
  rest.ended = ended_;
  if (!ended_) {
    rest.memory = input_.memory;
    rest.file = input_.file;
    rest.utf16 = input_.utf16;
    rest.bytes_read_counter = input_.bytes_read_counter;
    rest.bound = input_.bound;
  }
  ended_ = true;
  return rest;
}

void batch_framer::read_more() {
  const std::size_t before = pending_.size();
  if (!input_.memory.empty()) {
    const std::size_t taken = std::min(input_.memory.size(), read_size);
    pending_.append(input_.memory.substr(0, taken));
    input_.memory.remove_prefix(taken);
    if (input_.memory.empty() && input_.file == platform::no_file && input_.utf16 == nullptr) ended_ = true;
  } else if ((input_.file == platform::no_file && input_.utf16 == nullptr) || input_.ended) {
    ended_ = true;
  } else {
    if (platform::break_pending()) {
      stop_ = line_stop::interrupted;
      return;
    }
    pending_.resize(before + read_size);
    const platform::read_result got =
        read_in_order(input_.file, input_.utf16, input_.bound, file_left_,
                      reinterpret_cast<unsigned char*>(pending_.data() + before), read_size);
    if (got.error != platform::os_error::none) {
      pending_.resize(before);
      const bool signalled = got.error == platform::os_error::interrupted || platform::break_pending();
      stop_ = signalled ? line_stop::interrupted : line_stop::os_failure;
      error_ = got.error;
      return;
    }
    pending_.resize(before + got.count);
    if (got.count == 0) ended_ = true;
    if (input_.bytes_read_counter != nullptr)
      input_.bytes_read_counter->fetch_add(got.count, std::memory_order_relaxed);
  }
  // The data end at the first 1Ah byte: nothing after it is read.
  const std::size_t mark = pending_.find(static_cast<char>(end_of_data_mark), before);
  if (mark != std::string::npos) {
    end_mark_ = {true, (pending_.size() - mark - 1) + input_.memory.size()};
    pending_.resize(mark);
    ended_ = true;
  }
}

}  // namespace tornevix::batches
