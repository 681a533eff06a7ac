// The rows of the file mode kept until the table is written: in memory, or in the scratch file
// once memory is over its budget, and read back the same in any stretch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/row_store.hpp"

namespace tornevix {

// What the scratch file holds, seen from outside the row store.
struct row_spill_probe {
  static std::uint64_t scratch_bytes(const row_spill& spill) {
    const std::lock_guard<std::mutex> hold(spill.mutex_);
    return spill.end_;
  }
};

namespace {

case_row numbered(std::uint32_t source, std::uint32_t number) {
  case_row row;
  row.source = source;
  row.case_number = number;
  row.ingredient_count = 2;
  row.columns = {number % 7, number % 5};
  row.amounts = {static_cast<float>(number) * 0.5f, 1.0f / static_cast<float>(number)};
  for (std::size_t v = 0; v < row.values.size(); ++v) row.values[v] = static_cast<float>(number * 100 + v);
  return row;
}

bool same(const case_row& a, const case_row& b) {
  return a.source == b.source && a.case_number == b.case_number && a.ingredient_count == b.ingredient_count &&
         a.columns == b.columns && a.amounts == b.amounts && a.values == b.values;
}

// Two print-outs read at once, their rows added in turns, as two readers do.
struct two_sequences {
  explicit two_sequences(row_spill* spill, std::uint32_t first_count, std::uint32_t second_count)
      : first(spill), second(spill) {
    for (std::uint32_t n = 1; n <= std::max(first_count, second_count); ++n) {
      if (n <= first_count) first.push_back(numbered(0, n));
      if (n <= second_count) second.emplace_back() = numbered(1, n);
    }
    first.seal();
    second.seal();
  }
  row_sequence first;
  row_sequence second;
};

void expect_stretches(const row_sequence& rows, std::uint32_t source) {
  const std::size_t piece = row_sequence::piece_rows;
  struct stretch {
    std::size_t first;
    std::size_t count;
  };
  const stretch stretches[] = {{0, rows.size()}, {0, 1},           {piece - 1, 2},
                               {piece, piece},   {300, 2 * piece}, {rows.size() - 1, 5},
                               {rows.size(), 3}};
  for (const stretch s : stretches) {
    if (s.first > rows.size()) continue;
    std::vector<case_row> got{numbered(9, 9)};  // what it held is replaced
    ASSERT_EQ(rows.copy(s.first, s.count, got), platform::os_error::none);
    const std::size_t expected = std::min(s.count, rows.size() - s.first);
    ASSERT_EQ(got.size(), expected) << s.first << "+" << s.count;
    for (std::size_t r = 0; r < got.size(); ++r)
      ASSERT_TRUE(same(got[r], numbered(source, static_cast<std::uint32_t>(s.first + r + 1))))
          << "row " << s.first + r;
  }
}

// The row at `index` of `rows` is `expected`.
void expect_row(const row_sequence& rows, std::size_t index, const case_row& expected) {
  std::vector<case_row> got;
  ASSERT_EQ(rows.copy(index, 1, got), platform::os_error::none);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(same(got.front(), expected)) << "row " << index;
}

TEST(RowStore, RowsPutInTheScratchFileComeBackInOrder) {
  row_spill spill(0);  // every full piece, and every last one, goes to the scratch file
  const two_sequences rows(&spill, 2500, 1500);
  EXPECT_EQ(row_spill_probe::scratch_bytes(spill), (2500 + 1500) * sizeof(case_row));
  EXPECT_FALSE(spill.over_budget());
  expect_stretches(rows.first, 0);
  expect_stretches(rows.second, 1);
}

TEST(RowStore, RowsWithinTheBudgetStayInMemory) {
  row_spill spill(10 * row_sequence::piece_rows);
  const two_sequences rows(&spill, 2500, 1500);
  EXPECT_EQ(row_spill_probe::scratch_bytes(spill), 0u);
  expect_stretches(rows.first, 0);
  expect_row(rows.second, 1499, numbered(1, 1500));
}

TEST(RowStore, MemoryGivenBackIsCountedOnceTheRowsAreGone) {
  row_spill spill(row_sequence::piece_rows);
  {
    const two_sequences held(&spill, 600, 400);  // within the budget: all in memory
    EXPECT_EQ(row_spill_probe::scratch_bytes(spill), 0u);
  }
  // The rows above no longer count: these stay in memory too.
  two_sequences rows(&spill, 600, 400);
  EXPECT_EQ(row_spill_probe::scratch_bytes(spill), 0u);
  row_sequence moved = std::move(rows.first);
  EXPECT_EQ(moved.size(), 600u);
  expect_stretches(moved, 0);
}

// Extras' bytes of a length of their own for row `number`, which tell it apart.
std::string extras_of(std::uint32_t number) {
  return std::string(number % 13, static_cast<char>('a' + number % 26)) + std::to_string(number);
}

// One print-out's rows with their extras, in a spill whose budget keeps the first pieces in
// memory and puts the others in the scratch file, or puts them all there (0).
void expect_rows_with_their_extras(std::size_t budget) {
  row_spill spill(budget);
  row_sequence rows(&spill, true);
  for (std::uint32_t n = 1; n <= 3000; ++n) rows.push_back(numbered(0, n), extras_of(n));
  rows.seal();
  const std::size_t piece = row_sequence::piece_rows;
  for (const std::size_t first : {std::size_t{0}, piece - 1, piece, 2 * piece + 5, std::size_t{2999}}) {
    std::vector<case_row> got;
    std::vector<std::string> extras{"held before"};
    ASSERT_EQ(rows.copy(first, piece + 3, got, extras), platform::os_error::none);
    const std::size_t expected = std::min(piece + 3, rows.size() - first);
    ASSERT_EQ(got.size(), expected);
    ASSERT_EQ(extras.size(), expected);
    for (std::size_t r = 0; r < got.size(); ++r) {
      const auto number = static_cast<std::uint32_t>(first + r + 1);
      ASSERT_TRUE(same(got[r], numbered(0, number))) << "row " << number;
      ASSERT_EQ(extras[r], extras_of(number)) << "row " << number;
    }
  }
}

TEST(RowStore, RowsPutInTheScratchFileComeBackWithTheirOwnExtras) {
  expect_rows_with_their_extras(0);
  expect_rows_with_their_extras(row_sequence::piece_rows + 10);
}

TEST(RowStore, WithoutASpillEveryRowIsInMemory) {
  const two_sequences rows(nullptr, 3000, 10);
  expect_stretches(rows.first, 0);
  expect_row(rows.first, 2999, numbered(0, 3000));
}

}  // namespace
}  // namespace tornevix
