#include "classic/numbered_files.hpp"

#include <algorithm>
#include <cstring>

#include "reading/os_failures.hpp"
#include "platform/precondition.hpp"
#include "platform/named_files.hpp"

namespace tornevix {

namespace {

constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char line_feed = 0x0A;
constexpr unsigned char end_of_data_mark = 0x1A;
constexpr int end_of_data = -1;

// What an open file record costs in the text store: the record itself, and for an input file
// the 128-byte block it has always been read in.
constexpr std::size_t file_record_room = 16;
constexpr std::size_t input_block_room = 128;

std::size_t record_room(const open_file_record& record) {
  return record.direction == file_direction::input ? file_record_room + input_block_room : file_record_room;
}

bool valid_file_number(int file_number) { return file_number >= 1 && file_number <= highest_file_number; }

// The record of an open file of the wanted direction, or failure 54.
open_file_record& record_for(run_files& files, int file_number, file_direction direction, failure_place where) {
  if (!valid_file_number(file_number)) fail_run(failure_number::file_not_open, where);
  open_file_record& record = files.by_number[static_cast<std::size_t>(file_number)];
  if (record.direction != direction) fail_run(failure_number::file_not_open, where);
  return record;
}

// Checks the name and the file number and takes room for the record; the record is then open.
open_file_record& start_opening(run_files& files, std::string_view name, int file_number,
                                file_direction direction, failure_place where) {
  if (name.empty()) fail_run(failure_number::empty_file_name, where);
  if (!valid_file_number(file_number)) fail_run(failure_number::file_not_open, where);
  open_file_record& record = files.by_number[static_cast<std::size_t>(file_number)];
  if (record.direction != file_direction::closed) fail_run(failure_number::file_already_open, where);
  record = open_file_record{};
  record.direction = direction;
  take_room(*files.store, record_room(record), where);
  return record;
}

void drop_record(run_files& files, open_file_record& record) noexcept {
  give_back_room(*files.store, record_room(record));
  record = open_file_record{};
}

// Stops the run for what the system reported; with a stop signal noted, as interrupted.
[[noreturn]] void stop_for(platform::os_error error, file_use use, failure_place where) {
  act_on_pending_break();
  stop_for_os_error(error, use, where);
}

// Fills the input block with the next bytes of the file (nothing once the file is exhausted).
void read_next_block(open_file_record& record, failure_place where) {
  record.first_block_current = false;
  record.bytes_before_block += record.count;
  record.count = 0;
  record.next = 0;
  if (record.source_exhausted) return;
  act_on_pending_break();
  if (record.handle == platform::no_file) {  // bytes served from memory
    if (record.memory_left == 0 && !record.memory_after.empty()) {
      record.memory = reinterpret_cast<const unsigned char*>(record.memory_after.data());
      record.memory_left = record.memory_after.size();
      record.memory_after = {};
    }
    const std::size_t count = std::min(record.chunk, record.memory_left);
    if (count != 0) std::memcpy(record.buffer.get(), record.memory, count);
    record.memory += count;
    record.memory_left -= count;
    record.count = count;
  } else {
    do {
      const platform::read_result got =
          platform::read_bytes(record.handle, record.buffer.get() + record.count, record.capacity - record.count);
      if (got.error != platform::os_error::none) stop_for(got.error, file_use::reading, where);
      if (got.count == 0) break;
      record.count += got.count;
    } while (record.fill_blocks && record.count < record.capacity);
  }
  if (record.bytes_read_counter != nullptr)
    record.bytes_read_counter->fetch_add(record.count, std::memory_order_relaxed);
  // The data end at the first 1Ah byte: the block ends there and nothing after it is read.
  if (const void* mark = std::memchr(record.buffer.get(), end_of_data_mark, record.count)) {
    record.count = static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - record.buffer.get());
    record.source_exhausted = true;
  }
  if (record.count == 0) record.source_exhausted = true;
}

// The next byte the file would deliver, or end_of_data at the end of its data (a block never
// holds the 1Ah mark or anything after it). Nothing is taken, so the end is met again by every
// later look.
int peek_byte(open_file_record& record, failure_place where) {
  if (record.next == record.count) read_next_block(record, where);
  if (record.next == record.count) return end_of_data;
  return record.buffer[record.next];
}

void give_buffer(open_file_record& record, std::size_t capacity) {
  record.buffer = std::make_unique<unsigned char[]>(capacity);
  record.capacity = capacity;
}

// Puts the waiting output bytes into the file; none or what the system reported. What the file
// took leaves the buffer even when the rest fails, so no byte can reach the file twice.
platform::os_error put_waiting_bytes(open_file_record& record) {
  if (record.count == 0) return platform::os_error::none;
  const platform::write_result put = platform::write_bytes(record.handle, record.buffer.get(), record.count);
  record.count -= put.written;
  if (record.count != 0) std::memmove(record.buffer.get(), record.buffer.get() + put.written, record.count);
  // The items the file took whole are gone; the others now end nearer the buffer's start.
  auto& items = record.waiting_items;
  std::size_t gone = 0;
  while (gone < items.size() && items[gone].first <= put.written) ++gone;
  items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(gone));
  for (auto& item : items) item.first -= put.written;
  return put.error;
}

// Puts the waiting bytes; a failure stops the run at the place of the first item not taken whole.
void put_waiting_bytes_or_stop(open_file_record& record, failure_place otherwise) {
  const platform::os_error error = put_waiting_bytes(record);
  if (error == platform::os_error::none) return;
  const failure_place where = record.waiting_items.empty() ? otherwise : record.waiting_items.front().second;
  stop_for(error, file_use::writing, where);
}

// Whether `system_name` leads to a file open for input: writing it would destroy what is read.
// When it cannot be told, the opening goes on and meets whatever the system reports.
bool names_an_input_file(const run_files& files, const std::string& system_name) {
  for (const open_file_record& record : files.by_number) {
    if (record.direction == file_direction::input && record.handle != platform::no_file &&
        platform::same_file(system_name, record.handle) == true)
      return true;
  }
  return false;
}

// Opens the named file for `direction`; an input file's first block is read at once.
void open_named_file(run_files& files, std::string_view name, int file_number, file_direction direction,
                     failure_place where) {
  open_file_record& record = start_opening(files, name, file_number, direction, where);
  const std::string system_name = file_system_name(name);
  const bool input = direction == file_direction::input;
  if (!input && names_an_input_file(files, system_name)) {
    drop_record(files, record);
    fail_run(failure_number::access_denied, where);
  }
  const platform::open_result opened =
      input ? platform::open_existing_for_reading(system_name) : platform::create_for_writing(system_name);
  if (opened.error != platform::os_error::none) {
    drop_record(files, record);
    stop_for(opened.error, input ? file_use::reading : file_use::writing, where);
  }
  record.handle = opened.handle;
  give_buffer(record, input ? input_block_size : output_buffer_size);
  if (input) read_next_block(record, where);
}

}  // namespace

std::string file_system_name(std::string_view name) {
  std::string formed(name.substr(0, 255));
  for (char& c : formed)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return formed;
}

void open_input_memory(run_files& files, std::string_view bytes, std::size_t chunk, int file_number,
                       failure_place where, std::string_view after) {
  open_file_record& record = start_opening(files, "memory", file_number, file_direction::input, where);
  const std::size_t block = std::max<std::size_t>(chunk, 1);
  give_buffer(record, block);
  record.memory = reinterpret_cast<const unsigned char*>(bytes.data());
  record.memory_left = bytes.size();
  record.memory_after = after;
  record.chunk = block;
  read_next_block(record, where);
  record.first_block_current = true;
}

void open_input_handle(run_files& files, platform::file_handle handle, bool owned, int file_number,
                       failure_place where) {
  open_file_record& record = start_opening(files, "handle", file_number, file_direction::input, where);
  record.handle = handle;
  record.owns_handle = owned;
  record.fill_blocks = true;
  give_buffer(record, input_block_size);
  read_next_block(record, where);
  record.first_block_current = true;
}

std::string_view first_block(const run_files& files, int file_number) {
  if (!valid_file_number(file_number)) return {};
  const open_file_record& record = files.by_number[static_cast<std::size_t>(file_number)];
  if (record.direction != file_direction::input || !record.first_block_current) return {};
  return {reinterpret_cast<const char*>(record.buffer.get()), record.count};
}

void open_input_file(run_files& files, std::string_view name, int file_number, failure_place where) {
  open_named_file(files, name, file_number, file_direction::input, where);
}

void open_output_file(run_files& files, std::string_view name, int file_number, failure_place where) {
  open_named_file(files, name, file_number, file_direction::output, where);
}

namespace {

// The index of the first byte from `from` (of `most`) that may end a line: CR, and under the
// modern rules LF as well; `most` when there is none.
std::size_t plain_run(const unsigned char* from, std::size_t most, line_rules rules) {
  const auto first = [from](unsigned char byte, std::size_t count) {
    const void* found = std::memchr(from, byte, count);
    return found == nullptr ? count : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - from);
  };
  // Today's lines end mostly in LF: a CR is only looked for before it.
  return first(carriage_return, rules == line_rules::modern ? first(line_feed, most) : most);
}

// After a line-ending CR: classic, every LF that follows belongs to the line end; modern, one.
void skip_line_feeds_after_carriage_return(open_file_record& record, failure_place where, line_rules rules) {
  const int most_line_feeds = rules == line_rules::modern ? 1 : -1;
  for (int skipped = 0; skipped != most_line_feeds && peek_byte(record, where) == line_feed; ++skipped)
    ++record.next;
}

// A line that lies across blocks, or holds a classic LF-then-CR, is gathered piece by piece.
std::string_view gather_line(open_file_record& record, failure_place where, line_rules rules, bool& ended) {
  char* const bytes = record.line_bytes.data();
  std::size_t length = 0;
  bool ended_at_carriage_return = false;
  while (length < longest_line) {
    if (peek_byte(record, where) == end_of_data) break;  // the end stays for the next read
    const unsigned char* from = record.buffer.get() + record.next;
    const std::size_t most = std::min(record.count - record.next, longest_line - length);
    const std::size_t plain = plain_run(from, most, rules);
    std::memcpy(bytes + length, from, plain);
    length += plain;
    record.next += plain;
    if (plain == most) continue;
    ++record.next;
    if (from[plain] == line_feed) {  // a lone LF, under the modern rules
      ended = true;
      break;
    }
    // A classic CR ends the line, unless it follows an LF of the text: then it is text too.
    if (rules == line_rules::modern || length == 0 ||
        static_cast<unsigned char>(bytes[length - 1]) != line_feed) {
      ended_at_carriage_return = true;
      break;
    }
    bytes[length++] = static_cast<char>(carriage_return);
  }
  if (ended_at_carriage_return) skip_line_feeds_after_carriage_return(record, where, rules);
  ended = ended || ended_at_carriage_return;
  return {bytes, length};
}

// The next line, and whether a line end closed it (not so for a line cut at 255 bytes, nor for
// the last line of data without an end).
std::string_view next_line_bytes(open_file_record& record, failure_place where, line_rules rules, bool& ended) {
  if (peek_byte(record, where) == end_of_data) fail_run(failure_number::read_past_end, where);
  record.last_line_offset = record.bytes_before_block + record.next;
  // Nearly every line lies within the block: its bytes are taken where they are.
  const unsigned char* from = record.buffer.get() + record.next;
  const std::size_t available = record.count - record.next;
  const std::size_t most = std::min(available, longest_line);
  const std::size_t end = plain_run(from, most, rules);
  if (end == most || (rules == line_rules::classic && end != 0 && from[end - 1] == line_feed))
    return gather_line(record, where, rules, ended);
  std::size_t after = end + 1;
  if (from[end] == carriage_return) {
    // The line feeds after the CR, as far as this block holds them (modern: one at most).
    const std::size_t feeds_end = rules == line_rules::modern ? std::min(after + 1, available) : available;
    while (after < feeds_end && from[after] == line_feed) ++after;
    // Line feeds that may go on in the next block, which takes this one's place: the line is
    // gathered instead.
    if (after == available && (rules == line_rules::classic || after == end + 1))
      return gather_line(record, where, rules, ended);
  }
  ended = true;
  record.next += after;
  return {reinterpret_cast<const char*>(from), end};
}

void keep_opening_line(open_file_record& record, std::string_view line) {
  if (record.opening_line_count == 3) return;
  // Three lines of at most 255 bytes, each with its LF, fill the room at most.
  TORNEVIX_ASSERT(line.size() <= longest_line);
  TORNEVIX_ASSERT(record.opening_length + line.size() + 1 <= record.opening_lines.size());
  ++record.opening_line_count;
  std::memcpy(record.opening_lines.data() + record.opening_length, line.data(), line.size());
  record.opening_length += line.size();
  record.opening_lines[record.opening_length++] = static_cast<char>(line_feed);
}

}  // namespace

std::string_view read_line_bytes(run_files& files, int file_number, failure_place where, line_rules rules) {
  act_on_pending_break();  // however long a search passes lines, a break ends it
  open_file_record& record = record_for(files, file_number, file_direction::input, where);
  bool ended = false;
  const std::string_view line = next_line_bytes(record, where, rules, ended);
  record.last_line_number = record.line_ends_taken + 1;
  if (ended) {
    ++record.line_ends_taken;
  } else if (line.size() == longest_line) {
    record.last_cut_line = record.last_line_number;
  }
  keep_opening_line(record, line);
  return line;
}

std::string_view opening_lines(const run_files& files, int file_number) {
  if (!valid_file_number(file_number)) return {};
  const open_file_record& record = files.by_number[static_cast<std::size_t>(file_number)];
  if (record.direction != file_direction::input) return {};
  return {record.opening_lines.data(), record.opening_length};
}

void read_line_into(run_files& files, int file_number, text& line, failure_place where, line_rules rules) {
  line.assign(*files.store, read_line_bytes(files, file_number, where, rules), where);
}

text read_line(run_files& files, int file_number, failure_place where, line_rules rules) {
  text line;
  read_line_into(files, file_number, line, where, rules);
  return line;
}

std::uint64_t last_line_number(const run_files& files, int file_number) {
  if (!valid_file_number(file_number)) return 0;
  return files.by_number[static_cast<std::size_t>(file_number)].last_line_number;
}

std::uint64_t last_line_offset(const run_files& files, int file_number) {
  if (!valid_file_number(file_number)) return 0;
  return files.by_number[static_cast<std::size_t>(file_number)].last_line_offset;
}

remaining_input remaining_input_of(const run_files& files, int file_number) {
  if (!valid_file_number(file_number)) return {};
  const open_file_record& record = files.by_number[static_cast<std::size_t>(file_number)];
  if (record.direction != file_direction::input) return {};
  return {{reinterpret_cast<const char*>(record.buffer.get()) + record.next, record.count - record.next},
          {reinterpret_cast<const char*>(record.memory), record.memory_left},
          record.handle,
          record.source_exhausted,
          record.bytes_read_counter};
}

void count_bytes_read(run_files& files, int file_number, std::atomic<std::uint64_t>* counter) {
  if (!valid_file_number(file_number) || counter == nullptr) return;
  open_file_record& record = files.by_number[static_cast<std::size_t>(file_number)];
  record.bytes_read_counter = counter;
  counter->fetch_add(record.bytes_before_block + record.count, std::memory_order_relaxed);
}

std::optional<std::uint64_t> input_file_size(const run_files& files, int file_number) {
  if (!valid_file_number(file_number)) return std::nullopt;
  const open_file_record& record = files.by_number[static_cast<std::size_t>(file_number)];
  if (record.direction != file_direction::input || record.handle == platform::no_file) return std::nullopt;
  return platform::regular_file_size(record.handle);
}

std::size_t read_raw_bytes(platform::file_handle handle, unsigned char* into, std::size_t capacity,
                           failure_place where) {
  act_on_pending_break();
  const platform::read_result got = platform::read_bytes(handle, into, capacity);
  if (got.error != platform::os_error::none) stop_for(got.error, file_use::reading, where);
  return got.count;
}

std::uint64_t last_cut_line_number(const run_files& files, int file_number) {
  if (!valid_file_number(file_number)) return 0;
  return files.by_number[static_cast<std::size_t>(file_number)].last_cut_line;
}

bool at_end_of_file(run_files& files, int file_number, failure_place where) {
  act_on_pending_break();
  return peek_byte(record_for(files, file_number, file_direction::input, where), where) == end_of_data;
}

void write_text(run_files& files, int file_number, std::string_view bytes, failure_place where) {
  open_file_record& record = record_for(files, file_number, file_direction::output, where);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  while (left != 0) {
    if (record.count == record.capacity) put_waiting_bytes_or_stop(record, where);
    const std::size_t taken = std::min(left, record.capacity - record.count);
    std::memcpy(record.buffer.get() + record.count, data, taken);
    record.count += taken;
    data += taken;
    left -= taken;
    record.waiting_items.emplace_back(record.count, where);
  }
}

void write_line_end(run_files& files, int file_number, failure_place where) {
  write_text(files, file_number, "\r\n", where);
}

void put_all_waiting_bytes(run_files& files) {
  for (open_file_record& record : files.by_number)
    if (record.direction == file_direction::output)
      put_waiting_bytes_or_stop(record, failure_place::close_files_at_end);
}

void close_all_files(run_files& files, failure_place where) {
  for (open_file_record& record : files.by_number)
    if (record.direction == file_direction::output) put_waiting_bytes_or_stop(record, where);
  close_all_files_quietly(files);
}

void close_all_files_quietly(run_files& files) noexcept {
  for (open_file_record& record : files.by_number) {
    if (record.direction == file_direction::closed) continue;
    if (record.direction == file_direction::output) put_waiting_bytes(record);
    if (record.handle != platform::no_file && record.owns_handle) platform::close_file(record.handle);
    drop_record(files, record);
  }
}

void act_on_pending_break() {
  if (!platform::break_pending()) return;
  platform::discard_pending_keystrokes();
  throw run_interrupted{};
}

// Console.

void clear_console(console_state& console) {
  console.width = platform::console_width();
  console.column = 1;
  platform::console_clear();
}

void console_write(console_state& console, std::string_view bytes) {
  act_on_pending_break();
  const auto width = static_cast<std::size_t>(console.width);
  if (static_cast<std::size_t>(console.column) - 1 + bytes.size() > width) console_line_end(console);
  while (!bytes.empty()) {
    // The characters up to the last column go out together; landing in it ends the line.
    const std::size_t room = width - static_cast<std::size_t>(console.column) + 1;
    const std::string_view piece = bytes.substr(0, room);
    platform::console_show(piece);
    console.column += static_cast<int>(piece.size());
    bytes.remove_prefix(piece.size());
    if (piece.size() == room) console_line_end(console);
  }
}

void console_line_end(console_state& console) {
  platform::console_next_line();
  console.column = 1;
}

}  // namespace tornevix
