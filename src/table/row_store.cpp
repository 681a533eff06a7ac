/*
 * Rows gather in pieces of 1024, and a full piece may move to the scratch file when the next row
 * arrives. Sequences can share one row_spill, which appends their pieces to a single file under a
 * lock and keeps the common count of rows in memory. The sequences raise that count as rows come
 * and lower it when a piece is spilled or a sequence ends. A piece that cannot be put in the file
 * stays readable in memory, and both `copy` methods take each piece from wherever it is.
 */
#include "table/row_store.hpp"

#include <algorithm>
#include <type_traits>

#include "platform/named_files.hpp"
#include "platform/precondition.hpp"

namespace tornevix {

// The scratch file holds rows as this process laid them out in memory: it is read back by the
// same process, so neither byte order nor padding matter.
static_assert(std::is_trivially_copyable_v<case_row>);

row_spill::row_spill(std::size_t budget) : budget_(static_cast<std::ptrdiff_t>(budget)) {}

std::optional<std::uint64_t> row_spill::put(const std::vector<case_row>& rows) {
  return put_bytes(rows.data(), rows.size() * sizeof(case_row));
}

// The lock covers making the file, writing and moving `end_`, so two threads never get the same
// offset. After one failure, later calls give up at once.
std::optional<std::uint64_t> row_spill::put_bytes(const void* put_from, std::size_t bytes) {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (unusable_) return std::nullopt;
  if (!file_.is_open()) {
    platform::open_result opened = platform::create_scratch_file();
    if (opened.error != platform::os_error::none) {
      unusable_ = true;
      return std::nullopt;
    }
    file_ = std::move(opened.file);
  }
  if (platform::write_at(file_.handle(), end_, static_cast<const unsigned char*>(put_from), bytes) !=
      platform::os_error::none) {
    unusable_ = true;  // what a failed write left in the file is never read
    return std::nullopt;
  }
  const std::uint64_t offset = end_;
  end_ += bytes;
  return offset;
}

platform::os_error row_spill::get(std::uint64_t offset, std::vector<case_row>& into) const {
  return get_bytes(offset, into.data(), into.size() * sizeof(case_row));
}

platform::os_error row_spill::get_bytes(std::uint64_t offset, void* into, std::size_t count) const {
  return platform::read_at(file_.handle(), offset, static_cast<unsigned char*>(into), count);
}

row_sequence::~row_sequence() { forget_memory(); }

row_sequence::row_sequence(row_sequence&& other) noexcept
    : spill_(other.spill_),
      with_extras_(other.with_extras_),
      pieces_(std::move(other.pieces_)),
      size_(other.size_) {
  // The budget's count is not touched, as the rows only change hands; the emptied sequence has
  // nothing left to take off it when destroyed.
  other.pieces_.clear();
  other.size_ = 0;
}

row_sequence& row_sequence::operator=(row_sequence&& other) noexcept {
  if (this != &other) {
    // Must come before `spill_` is replaced: the rows dropped here were counted in the old spill.
    forget_memory();
    spill_ = other.spill_;
    with_extras_ = other.with_extras_;
    pieces_ = std::move(other.pieces_);
    size_ = other.size_;
    other.pieces_.clear();
    other.size_ = 0;
  }
  return *this;
}

// The rows this sequence held in memory no longer count against the spill's budget.
std::size_t row_sequence::row_piece::memory_units() const {
  // The division rounds down: if a row took 256 bytes, 10 rows with 300 bytes of extras would make
  // 11 units. A spilled piece has both members emptied and counts 0.
  return rows.size() + extras.size() / sizeof(case_row);
}

void row_sequence::forget_memory() noexcept {
  if (spill_ == nullptr) return;
  std::size_t held = 0;
  for (const row_piece& piece : pieces_) held += piece.memory_units();
  spill_->count_in_memory(-static_cast<std::ptrdiff_t>(held));
}

void row_sequence::set_last_extras(std::string_view bytes) {
  TORNEVIX_ASSERT(with_extras_ && !pieces_.empty());
  row_piece& last = pieces_.back();
  TORNEVIX_ASSERT(last.extra_ends.size() + 1 == last.count);
  // Only the change in whole units is counted, so the total matches what `forget_memory` and
  // `spill_piece` later take off.
  const std::size_t units_before = last.memory_units();
  last.extras.append(bytes);
  last.extra_ends.push_back(static_cast<std::uint32_t>(last.extras.size()));
  if (spill_ != nullptr) spill_->count_in_memory(static_cast<std::ptrdiff_t>(last.memory_units() - units_before));
}

case_row& row_sequence::emplace_back() {
  // A new piece starts only when the last is full, so every earlier piece has exactly 1024 rows
  // and `copy` can find a row by division.
  if (pieces_.empty() || pieces_.back().count == piece_rows) {
    // The full piece is spilled now and not with its last row, because the caller fills that row
    // through the returned reference. The next call may move or spill the rows, so the reference
    // must not be kept.
    if (!pieces_.empty() && spill_ != nullptr && spill_->over_budget()) spill_piece(pieces_.back());
    pieces_.emplace_back();  // grown as rows come: a small print-out takes little room
  }
  row_piece& last = pieces_.back();
  // The row's room first: when there is no memory for it, the sequence stays as it was.
  case_row& row = last.rows.emplace_back();
  ++last.count;
  ++size_;
  if (spill_ != nullptr) spill_->count_in_memory(1);
  return row;
}

// Does nothing when there are no rows or the last piece is already spilled. A row added after a
// short piece is spilled would land in its emptied `rows`, out of step with `count`.
void row_sequence::seal() {
  if (pieces_.empty() || pieces_.back().spilled) return;
  if (spill_ != nullptr && spill_->over_budget()) spill_piece(pieces_.back());
  if (!pieces_.back().spilled) {
    pieces_.back().rows.shrink_to_fit();
    pieces_.back().extras.shrink_to_fit();
  }
}

// Both writes are done before the piece is changed, so a failure of either leaves it whole in
// memory.
void row_sequence::spill_piece(row_piece& piece) {
  const std::optional<std::uint64_t> offset = spill_->put(piece.rows);
  if (!offset) return;  // it stays in memory
  // The 0 lets a piece without extras pass the check below; an empty optional means a failed
  // write.
  std::optional<std::uint64_t> extras_offset = 0;
  if (!piece.extras.empty()) extras_offset = spill_->put_bytes(piece.extras.data(), piece.extras.size());
  if (!extras_offset) return;  // it stays in memory, rows and extras
  // Must come before `rows` and `extras` are emptied, since the units are worked out from their
  // sizes.
  spill_->count_in_memory(-static_cast<std::ptrdiff_t>(piece.memory_units()));
  piece.offset = *offset;
  piece.extras_offset = *extras_offset;
  piece.extras_size = piece.extras.size();
  piece.spilled = true;
  piece.rows = std::vector<case_row>();  // its room given back, not only emptied
  piece.extras = std::string();
}

platform::os_error row_sequence::copy(std::size_t first, std::size_t count, std::vector<case_row>& into,
                                      std::vector<std::string>& extras) const {
  if (const platform::os_error error = copy(first, count, into); error != platform::os_error::none) return error;
  extras.clear();
  const std::size_t end = std::min(size_, first + count);
  std::string read_back;
  for (std::size_t at = first; at < end;) {
    const row_piece& piece = pieces_[at / piece_rows];
    const std::size_t from = at % piece_rows;
    const std::size_t taken = std::min(piece.count - from, end - at);
    // `extra_ends` holds running totals: with ends 10, 10 and 25, the second row has no bytes and
    // the third has bytes 10 to 24. Taking those two rows gives the stretch from 10 to 25.
    const std::size_t bytes_from = from == 0 ? 0 : piece.extra_ends[from - 1];
    const std::size_t bytes_to = piece.extra_ends[from + taken - 1];
    // A piece in the scratch file keeps no bytes in memory: its extras are read back.
    std::string_view bytes;
    if (!piece.spilled) bytes = std::string_view(piece.extras).substr(bytes_from, bytes_to - bytes_from);
    if (piece.spilled) {
      // One read fetches the stretch for all rows taken from this piece; `bytes` points into this
      // buffer, so the strings are made before the next piece reuses it.
      read_back.resize(bytes_to - bytes_from);
      const platform::os_error error =
          spill_->get_bytes(piece.extras_offset + bytes_from, read_back.data(), read_back.size());
      if (error != platform::os_error::none) return error;
      bytes = read_back;
    }
    std::size_t start = bytes_from;
    for (std::size_t r = from; r < from + taken; ++r) {
      extras.emplace_back(bytes.substr(start - bytes_from, piece.extra_ends[r] - start));
      start = piece.extra_ends[r];
    }
    at += taken;
  }
  return platform::os_error::none;
}

platform::os_error row_sequence::copy(std::size_t first, std::size_t count, std::vector<case_row>& into) const {
  into.clear();
  const std::size_t end = std::min(size_, first + count);
  std::vector<case_row> read_back;
  for (std::size_t at = first; at < end;) {
    const row_piece& piece = pieces_[at / piece_rows];
    const std::size_t from = at % piece_rows;
    // Cuts the stretch at the piece's end: 100 rows from row 1000 are 24 from the first piece and
    // 76 from the second. When `first` is at or past the end, the loop never runs and `into` stays
    // empty.
    const std::size_t taken = std::min(piece.count - from, end - at);
    if (piece.spilled) {
      read_back.resize(taken);
      const platform::os_error error = spill_->get(piece.offset + from * sizeof(case_row), read_back);
      if (error != platform::os_error::none) return error;
      into.insert(into.end(), read_back.begin(), read_back.end());
    } else {
      into.insert(into.end(), piece.rows.begin() + static_cast<std::ptrdiff_t>(from),
                  piece.rows.begin() + static_cast<std::ptrdiff_t>(from + taken));
    }
    at += taken;
  }
  return platform::os_error::none;
}

}  // namespace tornevix
