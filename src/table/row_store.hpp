// Where the converted rows of the file mode wait until the table is written. The table's heading
// names every ingredient column of every print-out, so no row can be written before the last
// print-out is read; the rows are kept in memory up to a budget and beyond it in a scratch file,
// so that the memory a run takes does not grow with the number of cases.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// The scratch file shared by the row sequences of one run, made when the first rows go to it.
// When it cannot be made or written, rows stay in memory: the run takes more memory but loses
// nothing.
class row_spill {
 public:
  // `budget`: how many rows all sequences together keep in memory before full pieces go to the
  // scratch file.
  explicit row_spill(std::size_t budget = default_budget);
  ~row_spill() = default;
  row_spill(const row_spill&) = delete;
  row_spill& operator=(const row_spill&) = delete;

  static constexpr std::size_t default_budget = std::size_t{8} * 1024;  // 2 MiB of rows

  // Whether more rows are in memory than the budget allows.
  bool over_budget() const { return in_memory_.load(std::memory_order_relaxed) > budget_; }
  void count_in_memory(std::ptrdiff_t change) { in_memory_.fetch_add(change, std::memory_order_relaxed); }

  // No scratch file is made (the open-file limit leaves no descriptor for it): every row stays in
  // memory.
  void do_without_file();

  // Puts the rows at the scratch file's end: where they start, or nullopt when they must stay in
  // memory. Safe from several threads at once.
  std::optional<std::uint64_t> put(const std::vector<case_row>& rows);
  // Reads back `into.size()` rows put at `offset`. Safe from several threads at once.
  platform::os_error get(std::uint64_t offset, std::vector<case_row>& into) const;
  // The same for bytes.
  std::optional<std::uint64_t> put_bytes(const void* bytes, std::size_t count);
  platform::os_error get_bytes(std::uint64_t offset, void* into, std::size_t count) const;
  // The tests look at what the scratch file holds from outside.
  friend struct row_spill_probe;

 private:
  std::ptrdiff_t budget_;
  std::atomic<std::ptrdiff_t> in_memory_{0};
  mutable std::mutex mutex_;
  platform::owned_file file_;
  std::uint64_t end_ = 0;
  bool unusable_ = false;  // the scratch file could not be made or written
};

// The rows of one print-out in order, in pieces of `piece_rows`: the pieces in memory, or put in
// the spill's scratch file once it is over its budget.
class row_sequence {
 public:
  static constexpr std::size_t piece_rows = 1024;

  // `spill`: where full pieces go when memory is over budget; none: all rows stay in memory.
  // `with_extras`: each row has its extras' bytes too (table/case_extras.hpp).
  explicit row_sequence(row_spill* spill = nullptr, bool with_extras = false)
      : spill_(spill), with_extras_(with_extras) {}
  ~row_sequence();
  row_sequence(row_sequence&& other) noexcept;
  row_sequence& operator=(row_sequence&& other) noexcept;
  row_sequence(const row_sequence&) = delete;
  row_sequence& operator=(const row_sequence&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // A new row after the others, value-initialised.
  case_row& emplace_back();
  void push_back(const case_row& row) { emplace_back() = row; }
  // With extras: a new row with its extras' bytes, both or neither: when there is no memory for
  // them (std::bad_alloc), the sequence stays as it was.
  void push_back(const case_row& row, std::string_view extras);
  // No row follows: the last piece goes to the scratch file too when memory is over budget, and
  // otherwise takes no more room than its rows.
  void seal();

  // Puts the rows from `first`, up to `count` of them, into `into` (replacing what it held);
  // fails only when the scratch file cannot be read back.
  platform::os_error copy(std::size_t first, std::size_t count, std::vector<case_row>& into) const;
  // The same with each row's extras' bytes in `extras` (with extras only).
  platform::os_error copy(std::size_t first, std::size_t count, std::vector<case_row>& into,
                          std::vector<std::string>& extras) const;

 private:
  struct row_piece {
    std::vector<case_row> rows;  // empty once put in the scratch file
    std::uint64_t offset = 0;    // where it is in the scratch file
    std::size_t count = 0;       // its rows, wherever they are
    bool spilled = false;
    // With extras: the rows' extras one after the other, and where each ends (in memory always).
    std::string extras;
    std::vector<std::uint32_t> extra_ends;
    std::uint64_t extras_offset = 0;  // where the extras are in the scratch file
    std::size_t extras_size = 0;
    std::size_t memory_units() const;  // what it counts against the budget, in rows
  };
  void spill_piece(row_piece& piece);
  void forget_memory() noexcept;

  row_spill* spill_;
  bool with_extras_ = false;
  std::vector<row_piece> pieces_;
  std::size_t size_ = 0;
};

}  // namespace tornevix
