// The classic run's two files by their numbers: 1 for the print-out (input), 2 for the results
// file (output). Each open file has a record in the run's text store. The print-out's bytes are
// read by the reading's line reader from the handle opened here; the results file is written as
// text items and CR LF line ends, gathered in a buffer that reaches the file at every end of the
// run (normal end, failure report, break) and whenever it fills. A failing write is reported at
// the place that wrote the item the file did not take whole, as if nothing had waited. A row of
// numbers is written straight into the buffer as one piece, whose items are told apart by its bytes
// when a write fails.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classic/failure_report.hpp"
#include "classic/text_store.hpp"
#include "numbers/decimal_mark.hpp"
#include "platform/owned_file.hpp"

namespace tornevix {

inline constexpr std::size_t output_buffer_size = std::size_t{64} * 1024;
inline constexpr int highest_file_number = 15;

enum class file_direction : std::uint8_t { closed, input, output };

// The places the parts of a row of numbers are written at: its first items, the others, the tabs
// between them and its CR LF.
struct number_row_places {
  run_place leading_item;
  run_place item;
  run_place tab;
  run_place row_end;
};

// One open file. Output: the bytes written but not yet in the file, and where each waiting item
// ends in the buffer with the location of the place that wrote it; a piece of a row of numbers
// with n leading items has the location -1 - n instead, and `row_tabs_before` counts the tabs of
// the first waiting piece's row that went into the file before it (a row cut by a full buffer).
struct open_file_record {
  file_direction direction = file_direction::closed;
  platform::owned_file file;
  std::unique_ptr<unsigned char[]> buffer;
  std::size_t count = 0;
  std::vector<std::pair<std::size_t, int>> waiting_items;
  std::size_t row_tabs_before = 0;
  number_row_places row_places{};
  // The bytes the file took, and the old bytes it kept when it opened (cut before it closes).
  std::uint64_t bytes_in_file = 0;
  std::uint64_t kept_bytes = 0;
};

// The files of a run, by file number, and the text store their records take room in.
struct run_files {
  explicit run_files(text_store& store_) : store(&store_) {}
  run_files(const run_files&) = delete;
  run_files& operator=(const run_files&) = delete;
  // However the run ends, no old bytes stay past those it wrote.
  ~run_files();
  text_store* store;
  std::array<open_file_record, highest_file_number + 1> by_number;
};

// File names reach the file system upper-cased (a to z only) and cut to 255 bytes.
std::string file_system_name(std::string_view name);

// Opens an existing file for reading (the reader reads it through input_handle()).
std::optional<run_failure> open_input_file(run_files& files, std::string_view name, int file_number,
                                           run_place where);
platform::file_handle input_handle(const run_files& files, int file_number);
// Creates the file, or empties it, for writing from its start. A name that leads to a file open
// for input (through a hard link or a symbolic link) is refused with failure 75, before the file
// is touched. An existing file may keep its bytes until they are written over
// (platform::open_for_rewriting): what is left of them past the bytes written is cut away when
// the file closes, at the run's end or at its stop, so the file holds what an emptied one would.
std::optional<run_failure> open_output_file(run_files& files, std::string_view name, int file_number,
                                            run_place where);

std::optional<run_failure> write_text(run_files& files, int file_number, std::string_view bytes, run_place where);
std::optional<run_failure> write_line_end(run_files& files, int file_number, run_place where);
// A row of numbers, as each were its number text (numbers/wide_number_text.hpp) written as an item
// in turn: the `leading` values each followed by a tab, then the others with a tab between two,
// then CR LF, at `places`. A value with no number text (infinity, NaN) is failure 6 at its item's
// place, before any of its bytes; the items before it stay written.
std::optional<run_failure> write_number_row(run_files& files, int file_number, std::span<const float> leading,
                                            std::span<const float> others, decimal_mark mark,
                                            const number_row_places& places);

// Puts every waiting output byte into its file; a failure is the place's of the item whose bytes
// the file did not take. For the failure stop, whose own failure comes after the bytes that wait.
std::optional<run_failure> put_all_waiting_bytes(run_files& files);
// Puts every waiting output byte into its file, then closes every open file (a failing close is
// not reported).
std::optional<run_failure> close_all_files(run_files& files, run_place where);
// Closes every open file after putting what it can into the output files; reports nothing. For
// the failure stop and the break, which have their own end.
void close_all_files_quietly(run_files& files) noexcept;

}  // namespace tornevix
