// The classic run's results file cut by a file-size limit at every kind of byte of its rows: the
// run stops with 61, the file holds exactly the bytes before the cut, and the report names the
// place that wrote the item the cut byte belongs to, as if nothing had waited in a buffer: the
// heading row (411), an ingredient amount (420), a value (421), a tab between fields (422) or the
// row's CR LF (423). The cuts lie in the first buffer's worth of bytes, in a row that the 64 KiB
// buffer's end splits, and far on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

constexpr std::size_t buffer_bytes = 64 * 1024;
constexpr std::size_t amounts_per_row = 10;

// Blocks of ten ingredients with amounts of sixteen-digit texts, so that the amounts are more than
// half of each row. A larger `shift` moves every row after the first two: their first `shift / 16`
// amounts are 1 (a shorter text), and the names' leading blanks are `shift % 16` fewer in all.
std::string print_out_with_shift(std::size_t shift) {
  std::vector<case_block> blocks(600);
  std::size_t short_amounts = shift / 16;
  const std::size_t longer_names = shift % 16;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    blocks[b].ingredient_lines.clear();
    for (std::size_t i = 0; i < amounts_per_row; ++i) {
      const std::size_t blanks = 3 - std::min<std::size_t>(2, longer_names > 2 * i ? longer_names - 2 * i : 0);
      const std::string name = std::string(blanks, ' ') + "INGREDIENT " + std::to_string(i);
      const bool short_amount = b < 2 && short_amounts > 0;
      if (short_amount) --short_amounts;
      blocks[b].ingredient_lines.push_back(
          at_column(name, 41, short_amount ? "1" : "0." + std::to_string(123457 + 7 * b + i)));
    }
  }
  return print_out_of(blocks);
}

// The location the report names for a cut before byte `at` of the complete results `all`, by the
// layout of the file: the heading row is one item, a case row's fields are its amounts and then
// its values, tabs between them and CR LF at its end.
int location_of_cut(const std::string& all, std::size_t at) {
  const std::size_t heading_end = all.find("\r\n") + 2;
  if (at < heading_end) return 411;
  const std::size_t row_start = all.rfind('\n', at - 1) + 1;
  const auto tabs_before = static_cast<std::size_t>(std::count(
      all.begin() + static_cast<std::ptrdiff_t>(row_start), all.begin() + static_cast<std::ptrdiff_t>(at), '\t'));
  if (all[at] == '\t') return 422;
  if (all[at] == '\r' || all[at] == '\n') return 423;
  return tabs_before < amounts_per_row ? 420 : 421;
}

// The first byte at or after `from` whose cut names `location`: within the row that holds `from`,
// or anywhere after it.
std::size_t first_cut_naming(const std::string& all, std::size_t from, int location, bool same_row = true) {
  for (std::size_t at = from; at < all.size() && (!same_row || at == from || all[at - 1] != '\n'); ++at)
    if (location_of_cut(all, at) == location) return at;
  return std::string::npos;
}

TEST(ResultsFileCuts, EachCutNamesThePlaceOfTheItemItCut) {
  // A shift that puts the buffer's end among a row's amounts, with amounts and tabs after it.
  std::string all;
  std::string print_out;
  for (std::size_t shift = 0; shift < 16 * 2 * amounts_per_row && all.empty(); shift += 5) {
    print_out = print_out_with_shift(shift);
    const tool_run whole = run_tool_on(print_out);
    ASSERT_EQ(whole.exit_status, 0);
    ASSERT_TRUE(whole.results.has_value());
    const std::string& results = *whole.results;
    const std::size_t tab = first_cut_naming(results, buffer_bytes, 422);
    if (location_of_cut(results, buffer_bytes) == 420 && tab != std::string::npos &&
        first_cut_naming(results, tab, 420) != std::string::npos)
      all = results;
  }
  ASSERT_FALSE(all.empty()) << "no shift put the buffer's end among a row's amounts";
  ASSERT_GT(all.size(), 3 * buffer_bytes);

  std::vector<std::size_t> cuts = {10, all.find("\r\n"), all.find("\r\n") + 1};
  const std::size_t first_row = all.find("\r\n") + 2;
  for (const int location : {420, 422, 421, 423}) cuts.push_back(first_cut_naming(all, first_row, location));
  cuts.push_back(first_cut_naming(all, first_row, 423) + 1);  // the LF
  // The row the buffer's end splits: the first byte after it, an amount, a tab, a value, its end.
  cuts.push_back(buffer_bytes);
  for (const int location : {420, 422, 421, 423})
    cuts.push_back(first_cut_naming(all, buffer_bytes + 1, location));
  // Far on, in a later buffer's worth of bytes.
  for (const int location : {420, 421, 422})
    cuts.push_back(first_cut_naming(all, 3 * buffer_bytes - 7, location, false));

  for (const std::size_t cut : cuts) {
    ASSERT_NE(cut, std::string::npos);
    const tool_run run = run_tool_on(print_out, {.file_size_limit = static_cast<long>(cut)});
    EXPECT_EQ(run.exit_status, 61) << "cut at " << cut;
    EXPECT_EQ(run.console, failure_console(61, location_of_cut(all, cut))) << "cut at " << cut;
    EXPECT_EQ(run.results, all.substr(0, cut)) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace tornevix::testing
