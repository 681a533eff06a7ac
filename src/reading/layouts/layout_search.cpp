#include "reading/layouts/layout_search.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/file_position.hpp"
#include "reading/layouts/modern_layout.hpp"
#include "reading/lines/line_fields.hpp"
#include "reading/lines/utf16_text.hpp"

namespace tornevix {

namespace {

constexpr std::size_t search_block = std::size_t{64} * 1024;

// What a marker line tells.
enum class marker_kind : std::uint8_t { heading, molecular_weight };

// The lines of the bytes fed to it, split by the modern rules, each looked at for a marker by its
// first 64 KiB (as the file mode's line reader keeps them) once it ends or holds that many: the
// rest of a longer line is passed over.
class marker_scan {
 public:
  struct found {
    marker_kind kind;
    bool after_nul;             // a NUL byte came before the marker
    std::size_t rest_in_chunk;  // where in the chunk fed the bytes after the marker's text begin
  };

  // Looks at the next bytes of the print-out; stops at the first marker.
  std::optional<found> feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      if (after_carriage_return_) {
        after_carriage_return_ = false;
        if (bytes[at] == '\n') {
          ++at;
          continue;
        }
      }
      if (piece_.empty() && !passing_over_) piece_start_ = fed_ + at;
      const std::string_view window =
          passing_over_ ? bytes.substr(at) : bytes.substr(at, longest_kept_line - piece_.size());
      const std::size_t end = window.find_first_of("\r\n");
      const std::string_view text = window.substr(0, end);
      nul_seen_ = nul_seen_ || text.find('\0') != std::string_view::npos;
      at += text.size();
      if (!passing_over_) {
        piece_.append(text);
        if (end == std::string_view::npos && piece_.size() < longest_kept_line) break;  // the piece goes on
        if (const std::optional<marker_kind> kind = marker_of(piece_)) return found{*kind, nul_seen_, at};
        piece_.clear();
        passing_over_ = end == std::string_view::npos;  // the rest of a long line
      }
      if (end == std::string_view::npos) continue;
      passing_over_ = false;
      after_carriage_return_ = bytes[at] == '\r';
      ++line_ends_;
      ++at;
    }
    fed_ += bytes.size();
    return std::nullopt;
  }

  // The data ended: a last piece without its line end is looked at too.
  std::optional<found> finish() {
    if (piece_.empty() || passing_over_) return std::nullopt;
    if (const std::optional<marker_kind> kind = marker_of(piece_)) return found{*kind, nul_seen_, 0};
    return std::nullopt;
  }

  const std::string& piece() const { return piece_; }
  std::uint64_t piece_start() const { return piece_start_; }
  std::uint64_t line_ends() const { return line_ends_; }  // before the current piece
  std::uint64_t fed() const { return fed_; }              // before the chunk being fed

 private:
  static std::optional<marker_kind> marker_of(std::string_view piece) {
    if (is_ingredient_heading(piece)) return marker_kind::heading;
    if (begins_with(piece, molecular_weight_marker)) return marker_kind::molecular_weight;
    return std::nullopt;
  }

  std::string piece_;
  std::uint64_t piece_start_ = 0;
  std::uint64_t fed_ = 0;
  std::uint64_t line_ends_ = 0;
  bool after_carriage_return_ = false;
  bool passing_over_ = false;  // the line goes on past the 64 KiB looked at
  bool nul_seen_ = false;
};

// The bytes of the print-out, chunk after chunk: the first block, the rest in memory, then the
// file, up to the end of the data (the end of the file, or a 1Ah byte).
class chunk_source {
 public:
  chunk_source(const unread_input& input, layout_search_result& result) : input_(input), result_(result) {
    if (!input.ended && input.file != platform::no_file) file_left_ = bytes_left_within(input.file, input.bound);
  }

  // The next chunk; nullopt at the end of the data or when the reading stopped (result says why).
  std::optional<std::string_view> next() {
    if (ended_) return std::nullopt;
    std::string_view chunk;
    if (!block_given_) {
      block_given_ = true;
      chunk = input_.block;
    } else if (!input_.memory.empty()) {
      chunk = input_.memory.substr(0, search_block);
      input_.memory.remove_prefix(chunk.size());
    } else if ((input_.file != platform::no_file || input_.utf16 != nullptr) && !input_.ended) {
      if (!read_file()) return std::nullopt;
      chunk = std::string_view(reinterpret_cast<const char*>(buffer_.data()), read_);
    }
    if (chunk.empty()) {
      ended_ = true;
      return std::nullopt;
    }
    // The data end at the first 1Ah byte: nothing after it is read.
    if (const std::size_t mark = chunk.find(static_cast<char>(end_of_data_mark));
        mark != std::string_view::npos) {
      result_.end_mark = {true, (chunk.size() - mark - 1) + input_.memory.size()};
      ended_ = true;
      input_.ended = true;
      chunk = chunk.substr(0, mark);
    }
    return chunk;
  }

  // Whether the file holds nothing more to read (there is none, or its data ended).
  bool file_ended() const {
    return ended_ || input_.ended || (input_.file == platform::no_file && input_.utf16 == nullptr);
  }
  // The bytes in memory not yet given out.
  std::string_view memory_left() const { return ended_ ? std::string_view() : input_.memory; }

 private:
  bool read_file() {
    if (platform::break_pending()) {
      result_.stop = line_stop::interrupted;
      return false;
    }
    buffer_.resize(search_block);
    const platform::read_result got =
        read_in_order(input_.file, input_.utf16, input_.bound, file_left_, buffer_.data(), buffer_.size());
    if (got.error != platform::os_error::none) {
      const bool signalled = got.error == platform::os_error::interrupted || platform::break_pending();
      result_.stop = signalled ? line_stop::interrupted : line_stop::os_failure;
      result_.error = got.error;
      return false;
    }
    read_ = got.count;
    if (got.count == 0) input_.ended = true;
    if (input_.bytes_read_counter != nullptr)
      input_.bytes_read_counter->fetch_add(got.count, std::memory_order_relaxed);
    return true;
  }

  unread_input input_;
  std::uint64_t file_left_ = unbounded_file;  // the bytes the bound leaves to read from the file
  layout_search_result& result_;
  std::vector<unsigned char> buffer_;
  std::size_t read_ = 0;
  bool block_given_ = false;
  bool ended_ = false;
};

// The last KiB of the bytes before the heading, from those fed before its chunk (the last bytes of
// which `recent` holds) and the chunk's own.
void keep_bytes_before(layout_search_result& result, const marker_scan& scan, std::string_view recent,
                       std::string_view chunk) {
  const std::uint64_t start = scan.piece_start();
  std::string before;
  if (start >= scan.fed()) {
    before.assign(recent).append(chunk.substr(0, static_cast<std::size_t>(start - scan.fed())));
  } else {
    const auto inside = static_cast<std::size_t>(scan.fed() - start);
    before.assign(recent.substr(0, recent.size() - std::min(inside, recent.size())));
  }
  if (before.size() > look_back_bytes) before.erase(0, before.size() - look_back_bytes);
  result.before = std::move(before);
  result.before_from_start = start <= look_back_bytes;
}

}  // namespace

layout_search_result search_layout(const unread_input& input, bool can_rewind) {
  layout_search_result result;
  chunk_source chunks(input, result);
  marker_scan scan;
  std::string recent;  // the last bytes fed, for the look back from a heading
  bool keeping = !can_rewind;
  std::optional<std::string_view> chunk;
  std::optional<marker_scan::found> found;
  while (!found && (chunk = chunks.next())) {
    if (keeping) {
      result.kept.append(*chunk);
      keeping = result.kept.size() <= most_bytes_kept_for_classic;
      if (!keeping) result.kept = std::string();
    }
    found = scan.feed(*chunk);
    // A "THE MOL" line past what a pipe's bytes were kept to cannot be read again: it does not count.
    if (found && found->kind == marker_kind::molecular_weight && !can_rewind && !keeping) found.reset();
    if (found) break;
    recent.append(chunk->substr(chunk->size() - std::min(chunk->size(), std::size_t{2} * look_back_bytes)));
    if (recent.size() > 2 * look_back_bytes) recent.erase(0, recent.size() - 2 * look_back_bytes);
  }
  if (result.stop != line_stop::none) return result;
  result.searched = true;
  if (!found && (found = scan.finish())) chunk = std::string_view();
  result.ended = chunks.file_ended();
  result.memory_left = chunks.memory_left();
  if (!found) {
    result.line_ends_searched = scan.line_ends();
    return result;
  }
  if (found->kind == marker_kind::heading) {
    result.layout = print_out_layout::modern;
    result.kept.assign(scan.piece()).append(chunk->substr(found->rest_in_chunk));
    result.line_ends_before = scan.line_ends();
    keep_bytes_before(result, scan, recent, *chunk);
    return result;
  }
  if (found->after_nul) return result;  // a binary file
  result.layout = print_out_layout::classic;
  if (can_rewind) {
    result.rewound = platform::rewind_file(input.file);
    if (!result.rewound) {
      result.stop = line_stop::os_failure;
      result.error = platform::os_error::other;
    }
    result.ended = false;
    result.end_mark = {};
  }
  return result;
}

}  // namespace tornevix
