// Print-outs whose reading in batches (about 512 KiB each) meets each check by which a batch's own
// reading is taken, or read again from where the reading before it ended, or the rest read in one
// pass: in the modern layout a case that reads the heading at a cut as one of its own lines (so
// that the reading after it begins past that heading), one that reads two (so that it runs over a
// whole batch), a long line that the bytes given to a batch's reading cut short inside a case, and
// a 1Ah byte in a last batch without a heading; in the classic layout a guess that misses a case, a
// guess inside a case, a case whose lines count on from a line longer than 64 KiB across the cut, a
// case that ends where the bytes given to a reading end, a line those bytes would cut short, and a
// case that runs on over two batches. Each is laid out at the offsets where the batches are cut
// (from a file and from a pipe alike, at multiples of 512 KiB) and tells a broken case after its
// cut or ends inside a case, so that the lines its messages name tell how the lines were counted.
// A reading in batches must give what one reading from the start gives, at every -j.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/print_out_builder.hpp"

#ifndef TORNEVIX_EXAMPLES_DIR
#error "TORNEVIX_EXAMPLES_DIR must name the examples folder"
#endif

namespace tornevix::testing {

struct batch_check_print_out {
  std::string name;
  std::string bytes;
};

namespace batch_check_parts {

inline constexpr std::size_t batch = std::size_t{512} * 1024;
// The bytes after a batch that its reading is given reach the first line end at least this far
// past it.
inline constexpr std::size_t after_margin = std::size_t{64} * 1024;

inline const std::string& normal_case() {
  static const std::string one = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  return one;
}

// A case of the modern layout whose chamber line holds a value beyond single precision: told, without a
// row, and the reading goes on.
inline std::string broken_case() {
  std::string one = normal_case();
  one.replace(one.find("   5 6 7"), 6, "   1E39 6");
  return one;
}

// Cases of the modern layout appended until `bytes` reaches `size`.
inline void cases_until(std::string& bytes, std::size_t size) {
  while (bytes.size() < size) bytes += normal_case();
}

// Lines of product numbers (no heading, no marker) appended until `bytes` ends at `end` exactly.
inline void filler_to(std::string& bytes, std::size_t end) {
  const std::string line = " SPECIES   CO 0.91022  CO2 0.01502  H2 1.10451  H2O 0.42001  N2 0.27233\r\n";
  if (end < bytes.size() + 3) throw std::logic_error("no room for a filler line");
  while (end - bytes.size() >= line.size() + 3) bytes += line;
  bytes += std::string(end - bytes.size() - 2, 'x') + "\r\n";
}

// A heading line that a case reads as a value line of its own: blanks, "Code", then 11 numbers.
inline const std::string eaten_heading = "        Code 1 2 3 4 5 6 7 8 9 10 11\r\n";

// A case without its shifting line, its filler lines before the performance block running on so
// that its frozen line ends where `bytes` reach `end`: the line after it is read as its shifting
// line.
inline void case_eating_the_next_line(std::string& bytes, std::size_t end) {
  const std::string& normal = normal_case();
  bytes += normal.substr(0, normal.find(" *** PERFORMANCE"));
  const std::string performance = normal.substr(normal.find(" *** PERFORMANCE"));
  const std::string upto_frozen = performance.substr(0, performance.find("   34 35"));
  filler_to(bytes, end - upto_frozen.size());
  bytes += upto_frozen;
}

// The same, its IMPULSE heading the line before `end`: the two lines after it are read as its
// frozen and shifting lines.
inline void case_eating_the_next_two_lines(std::string& bytes, std::size_t end) {
  const std::string& normal = normal_case();
  bytes += normal.substr(0, normal.find(" *** PERFORMANCE"));
  const std::string performance = normal.substr(normal.find(" *** PERFORMANCE"));
  const std::string upto_impulse = performance.substr(0, performance.find("   25 26"));
  filler_to(bytes, end - upto_impulse.size());
  bytes += upto_impulse;
}

// A case of the modern layout whose performance block stands in one long line that crosses `cut`: the
// IMPULSE heading, the frozen values and the shifting values in pieces of 255 bytes, the shifting
// piece beginning 12 bytes before `cut`, and the line running on 200 KiB after it, so that a
// reading given the bytes up to `cut` and 64 KiB after it is cut short inside the line.
inline void case_in_a_long_line(std::string& bytes, std::size_t cut) {
  const std::string& normal = normal_case();
  bytes += normal.substr(0, normal.find("   IMPULSE"));
  const auto piece = [](const std::string& text) { return text + std::string(255 - text.size(), ' '); };
  const std::size_t shifting_at = cut - 12;
  const std::size_t impulse_at = shifting_at - 2 * 255;
  // A short line first, so that the long line's pieces fall there.
  const std::size_t off = (impulse_at - bytes.size() - 3) % 255;
  bytes += std::string(off + 1, 'y') + "\r\n";
  while (bytes.size() < impulse_at) bytes += std::string(255, 'x');
  if (bytes.size() != impulse_at) throw std::logic_error("the pieces of the long line fall elsewhere");
  bytes += piece("   IMPULSE  IS EX") + piece("   25 26 27 28 29 30 31 32 33") +
           piece("   34 35 36 37 38 39 40 41 42 43") + std::string(200 * 1024, 'x') + "\r\n";
}

inline std::string example_print_out() {
  std::ifstream in(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The classic example's case blocks, each of 31 lines; the example's first line.
inline std::string classic_blocks() {
  const std::string example = example_print_out();
  return example.substr(example.find("\r\n") + 2);
}
inline std::string classic_first_line() {
  const std::string example = example_print_out();
  return example.substr(0, example.find("\r\n") + 2);
}
// Its first case block.
inline std::string classic_block() {
  const std::string blocks = classic_blocks();
  return blocks.substr(0, blocks.find(" CASE 2"));
}

// A classic block cut short inside its exhaust section: the print-out ends inside that case.
inline std::string cut_short(const std::string& block) { return block.substr(0, block.find(" EXHAUST") + 3); }

// Classic blocks appended while `bytes` stay below `size`.
inline void classic_blocks_until(std::string& bytes, std::size_t size) {
  const std::string block = classic_block();
  while (bytes.size() + block.size() < size) bytes += block;
}

// `block` with species lines before its first "THE MOL" line (a search passes them), `extra`
// bytes in all.
inline std::string with_species(std::string block, std::size_t extra) {
  std::string species;
  filler_to(species, extra);
  block.insert(block.find("THE MOL"), species);
  return block;
}

// Where in `block` the line that begins with `text` begins (after its `skip` earlier ones).
inline std::size_t line_of(const std::string& block, const std::string& text, int skip = 0) {
  std::size_t at = block.find("\r\n" + text) + 2;
  for (int s = 0; s < skip; ++s) at = block.find("\r\n" + text, at) + 2;
  return at;
}

}  // namespace batch_check_parts

inline std::vector<batch_check_print_out> batch_check_print_outs() {
  using namespace batch_check_parts;
  std::vector<batch_check_print_out> all;
  const std::string& normal = normal_case();
  const std::string body_without_heading = normal.substr(normal.find("\r\n") + 2);

  // The heading at the first cut read as the shifting line of the case before it: the batch
  // after the cut is read again from where that case ended; a broken case on either side of the
  // cut and one in a later batch, and the print-out ends inside its last case.
  {
    std::string bytes;
    cases_until(bytes, 300 * 1024);
    bytes += broken_case();
    cases_until(bytes, 450 * 1024);
    case_eating_the_next_line(bytes, batch + 100);
    bytes += eaten_heading + body_without_heading;
    for (int k = 0; k < 5; ++k) bytes += normal;
    bytes += broken_case();
    cases_until(bytes, 1300 * 1024);
    bytes += broken_case();
    cases_until(bytes, 1800 * 1024);
    bytes += normal.substr(0, normal.size() - 34);  // without its shifting line
    all.push_back({"heading read as a line of the case before.txt", bytes});
  }

  // The headings of two cuts, one line apart, read as the frozen and shifting lines of the case
  // before them: from a file, the reading before runs over the whole batch between them.
  {
    std::string bytes;
    cases_until(bytes, 450 * 1024);
    bytes += broken_case();
    case_eating_the_next_two_lines(bytes, 2 * batch - 10);
    bytes += eaten_heading + eaten_heading + body_without_heading;
    for (int k = 0; k < 5; ++k) bytes += normal;
    bytes += broken_case();
    cases_until(bytes, 2600 * 1024);
    bytes += broken_case();
    cases_until(bytes, 3000 * 1024);
    all.push_back({"two headings read as lines of the case before.txt", bytes});
  }

  // A case whose performance block stands in a line of about 1 MB, past the first cut: the bytes
  // given with the batches around it end inside that line, where the case's shifting line
  // stands (a reading given them would find the line short of values). From a file, they end
  // 1120 KiB into it; from a pipe, at the second cut, forced inside the line at 1280 KiB.
  for (const std::size_t cut : {std::size_t{1120} * 1024, std::size_t{1280} * 1024}) {
    std::string bytes;
    cases_until(bytes, 480 * 1024);
    case_in_a_long_line(bytes, cut);
    for (int k = 0; k < 5; ++k) bytes += normal;
    bytes += broken_case();
    cases_until(bytes, bytes.size() + 600 * 1024);
    all.push_back({"a case in a long line cut at " + std::to_string(cut / 1024) + " KiB.txt", bytes});
  }

  // A 1Ah byte in a last batch without a heading: from a file, the stretch after the last case's
  // batch holds none; from a pipe, the batch of the last case is cut inside the lines after it.
  // The 1Ah byte's line is counted through the last batch.
  {
    std::string bytes;
    cases_until(bytes, 1400 * 1024);
    bytes += broken_case() + normal;
    filler_to(bytes, 3 * batch + 20 * 1024);
    bytes += "\x1a" + std::string(100, 'z') + "\r\n" + normal;
    all.push_back({"a 1Ah byte after the last cut.txt", bytes});
  }
  // (The batch before the last read again from past a heading read at its cut: its reading, not
  // one started ahead, knows that the bytes given with it reach the data's end.)
  {
    std::string bytes;
    cases_until(bytes, 450 * 1024);
    case_eating_the_next_line(bytes, batch + 100);
    bytes += eaten_heading + body_without_heading;
    cases_until(bytes, 800 * 1024);
    bytes += broken_case() + normal;
    filler_to(bytes, bytes.size() + 700 * 1024);
    bytes += "\x1a" + std::string(100, 'z') + "\r\n" + normal;
    all.push_back({"a 1Ah byte in lines cut into a last batch.txt", bytes});
  }

  // A case that runs on over two batches (3 MB of product lines before its performance block),
  // with a broken case after it.
  {
    std::string bytes;
    cases_until(bytes, 400 * 1024);
    std::string long_case = normal;
    std::string products;
    filler_to(products, std::size_t{3} * 1024 * 1024);
    long_case.insert(long_case.find(" *** PERFORMANCE"), products);
    bytes += long_case;
    for (int k = 0; k < 5; ++k) bytes += normal;
    bytes += broken_case();
    cases_until(bytes, bytes.size() + 600 * 1024);
    all.push_back({"a case longer than two batches.txt", bytes});
  }

  const std::string block = classic_block();
  // The classic cut between a case's second "THE MOL" line and its end: the guess after the cut
  // lies a case further on than where the reading before it ended.
  {
    std::string bytes = classic_first_line();
    classic_blocks_until(bytes, batch - 3 * block.size());
    bytes += block;
    // The cut at the line after that THE MOL line.
    const std::size_t after_weight_line = block.find("\r\n", line_of(block, "THE MOL", 1)) + 2;
    bytes += with_species(block, batch - bytes.size() - after_weight_line);
    classic_blocks_until(bytes, std::size_t{1600} * 1024);
    bytes += cut_short(block);
    all.push_back({"classic guess past a case.txt", bytes});
  }
  // A classic case whose first ingredient line begins "THE MOL", its case line across the cut:
  // the guess after the cut (7 lines after that line, at the case's *** line) lies inside it.
  {
    std::string bytes = classic_first_line();
    classic_blocks_until(bytes, batch - 3 * block.size());
    bytes += with_species(block, batch - 4 - bytes.size() - block.size());
    std::string molasses = block;
    molasses.replace(line_of(molasses, "   AMMONIUM"), 21, "THE MOLASSES BINDER  ");
    bytes += molasses;
    classic_blocks_until(bytes, std::size_t{1600} * 1024);
    bytes += cut_short(block);
    all.push_back({"classic guess inside a case.txt", bytes});
  }
  // A classic case whose shifting line is 70 KiB long, its first 64 KiB (what the reader keeps of
  // a line) ending 155 bytes past the cut; the next case has eleven ingredient lines (failure 9,
  // which names the long line only when it is the case's own). The lines of the next case count
  // on from the long line as one.
  {
    std::string bytes = classic_first_line();
    classic_blocks_until(bytes, batch - std::size_t{64} * 1024 - 3 * block.size());
    std::string long_shifting = block;
    const std::size_t shifting = line_of(long_shifting, "   251.12");
    const std::size_t shifting_end = long_shifting.find("\r\n", shifting);
    long_shifting.insert(shifting_end, std::string(70 * 1024 - (shifting_end - shifting), ' '));
    bytes += with_species(long_shifting, batch + 155 - std::size_t{64} * 1024 - bytes.size() - shifting);
    std::string eleven = block;
    const std::size_t last_ingredient = line_of(eleven, "   HTPB");
    std::string more;
    const std::string htpb =
        eleven.substr(last_ingredient, eleven.find("\r\n", last_ingredient) - last_ingredient);
    for (int k = 4; k <= 11; ++k)
      more += at_column("   EXTRA " + std::to_string(k), htpb.find("14.000") + 1, " 1.000") + "\r\n";
    eleven.insert(eleven.find("\r\n", last_ingredient) + 2, more);
    bytes += eleven;
    classic_blocks_until(bytes, std::size_t{1600} * 1024);
    all.push_back({"classic line longer than 64 KiB across the cut.txt", bytes});
  }
  // A classic case that ends where the second cut is, so that the bytes given to the reading of
  // the first batch end with it: whether the data end there is not known from them.
  {
    std::string bytes = classic_first_line();
    classic_blocks_until(bytes, batch - 2 * block.size());
    bytes += with_species(block, 2 * batch - bytes.size() - block.size());
    classic_blocks_until(bytes, std::size_t{1600} * 1024);
    bytes += cut_short(block);
    all.push_back({"classic case ending at the second cut.txt", bytes});
  }
  // A classic case whose last line ends where the bytes given to the reading of the first batch
  // end (at the first line end 64 KiB after the cut): whether the data end there is not known from
  // them, and the rest is read in one pass.
  {
    std::string bytes = classic_first_line();
    classic_blocks_until(bytes, batch - 3 * block.size());
    const std::size_t shifting = line_of(block, "   251.12");
    const std::size_t shifting_length = block.find("\r\n", shifting) - shifting;
    bytes += with_species(block, batch + after_margin + 3 - shifting_length - bytes.size() - shifting);
    classic_blocks_until(bytes, std::size_t{1600} * 1024);
    bytes += cut_short(block);
    all.push_back({"classic case ending where the bytes after the cut end.txt", bytes});
  }
  // A classic case whose shifting line holds an LF (text by the classic rules) after its fifth
  // value, the first line end of the modern rules 64 KiB after the cut: the bytes given to the
  // reading of the first batch end there, inside the line, which they would cut short of values.
  {
    std::string bytes = classic_first_line();
    classic_blocks_until(bytes, batch - 3 * block.size());
    std::string with_line_feed = block;
    with_line_feed.insert(with_line_feed.find("5105.2 ", line_of(block, "   251.12")) + 7, "\n");
    const std::size_t shifting = line_of(block, "   251.12");
    bytes += with_species(with_line_feed, batch + after_margin - 20 - bytes.size() - shifting);
    classic_blocks_until(bytes, std::size_t{1600} * 1024);
    bytes += cut_short(block);
    all.push_back({"classic line feed where the bytes after the cut end.txt", bytes});
  }
  // A classic case whose species run on over 3 MB: its reading goes on past the next batch.
  {
    std::string bytes = classic_first_line();
    classic_blocks_until(bytes, 400 * 1024);
    bytes += with_species(block, std::size_t{3} * 1024 * 1024);
    classic_blocks_until(bytes, bytes.size() + 600 * 1024);
    bytes += cut_short(block);
    all.push_back({"classic case longer than two batches.txt", bytes});
  }
  return all;
}

}  // namespace tornevix::testing
