// The classic run's two files by their numbers: 1 for the print-out (input), 2 for the results
// file (output). Each open file has a record in the run's text store. The print-out's bytes are
// read by the reading's line reader from the handle opened here; the results file is written as
// text items and CR LF line ends, gathered in a buffer that reaches the file at every end of the
// run (normal end, failure report, break) and whenever it fills. A failing write is reported at
// the place that wrote the item the file did not take whole, as if nothing had waited.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classic/failure_report.hpp"
#include "classic/text_store.hpp"
#include "platform/owned_file.hpp"

namespace tornevix {

inline constexpr std::size_t output_buffer_size = std::size_t{64} * 1024;
inline constexpr int highest_file_number = 15;

enum class file_direction : std::uint8_t { closed, input, output };

// One open file. Output: the bytes written but not yet in the file, and where each waiting item
// ends in the buffer with the location of the place that wrote it.
struct open_file_record {
  file_direction direction = file_direction::closed;
  platform::owned_file file;
  std::unique_ptr<unsigned char[]> buffer;
  std::size_t count = 0;
  std::vector<std::pair<std::size_t, int>> waiting_items;
};

// The files of a run, by file number, and the text store their records take room in.
struct run_files {
  explicit run_files(text_store& store_) : store(&store_) {}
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
// is touched.
std::optional<run_failure> open_output_file(run_files& files, std::string_view name, int file_number,
                                            run_place where);

std::optional<run_failure> write_text(run_files& files, int file_number, std::string_view bytes, run_place where);
std::optional<run_failure> write_line_end(run_files& files, int file_number, run_place where);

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
