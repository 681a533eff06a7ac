// The tool's two text files and its console.
//
// Input lines follow the print-out's line rules: a lone CR, CR LF, or CR followed by several LF
// ends a line; an LF that does not follow a line-ending CR is text, and so is a CR right after
// such an LF; a 1Ah byte marks the end of the data and is never consumed; a line holds at most 255
// bytes. Output is text items and CR LF line ends, gathered in a buffer that reaches the file at
// every end of the run (normal end, failure report, break) and whenever it fills.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "classic/failure_report.hpp"
#include "classic/texts.hpp"
#include "platform/platform.hpp"

namespace tornevix {

inline constexpr std::size_t longest_line = 255;
inline constexpr std::size_t input_block_size = std::size_t{64} * 1024;
inline constexpr std::size_t output_buffer_size = std::size_t{64} * 1024;
inline constexpr int highest_file_number = 15;

enum class file_direction : std::uint8_t { closed, input, output };

// One open file. Input: the block buffer, how many bytes the last read put there and the next
// one to take. Output: the bytes written but not yet in the file.
struct open_file_record {
  file_direction direction = file_direction::closed;
  platform::file_handle handle = platform::no_file;
  std::unique_ptr<unsigned char[]> buffer;
  std::size_t capacity = 0;            // size of `buffer`
  std::size_t count = 0;               // input: bytes in the block; output: bytes waiting
  std::size_t next = 0;                // input: index of the next byte to take
  std::array<char, 255> line_bytes{};  // input: a line gathered across blocks
  // Input: the first lines read, each followed by LF, kept for a look at the file's layout.
  std::array<char, 3 * (longest_line + 1)> opening_lines{};
  std::size_t opening_length = 0;
  int opening_line_count = 0;
  bool source_exhausted = false;
  bool fill_blocks = false;          // input: read on after a short read until the block is full
  bool owns_handle = true;           // closed with the record (not so for standard input)
  bool first_block_current = false;  // input: the block is the file's first
  // Output: where each waiting item ends in the buffer and the place that wrote it, so that a
  // failing write is reported where the item it cut was written, as if nothing waited.
  std::vector<std::pair<std::size_t, failure_place>> waiting_items;
  // Input: where the last line read stood, counted by the line ends before it (a line cut at 255
  // bytes goes on in the next one on the same line), and the last line that was cut, 0 if none.
  std::uint64_t line_ends_taken = 0;
  std::uint64_t last_line_number = 0;
  std::uint64_t last_cut_line = 0;
  std::uint64_t bytes_before_block = 0;  // input: the source's bytes before the current block
  std::uint64_t last_line_offset = 0;    // input: where in the source the last line read began
  // Bytes served from memory instead of a file (tests, fuzzing), `chunk` at a time.
  const unsigned char* memory = nullptr;
  std::size_t memory_left = 0;
  std::string_view memory_after;                             // served once `memory` is used up
  std::atomic<std::uint64_t>* bytes_read_counter = nullptr;  // input: where the bytes read are added up
  std::size_t chunk = 0;
};

// The files of a run, by file number, and the text store their records take room in.
struct run_files {
  explicit run_files(text_store& store_) : store(&store_) {}
  text_store* store;
  std::array<open_file_record, highest_file_number + 1> by_number;
};

// File names reach the file system upper-cased (a to z only) and cut to 255 bytes.
std::string file_system_name(std::string_view name);

// Opens an existing file for reading and reads its first block.
void open_input_file(run_files& files, std::string_view name, int file_number, failure_place where);
// Serves `bytes` as if they were a file's, `chunk` bytes per block read (bytes must outlive it),
// then `after` (two pieces read as one, without joining them).
void open_input_memory(run_files& files, std::string_view bytes, std::size_t chunk, int file_number,
                       failure_place where, std::string_view after = {});
// Reads from a file the caller opened (the file mode's print-outs, standard input), each block
// filled as far as the file goes, so that the first holds the first 64 KiB even from a pipe.
// `owned`: the handle is closed with the file.
void open_input_handle(run_files& files, platform::file_handle handle, bool owned, int file_number,
                       failure_place where);
// The bytes of the input file's first block while it is still the one being read (empty after).
std::string_view first_block(const run_files& files, int file_number);
// Creates the file, or empties it, for writing from its start. A name that leads to a file open
// for input (through a hard link or a symbolic link) is refused with failure 75, before the file
// is touched.
void open_output_file(run_files& files, std::string_view name, int file_number, failure_place where);

// Which bytes end an input line. Classic: as above. Modern: CR LF, a lone CR and a lone LF each
// end a line (so CR LF LF is a line end and then an empty line). The 1Ah mark and the 255-byte
// cap are the same under both.
enum class line_rules : std::uint8_t { classic, modern };

// The next line's bytes, valid until the next read from the file; reading when no byte is left
// is failure 62. For lines that are only looked at; they take no room in the text store.
std::string_view read_line_bytes(run_files& files, int file_number, failure_place where,
                                 line_rules rules = line_rules::classic);
// The first 3 lines read from input file `file_number` so far, each followed by LF (empty when
// the file is not open for input).
std::string_view opening_lines(const run_files& files, int file_number);
// Reads the next line into `line`, reusing its room; reading when no byte is left is failure 62.
void read_line_into(run_files& files, int file_number, text& line, failure_place where,
                    line_rules rules = line_rules::classic);
text read_line(run_files& files, int file_number, failure_place where, line_rules rules = line_rules::classic);
bool at_end_of_file(run_files& files, int file_number, failure_place where);
// The line of input file `file_number` on which the last line read stood (from 1; 0 before the
// first), and the last line that was longer than 255 bytes and read as several (0 if none).
std::uint64_t last_line_number(const run_files& files, int file_number);
std::uint64_t last_cut_line_number(const run_files& files, int file_number);
// Where in its source (counting bytes from 0) the last line read of input file `file_number` began.
std::uint64_t last_line_offset(const run_files& files, int file_number);

// What an input file from which no line has been read yet still holds, for a reader that takes its
// bytes whole: its first block, then the rest of its bytes in memory or the handle to read them
// from; `ended` once the data end (the end of the file, or a 1Ah byte) lies in what was read.
struct remaining_input {
  std::string_view block;
  std::string_view memory;
  platform::file_handle handle = platform::no_file;
  bool ended = false;
  std::atomic<std::uint64_t>* bytes_read_counter = nullptr;
};
remaining_input remaining_input_of(const run_files& files, int file_number);
// Up to `capacity` bytes read from `handle`, 0 at its end; a pending break or termination signal
// ends the run as interrupted, and what the system reports stops it at `where`.
std::size_t read_raw_bytes(platform::file_handle handle, unsigned char* into, std::size_t capacity,
                           failure_place where);
// From now on the bytes read from input file `file_number` (as blocks, or whole through
// remaining_input_of) are added to `counter`, for a progress display.
// (What was read before is added at once.)
void count_bytes_read(run_files& files, int file_number, std::atomic<std::uint64_t>* counter);
// The size of input file `file_number` when it is a regular file.
std::optional<std::uint64_t> input_file_size(const run_files& files, int file_number);
void write_text(run_files& files, int file_number, std::string_view bytes, failure_place where);
void write_line_end(run_files& files, int file_number, failure_place where);

// Puts every waiting output byte into its file (a failure stops the run at the place of the item
// whose bytes the file did not take), then closes every open file. A failing close is not
// reported.
void close_all_files(run_files& files, failure_place where);
// Puts every waiting output byte into its file; a failure stops the run at the place of the item
// whose bytes the file did not take. For the failure stop, whose own failure comes after the
// bytes that wait.
void put_all_waiting_bytes(run_files& files);
// Closes every open file after putting what it can into the output files; reports nothing. For
// the failure stop and the break, which have their own end.
void close_all_files_quietly(run_files& files) noexcept;

// A pending stop signal (the keyboard break, termination, hang-up) ends the run: run_interrupted
// is thrown, which the run's top level turns into its own end. It is looked at by every line
// read, every block read and every console_write (whose text is then not shown), and a blocking
// open or read it cuts short ends the run the same way: whatever a reader built on these
// functions does, a stop signal is acted on within a line.
void act_on_pending_break();

// The console.
struct console_state {
  int width = 80;
  int column = 1;
};
void clear_console(console_state& console);
void console_write(console_state& console, std::string_view bytes);
void console_line_end(console_state& console);

}  // namespace tornevix
