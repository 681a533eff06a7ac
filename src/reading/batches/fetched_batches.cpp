// The bytes of the batches that take their own: where each begins and ends, read at offsets.
#include "reading/batches/fetched_batches.hpp"

#include <algorithm>
#include <utility>

#include "platform/file_position.hpp"

namespace tornevix::batches {

namespace {

constexpr std::size_t after_margin = std::size_t{64} * 1024;  // at least this much of the next batch
constexpr std::size_t read_piece = std::size_t{64} * 1024;
constexpr std::size_t slack = std::size_t{32} * 1024;  // for the cut after the batch and its heading

// A batch's window as it grows: its bytes, and whether they reach the data's end.
struct window_reading {
  const batch_source& source;
  fetched_batch& batch;
  bool ended = false;

  std::uint64_t end() const { return batch.window_start + batch.window.size(); }

  // Reads on to `wanted` (from the first byte) or the data's end; the data end at a 1Ah byte, and
  // where the file ends before its size (it shrank).
  bool read_to(std::uint64_t wanted) {
    if (ended) return true;
    const std::uint64_t to = std::min(wanted, source.size());
    if (to <= end()) return true;
    const std::size_t before = batch.window.size();
    const std::uint64_t asked = to - end();
    if (!source.append(end(), to, batch.window, batch.stop, batch.error)) return false;
    if (batch.window.size() - before < asked) ended = true;
    if (const std::size_t mark = batch.window.find(static_cast<char>(end_of_data_mark), before);
        mark != std::string::npos) {
      batch.end_mark = batch.window_start + mark;
      batch.window.resize(mark);
      ended = true;
    }
    if (end() >= source.size()) ended = true;
    return true;
  }

  // Reads on by a piece; false when nothing more can come.
  bool read_more() {
    if (ended) return false;
    return read_to(end() + read_piece) && batch.stop == line_stop::none;
  }

  // The first cut from `from` (from the first byte): the first ingredient heading line after a
  // line end at or after `from`; with `before`, only one whose line end lies before it. nullopt
  // when there is none.
  std::optional<std::uint64_t> cut_from(std::uint64_t from, std::optional<std::uint64_t> before = std::nullopt) {
    std::size_t at = static_cast<std::size_t>(from - batch.window_start);
    for (;;) {
      const cut_search search = heading_after_line_end(batch.window, at);
      if (search.heading != std::string_view::npos) {
        if (before && batch.window_start + search.line_end >= *before) return std::nullopt;
        return batch.window_start + search.heading;
      }
      at = search.resume;
      if (before && batch.window_start + at >= *before) return std::nullopt;
      if (!read_more()) return std::nullopt;
    }
  }

  // Where a batch begins whose stretch from `from` holds no heading: at `from`, or after the LF
  // of a CR LF that `from` would cut in two; the data's end when they end before it. nullopt when
  // a read failed.
  std::optional<std::uint64_t> stretch_start(std::uint64_t from) {
    if (!read_to(from + 1)) return std::nullopt;
    if (from >= end()) return end();
    const auto at = static_cast<std::size_t>(from - batch.window_start);
    if (at > 0 && batch.window[at - 1] == '\r' && batch.window[at] == '\n') return from + 1;
    return from;
  }

  // The first place after a line end at or after `from` (the data's end when none comes first):
  // after the LF of a CR LF, so that no line end is cut in two. nullopt when none comes before
  // `limit`.
  std::optional<std::uint64_t> line_start_from(std::uint64_t from, std::uint64_t limit) {
    std::size_t at = static_cast<std::size_t>(from - batch.window_start);
    for (;;) {
      if (batch.window_start + at >= limit && !ended) return std::nullopt;
      const std::size_t line_end = batch.window.find_first_of("\r\n", std::min(at, batch.window.size()));
      const bool carriage_return_last =
          line_end != std::string::npos && batch.window[line_end] == '\r' && line_end + 1 == batch.window.size();
      if (line_end != std::string::npos && (!carriage_return_last || ended)) {
        std::size_t start = line_end + 1;
        if (batch.window[line_end] == '\r' && start < batch.window.size() && batch.window[start] == '\n') ++start;
        return batch.window_start + start;
      }
      if (line_end == std::string::npos) at = batch.window.size();
      if (!read_more()) return end();
    }
  }
};

}  // namespace

std::optional<batch_source> batch_source::of(const unread_input& input) {
  batch_source source;
  source.block_ = input.block;
  source.counter_ = input.bytes_read_counter;
  if (input.ended) return source;  // the data end in what was read
  source.memory_ = input.memory;
  if (input.utf16 != nullptr) return std::nullopt;  // its text is made as it is read, in order
  if (input.file == platform::no_file) return source;
  const std::optional<platform::file_place> place = platform::regular_file_place(input.file);
  if (!place) return std::nullopt;
  source.file_ = input.file;
  source.file_start_ = place->at;
  source.bound_ = input.bound;
  // Up to the size the file had when it was opened: a file that shrank since comes up short.
  source.file_bytes_ = input.bound.end == unbounded_file ? place->left
                       : input.bound.end > place->at     ? input.bound.end - place->at
                                                         : 0;
  return source;
}

bool batch_source::append(std::uint64_t offset, std::uint64_t end, std::string& into, line_stop& stop,
                          platform::os_error& error) const {
  const auto take_from = [&](std::string_view piece, std::uint64_t piece_start) {
    const std::uint64_t from = std::max(offset, piece_start);
    const std::uint64_t to = std::min(end, piece_start + piece.size());
    if (from < to)
      into.append(
          piece.substr(static_cast<std::size_t>(from - piece_start), static_cast<std::size_t>(to - from)));
  };
  take_from(block_, 0);
  take_from(memory_, block_.size());
  const std::uint64_t file_from = block_.size() + memory_.size();
  for (std::uint64_t at = std::max(offset, file_from); at < end;) {
    const std::size_t before = into.size();
    const auto wanted = static_cast<std::size_t>(end - at);
    into.resize(before + wanted);
    const platform::read_result got = platform::read_bytes_at(
        file_, file_start_ + (at - file_from), reinterpret_cast<unsigned char*>(into.data() + before), wanted);
    into.resize(before + got.count);
    if (got.error != platform::os_error::none) {
      const bool signalled = got.error == platform::os_error::interrupted || platform::break_pending();
      stop = signalled ? line_stop::interrupted : line_stop::os_failure;
      error = got.error;
      return false;
    }
    if (got.count == 0) {  // the file is shorter than it was: the data end there
      note_early_end(bound_, file_start_ + (at - file_from));
      break;
    }
    at += got.count;
  }
  return true;
}

fetched_batch fetch_batch(const batch_source& source, std::uint64_t k, std::size_t batch_bytes,
                          std::string_view before, bool before_from_start) {
  fetched_batch batch;
  const std::uint64_t nominal = k * batch_bytes;
  batch.window_start = nominal > look_back_bytes ? nominal - look_back_bytes : 0;
  window_reading window{source, batch};
  // Enough, nearly always, for the look back, the batch, the next cut and the bytes after it.
  const std::uint64_t wanted = nominal + batch_bytes + after_margin + slack;
  batch.window.reserve(static_cast<std::size_t>(std::min(wanted, source.size()) - batch.window_start));
  if (!window.read_to(wanted)) return batch;
  // Batch 0 begins at the first byte; another at its cut, the first heading whose line end lies in
  // its stretch of batch_bytes, or where its stretch begins when it holds none. Each ends where
  // the next begins.
  const auto begins_at = [&](std::uint64_t from) -> std::optional<std::uint64_t> {
    if (from == 0) return 0;
    std::optional<std::uint64_t> cut = window.cut_from(from, from + batch_bytes);
    if (!cut && batch.stop == line_stop::none) cut = window.stretch_start(from);
    return batch.stop == line_stop::none ? cut : std::nullopt;
  };
  const std::optional<std::uint64_t> own_start = begins_at(nominal);
  if (!own_start) return batch;
  if (*own_start >= window.end() && window.ended) {
    batch.skipped = true;  // the data ended before
    return batch;
  }
  batch.own_start = *own_start;
  const std::optional<std::uint64_t> next = begins_at(nominal + batch_bytes);
  if (!next) return batch;
  const std::uint64_t own_end = std::min(*next, window.end());
  // The bytes after the batch end at a line end, so that its reading never takes a line cut short
  // for a whole one; where no line ends soon enough (one line of many KiB), the batch is left to
  // the reading of the rest.
  const std::optional<std::uint64_t> line_start =
      window.line_start_from(own_end + after_margin, own_end + after_margin + after_margin);
  if (batch.stop != line_stop::none) return batch;
  batch.unsure = !line_start;
  const std::uint64_t after_end = line_start.value_or(window.end());
  batch.reaches_the_end = window.ended && after_end == window.end();
  batch.own_begin = static_cast<std::size_t>(batch.own_start - batch.window_start);
  batch.own_end = static_cast<std::size_t>(own_end - batch.window_start);
  batch.after_end = static_cast<std::size_t>(after_end - batch.window_start);
  // The last KiB before the batch, the bytes before the first one's included.
  if (batch.own_start >= look_back_bytes) {
    batch.before = batch.window.substr(batch.own_begin - look_back_bytes, look_back_bytes);
    batch.before_from_start = false;
  } else {
    look_back back = look_back_before(before, before_from_start, batch.window, batch.own_begin);
    batch.before = std::move(back.bytes);
    batch.before_from_start = back.from_start;
  }
  if (source.counter() != nullptr)
    source.counter()->fetch_add(own_end - batch.own_start, std::memory_order_relaxed);
  return batch;
}

std::optional<unread_input> batch_source::rest_from(std::uint64_t offset) const {
  const auto from = [offset](std::string_view piece, std::uint64_t piece_start) {
    if (offset <= piece_start) return piece;
    return offset - piece_start >= piece.size() ? std::string_view()
                                                : piece.substr(static_cast<std::size_t>(offset - piece_start));
  };
  unread_input rest;
  rest.block = from(block_, 0);
  rest.memory = from(memory_, block_.size());
  rest.ended = file_ == platform::no_file;
  if (rest.ended) return rest;
  const std::uint64_t file_from = block_.size() + memory_.size();
  if (!platform::place_next_read(file_, file_start_ + (std::max(offset, file_from) - file_from)))
    return std::nullopt;
  rest.file = file_;
  rest.bound = bound_;
  return rest;
}

}  // namespace tornevix::batches
