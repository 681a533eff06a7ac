// Where each batch begins and ends, and the bytes its reading is given, found in a window of the
// print-out's bytes that reads on as the search needs.
#include "reading/batches/batch_bytes.hpp"

#include <algorithm>
#include <utility>

#include "reading/layouts/modern_layout.hpp"

namespace tornevix::batches {

namespace {

constexpr std::size_t after_margin = std::size_t{64} * 1024;  // at least this much of the next batch
constexpr std::size_t read_piece = std::size_t{64} * 1024;
constexpr std::size_t slack = std::size_t{32} * 1024;  // for the cut after the batch and its heading

// The first cut from `from` (from the first byte): the first ingredient heading line after a line
// end at or after `from`, whose line end lies before `before`. nullopt when there is none.
std::optional<std::uint64_t> cut_from(byte_window& window, std::uint64_t from, std::uint64_t before) {
  auto at = static_cast<std::size_t>(from - window.start);
  for (;;) {
    const cut_search search = heading_after_line_end(window.bytes, at);
    if (search.heading != std::string_view::npos) {
      if (window.start + search.line_end >= before) return std::nullopt;
      return window.start + search.heading;
    }
    at = search.resume;
    if (window.start + at >= before) return std::nullopt;
    if (!window.read_more()) return std::nullopt;
  }
}

// Where a batch begins whose stretch from `from` holds no heading: at `from`, or after the LF of a
// CR LF that `from` would cut in two; the data's end when they end before it. nullopt when a read
// failed.
std::optional<std::uint64_t> stretch_start(byte_window& window, std::uint64_t from) {
  if (!window.read_to(from + 1)) return std::nullopt;
  if (from >= window.end()) return window.end();
  const auto at = static_cast<std::size_t>(from - window.start);
  if (at > 0 && window.bytes[at - 1] == '\r' && window.bytes[at] == '\n') return from + 1;
  return from;
}

// The first place after a line end at or after `from` (the data's end when none comes first):
// after the LF of a CR LF, so that no line end is cut in two. nullopt when none comes before
// `limit`.
std::optional<std::uint64_t> line_start_from(byte_window& window, std::uint64_t from, std::uint64_t limit) {
  auto at = static_cast<std::size_t>(from - window.start);
  for (;;) {
    const std::string& bytes = window.bytes;
    if (window.start + at >= limit && !window.ended) return std::nullopt;
    const std::size_t line_end = bytes.find_first_of("\r\n", std::min(at, bytes.size()));
    const bool carriage_return_last =
        line_end != std::string::npos && bytes[line_end] == '\r' && line_end + 1 == bytes.size();
    if (line_end != std::string::npos && (!carriage_return_last || window.ended)) {
      std::size_t start = line_end + 1;
      if (bytes[line_end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
      return window.start + start;
    }
    if (line_end == std::string::npos) at = bytes.size();
    if (!window.read_more()) return window.end();
  }
}

// Where the batch whose stretch begins at `from` begins, by the layout's cuts: batch 0 at the
// first byte; another, cut before headings, at the first heading whose line end lies in its
// stretch, or where its stretch begins when it holds none; cut at fixed offsets, where its stretch
// begins. nullopt when a read failed.
std::optional<std::uint64_t> batch_start(byte_window& window, std::uint64_t from, std::size_t stretch,
                                         batch_cuts cuts) {
  if (from == 0) return 0;
  if (cuts == batch_cuts::at_fixed_offsets) {
    if (!window.read_to(from + 1)) return std::nullopt;
    return std::min(from, window.end());
  }
  std::optional<std::uint64_t> cut = cut_from(window, from, from + stretch);
  if (!cut && window.stop == line_stop::none) cut = stretch_start(window, from);
  return window.stop == line_stop::none ? cut : std::nullopt;
}

}  // namespace

bool byte_window::read_more() {
  if (ended) return false;
  return read_to(end() + read_piece) && stop == line_stop::none;
}

void byte_window::end_at_mark(std::size_t from) {
  const std::size_t mark = bytes.find(static_cast<char>(end_of_data_mark), from);
  if (mark == std::string::npos) return;
  end_mark = start + mark;
  bytes.resize(mark);
  ended = true;
}

std::uint64_t first_read_end(std::uint64_t k, std::size_t stretch) {
  return (k + 1) * stretch + after_margin + slack;
}

batch_bytes frame_batch(byte_window& window, std::uint64_t k, std::size_t stretch, batch_cuts cuts,
                        std::string_view before, bool before_from_start) {
  batch_bytes batch;
  const auto stopped = [&] {
    batch.stop = window.stop;
    batch.error = window.error;
    return std::move(batch);
  };
  const std::uint64_t nominal = k * stretch;
  if (!window.read_to(first_read_end(k, stretch))) return stopped();
  const std::optional<std::uint64_t> own_start = batch_start(window, nominal, stretch, cuts);
  if (!own_start) return stopped();
  batch.window_start = window.start;
  if (*own_start >= window.end() && window.ended) {
    batch.skipped = true;  // the data ended before
    return batch;
  }
  batch.own_start = *own_start;
  const std::optional<std::uint64_t> next = batch_start(window, nominal + stretch, stretch, cuts);
  if (!next) return stopped();
  const std::uint64_t own_end = std::min(*next, window.end());
  // The bytes after the batch end at a line end, so that its reading never takes a line cut short
  // for a whole one; where no line ends soon enough (one line of many KiB), inside that line.
  const std::optional<std::uint64_t> line_start =
      line_start_from(window, own_end + after_margin, own_end + after_margin + after_margin);
  if (window.stop != line_stop::none) return stopped();
  const std::uint64_t after_end = line_start.value_or(window.end());
  batch.reaches_the_end = window.ended && after_end == window.end();
  batch.end_mark = window.end_mark;
  batch.own_begin = static_cast<std::size_t>(batch.own_start - window.start);
  batch.own_end = static_cast<std::size_t>(own_end - window.start);
  batch.after_end = static_cast<std::size_t>(after_end - window.start);
  // The last KiB before the batch, the bytes before the first one's included.
  if (batch.own_start >= look_back_bytes) {
    batch.before = window.bytes.substr(batch.own_begin - look_back_bytes, look_back_bytes);
    batch.before_from_start = false;
  } else {
    look_back back = look_back_before(before, before_from_start, window.bytes, batch.own_begin);
    batch.before = std::move(back.bytes);
    batch.before_from_start = back.from_start;
  }
  return batch;
}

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

look_back look_back_before(std::string_view before, bool before_from_start, std::string_view own,
                           std::size_t start) {
  const std::string_view head = own.substr(0, start);
  look_back back{{}, before_from_start && before.size() + head.size() <= look_back_bytes};
  const std::size_t from_head = std::min(head.size(), look_back_bytes);
  const std::size_t from_before = std::min(before.size(), look_back_bytes - from_head);
  back.bytes.reserve(from_before + from_head);
  back.bytes.append(before.substr(before.size() - from_before));
  back.bytes.append(head.substr(head.size() - from_head));
  return back;
}

}  // namespace tornevix::batches
