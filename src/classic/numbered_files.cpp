#include "classic/numbered_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "numbers/wide_number_text.hpp"
#include "platform/ascii_case.hpp"
#include "platform/named_files.hpp"
#include "reading/record/os_failures.hpp"

namespace tornevix {

namespace {

// What an open file record costs in the text store: the record itself, and for an input file
// the 128-byte block it has always been read in.
constexpr std::size_t file_record_room = 16;
constexpr std::size_t input_block_room = 128;

std::size_t record_room(file_direction direction) {
  return direction == file_direction::input ? file_record_room + input_block_room : file_record_room;
}

bool valid_file_number(int file_number) { return file_number >= 1 && file_number <= highest_file_number; }

open_file_record* record_of(run_files& files, int file_number) {
  return valid_file_number(file_number) ? &files.by_number[static_cast<std::size_t>(file_number)] : nullptr;
}

// What the system reported, as the run's stop at `location`; a stop signal that cut a blocking call
// short, or that is noted, ends the run as interrupted.
run_failure stop_for(platform::os_error error, file_use use, int location) {
  if (error == platform::os_error::interrupted || platform::break_pending()) return stopped_run();
  return {failure_number_for(error, use), location};
}

// Cuts away the old bytes an output file kept past those it took, once.
platform::os_error cut_old_bytes(open_file_record& record) noexcept {
  if (record.kept_bytes <= record.bytes_in_file) return platform::os_error::none;
  record.kept_bytes = 0;
  return platform::cut_file_at(record.file.handle(), record.bytes_in_file);
}

void drop_record(run_files& files, open_file_record& record) noexcept {
  static_cast<void>(cut_old_bytes(record));
  give_back_room(*files.store, record_room(record.direction));
  record = open_file_record{};
}

// A waiting piece of a row of numbers with `leading` leading items, by its location.
constexpr int row_piece(std::size_t leading) { return -1 - static_cast<int>(leading); }
constexpr bool is_row_piece(int location) { return location < 0; }
constexpr std::size_t leading_items_of(int location) { return static_cast<std::size_t>(-1 - location); }

std::size_t tabs_in(const unsigned char* first, const unsigned char* last) {
  return static_cast<std::size_t>(std::count(first, last, static_cast<unsigned char>('\t')));
}

// Puts the waiting output bytes into the file; none or what the system reported. What the file
// took leaves the buffer even when the rest fails, so no byte can reach the file twice.
platform::os_error put_waiting_bytes(open_file_record& record) {
  if (record.count == 0) return platform::os_error::none;
  unsigned char* const buffer = record.buffer.get();
  const platform::write_result put = platform::write_bytes(record.file.handle(), buffer, record.count);
  record.bytes_in_file += put.written;
  auto& items = record.waiting_items;
  std::size_t gone = 0;
  while (gone < items.size() && items[gone].first <= put.written) ++gone;
  // A row the file took a part of: its tabs in that part count as gone before the buffer.
  if (gone < items.size() && is_row_piece(items[gone].second)) {
    const std::size_t start = gone == 0 ? 0 : items[gone - 1].first;
    const std::size_t before = gone == 0 ? record.row_tabs_before : 0;
    record.row_tabs_before = before + (start < put.written ? tabs_in(buffer + start, buffer + put.written) : 0);
  }
  record.count -= put.written;
  if (record.count != 0) std::memmove(buffer, buffer + put.written, record.count);
  // The items the file took whole are gone; the others now end nearer the buffer's start.
  items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(gone));
  for (auto& item : items) item.first -= put.written;
  return put.error;
}

// The location of the first waiting byte: its item's, or in a row of numbers the place of the
// part it belongs to, told by the byte and by the tabs of its row before it.
int location_of_first_waiting_byte(const open_file_record& record) {
  const int location = record.waiting_items.front().second;
  if (!is_row_piece(location)) return location;
  const number_row_places& places = record.row_places;
  const unsigned char first = record.buffer[0];
  if (first == '\t') return location_number(places.tab);
  if (first == '\r' || first == '\n') return location_number(places.row_end);
  return location_number(record.row_tabs_before < leading_items_of(location) ? places.leading_item : places.item);
}

// Puts the waiting bytes; a failure is the place's of the first item not taken whole.
std::optional<run_failure> put_waiting_bytes_or_fail(open_file_record& record, int otherwise) {
  const platform::os_error error = put_waiting_bytes(record);
  if (error == platform::os_error::none) return std::nullopt;
  return stop_for(error, file_use::writing,
                  record.waiting_items.empty() ? otherwise : location_of_first_waiting_byte(record));
}

// A row of numbers going into an output file's buffer: its items are laid out where they go while
// the buffer has room for the longest, and copied in pieces around the buffer's end otherwise. The
// buffer is put into the file when it is full and more bytes come, as for any item.
class number_row_writer {
 public:
  number_row_writer(open_file_record& record, std::size_t leading) : record_(record), piece_(row_piece(leading)) {
    if (record_.waiting_items.empty()) record_.row_tabs_before = 0;  // the row starts the buffer
  }

  std::optional<run_failure> put_number(float value, decimal_mark mark, run_place where, bool tab_after) {
    if (!std::isfinite(value)) {
      end_piece();
      return failure_at(failure_number::overflow, where);
    }
    if (output_buffer_size - record_.count > number_text_room) {
      char* const at = reinterpret_cast<char*>(record_.buffer.get() + record_.count);
      std::size_t length = put_number_text(at, value, mark);
      if (tab_after) {
        at[length++] = '\t';
        ++tabs_;
      }
      record_.count += length;
      return std::nullopt;
    }
    char text[number_text_room];
    if (auto failed = copy({text, put_number_text(text, value, mark)}, where)) return failed;
    if (!tab_after) return std::nullopt;
    if (auto failed = copy("\t", record_.row_places.tab)) return failed;
    ++tabs_;
    return std::nullopt;
  }

  std::optional<run_failure> put_row_end() {
    if (auto failed = copy("\r\n", record_.row_places.row_end)) return failed;
    end_piece();
    return std::nullopt;
  }

 private:
  // The row's bytes in the buffer since the last piece end become a waiting piece.
  void end_piece() {
    auto& items = record_.waiting_items;
    const std::size_t start = items.empty() ? 0 : items.back().first;
    if (record_.count > start) items.emplace_back(record_.count, piece_);
  }

  std::optional<run_failure> copy(std::string_view bytes, run_place where) {
    while (!bytes.empty()) {
      if (record_.count == output_buffer_size) {
        end_piece();
        if (auto failed = put_waiting_bytes_or_fail(record_, location_number(where))) return failed;
        record_.row_tabs_before = tabs_;  // the buffer now starts inside the row
      }
      const std::size_t taken = std::min(bytes.size(), output_buffer_size - record_.count);
      std::memcpy(record_.buffer.get() + record_.count, bytes.data(), taken);
      record_.count += taken;
      bytes.remove_prefix(taken);
    }
    return std::nullopt;
  }

  open_file_record& record_;
  int piece_;
  std::size_t tabs_ = 0;
};

// Whether `system_name` leads to a file open for input: writing it would destroy what is read.
// When it cannot be told, the opening goes on and meets whatever the system reports.
bool names_an_input_file(const run_files& files, const std::string& system_name) {
  for (const open_file_record& record : files.by_number) {
    if (record.direction == file_direction::input && record.file.is_open() &&
        platform::same_file(system_name, record.file.handle()) == true)
      return true;
  }
  return false;
}

// Checks the name and the file number and takes room for the record, then opens the file.
std::optional<run_failure> open_named_file(run_files& files, std::string_view name, int file_number,
                                           file_direction direction, run_place where) {
  if (name.empty()) return failure_at(failure_number::empty_file_name, where);
  open_file_record* const record = record_of(files, file_number);
  if (record == nullptr) return failure_at(failure_number::file_not_open, where);
  if (record->direction != file_direction::closed) return failure_at(failure_number::file_already_open, where);
  if (auto full = take_room(*files.store, record_room(direction))) return failure_at(*full, where);
  record->direction = direction;
  const std::string system_name = file_system_name(name);
  const bool input = direction == file_direction::input;
  if (!input && names_an_input_file(files, system_name)) {
    drop_record(files, *record);
    return failure_at(failure_number::access_denied, where);
  }
  platform::rewrite_result opened{};
  if (input) {
    platform::open_result existing = platform::open_existing_for_reading(system_name);
    opened = {std::move(existing.file), existing.error, 0};
  } else {
    opened = platform::open_for_rewriting(system_name);
  }
  if (opened.error != platform::os_error::none) {
    drop_record(files, *record);
    return stop_for(opened.error, input ? file_use::reading : file_use::writing, location_number(where));
  }
  record->file = std::move(opened.file);
  record->kept_bytes = opened.kept_bytes;
  if (!input) record->buffer = std::make_unique<unsigned char[]>(output_buffer_size);
  return std::nullopt;
}

}  // namespace

run_files::~run_files() {
  for (open_file_record& record : by_number)
    if (record.direction == file_direction::output) static_cast<void>(cut_old_bytes(record));
}

std::string file_system_name(std::string_view name) { return platform::ascii_upper_cased(name.substr(0, 255)); }

std::optional<run_failure> open_input_file(run_files& files, std::string_view name, int file_number,
                                           run_place where) {
  return open_named_file(files, name, file_number, file_direction::input, where);
}

platform::file_handle input_handle(const run_files& files, int file_number) {
  if (!valid_file_number(file_number)) return platform::no_file;
  const open_file_record& record = files.by_number[static_cast<std::size_t>(file_number)];
  return record.direction == file_direction::input ? record.file.handle() : platform::no_file;
}

std::optional<run_failure> open_output_file(run_files& files, std::string_view name, int file_number,
                                            run_place where) {
  return open_named_file(files, name, file_number, file_direction::output, where);
}

std::optional<run_failure> write_text(run_files& files, int file_number, std::string_view bytes,
                                      run_place where) {
  open_file_record* const record = record_of(files, file_number);
  if (record == nullptr || record->direction != file_direction::output)
    return failure_at(failure_number::file_not_open, where);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  while (left != 0) {
    if (record->count == output_buffer_size)
      if (auto failed = put_waiting_bytes_or_fail(*record, location_number(where))) return failed;
    const std::size_t taken = std::min(left, output_buffer_size - record->count);
    std::memcpy(record->buffer.get() + record->count, data, taken);
    record->count += taken;
    data += taken;
    left -= taken;
    record->waiting_items.emplace_back(record->count, location_number(where));
  }
  return std::nullopt;
}

std::optional<run_failure> write_line_end(run_files& files, int file_number, run_place where) {
  return write_text(files, file_number, "\r\n", where);
}

std::optional<run_failure> write_number_row(run_files& files, int file_number, std::span<const float> leading,
                                            std::span<const float> others, decimal_mark mark,
                                            const number_row_places& places) {
  open_file_record* const record = record_of(files, file_number);
  if (record == nullptr || record->direction != file_direction::output) {
    // The first item's text is made before the file is looked at.
    const bool any_leading = !leading.empty();
    const run_place first_place = any_leading ? places.leading_item : places.item;
    if (!others.empty() || any_leading) {
      if (!std::isfinite(any_leading ? leading.front() : others.front()))
        return failure_at(failure_number::overflow, first_place);
    }
    return failure_at(failure_number::file_not_open, first_place);
  }
  record->row_places = places;
  number_row_writer row(*record, leading.size());
  for (const float value : leading)
    if (auto failed = row.put_number(value, mark, places.leading_item, true)) return failed;
  for (std::size_t i = 0; i < others.size(); ++i)
    if (auto failed = row.put_number(others[i], mark, places.item, i + 1 < others.size())) return failed;
  return row.put_row_end();
}

std::optional<run_failure> put_all_waiting_bytes(run_files& files) {
  for (open_file_record& record : files.by_number)
    if (record.direction == file_direction::output)
      if (auto failed = put_waiting_bytes_or_fail(record, location_number(run_place::close_files_at_end)))
        return failed;
  return std::nullopt;
}

std::optional<run_failure> close_all_files(run_files& files, run_place where) {
  for (open_file_record& record : files.by_number) {
    if (record.direction != file_direction::output) continue;
    if (auto failed = put_waiting_bytes_or_fail(record, location_number(where))) return failed;
    if (const platform::os_error cut = cut_old_bytes(record); cut != platform::os_error::none)
      return stop_for(cut, file_use::writing, location_number(where));
  }
  close_all_files_quietly(files);
  return std::nullopt;
}

void close_all_files_quietly(run_files& files) noexcept {
  for (open_file_record& record : files.by_number) {
    if (record.direction == file_direction::closed) continue;
    if (record.direction == file_direction::output) put_waiting_bytes(record);
    drop_record(files, record);  // the file closes with its record
  }
}

}  // namespace tornevix
