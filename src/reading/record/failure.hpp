// What stops the reading of a print-out: the failure number users see, the step of the reading
// where it was met, and what the file mode's words name beyond them. Readers return these as
// values; the classic run shows the number and the step's location number in its report, the file
// mode says it in words with the line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tornevix {

// Why a run or a print-out's reading stopped. The numbers are the ones users have always seen.
enum class failure_number : std::uint8_t {
  bad_argument = 5,        // text operation argument out of range; invalid numeric operation
  overflow = 6,            // number too large for its target; infinity or NaN to be written
  out_of_memory = 7,       // the system has no memory left
  index_out_of_range = 9,  // table index outside 0 to 10
  division_by_zero = 11,
  text_store_full = 14,  // no room for a new text or an open file record (the classic run)
  text_too_long = 15,    // a joined text would pass 32767 characters (the classic run)
  other_file_failure = 51,
  file_not_found = 53,
  file_not_open = 54,  // wrong file number or direction (the classic run)
  file_already_open = 55,
  device_failure = 57,
  disk_full = 61,
  read_past_end = 62,
  empty_file_name = 64,
  too_many_files = 67,
  write_protected = 70,
  drive_not_ready = 71,
  medium_fault = 72,
  access_denied = 75,
  path_not_found = 76,
};

// Every failure number the tool can report, in increasing order.
inline constexpr std::array all_failure_numbers{
    failure_number::bad_argument,       failure_number::overflow,           failure_number::out_of_memory,
    failure_number::index_out_of_range, failure_number::division_by_zero,   failure_number::text_store_full,
    failure_number::text_too_long,      failure_number::other_file_failure, failure_number::file_not_found,
    failure_number::file_not_open,      failure_number::file_already_open,  failure_number::device_failure,
    failure_number::disk_full,          failure_number::read_past_end,      failure_number::empty_file_name,
    failure_number::too_many_files,     failure_number::write_protected,    failure_number::drive_not_ready,
    failure_number::medium_fault,       failure_number::access_denied,      failure_number::path_not_found,
};

constexpr int number_of(failure_number number) { return static_cast<int>(number); }

// Every step of the reading that can fail, with the location number the classic run's report
// shows for it. Numbers are grouped by what they read and never reused: a new step takes a new
// number, and two steps never share one (the classic run's own steps are listed beside these in
// classic/failure_report.hpp, and the two lists are checked against each other there).
#define TORNEVIX_READING_PLACES(X)                           \
  /* a print-out by the classic rules */                     \
  X(discard_first_line, 130)                                 \
  X(case_pass_test, 140)                                     \
  X(skip_block_head, 210)                                    \
  X(read_ingredient_line, 220)                               \
  X(store_ingredient_line, 221)                              \
  X(cut_ingredient_name, 230)                                \
  X(decode_ingredient_amount, 231)                           \
  X(index_ingredient, 232)                                   \
  X(read_density_line, 240)                                  \
  X(decode_density_lb_per_cu_in, 241)                        \
  X(decode_density_g_per_cc, 242)                            \
  X(search_chamber_marker, 250)                              \
  X(read_to_chamber_line, 251)                               \
  X(search_chamber_weight, 260)                              \
  X(decode_chamber_weight, 261)                              \
  X(read_to_exhaust_line, 262)                               \
  X(search_exhaust_weight, 270)                              \
  X(decode_exhaust_weight, 271)                              \
  X(read_to_frozen_line, 272)                                \
  X(read_shifting_line, 280)                                 \
  /* blank trimming and the value list scan */               \
  X(trim_blank, 310)                                         \
  X(scan_first_value, 320)                                   \
  X(scan_next_tail, 321)                                     \
  X(scan_next_value, 322)                                    \
  X(scan_position, 323)                                      \
  /* a print-out of the modern layout */                     \
  X(search_case_heading, 510)                                \
  X(read_modern_ingredient_line, 520)                        \
  X(store_modern_ingredient, 521)                            \
  X(decode_modern_amount, 522)                               \
  X(continue_ingredient_name, 523)                           \
  X(search_density_line, 530)                                \
  X(decode_modern_density_lb_per_cu_in, 531)                 \
  X(decode_modern_density_g_per_cc, 532)                     \
  X(search_chamber_section, 540)                             \
  X(search_chamber_heading, 541)                             \
  X(read_modern_chamber_line, 542)                           \
  X(search_modern_chamber_weight, 543)                       \
  X(decode_modern_chamber_weight, 544)                       \
  X(search_exhaust_section, 550)                             \
  X(search_exhaust_heading, 551)                             \
  X(read_modern_exhaust_line, 552)                           \
  X(search_modern_exhaust_weight, 553)                       \
  X(decode_modern_exhaust_weight, 554)                       \
  X(search_performance_heading, 560)                         \
  X(read_modern_frozen_line, 561)                            \
  X(read_modern_shifting_line, 562)                          \
  /* a copy of a line kept (the classic run's text store) */ \
  X(copy_text, 610)

enum class failure_place : std::int32_t {
#define TORNEVIX_PLACE_ENUM(name, number) name = (number),
  TORNEVIX_READING_PLACES(TORNEVIX_PLACE_ENUM)
#undef TORNEVIX_PLACE_ENUM
};

constexpr int location_number(failure_place where) { return static_cast<int>(where); }

// What the file mode's words name beyond the number and the place: which value line a short one
// was, that a search met the next case's heading rather than the end of the data, or what made
// a print-out's UTF-16 text no UTF-16.
enum class failure_detail : std::uint8_t {
  none,
  next_case_began,
  chamber_line,
  exhaust_line,
  frozen_line,
  shifting_line,
  utf16_unpaired_surrogate,
  utf16_odd_byte_count,
};

// The field of the print-out that could not be taken (a value beyond single precision), as much
// of it as fits.
struct failure_field {
  std::array<char, 40> chars{};
  std::uint8_t length = 0;
  std::string_view view() const { return {chars.data(), length}; }
};

// The most of a line the file mode keeps: of a longer line it keeps the first 64 KiB and passes
// over the rest.
inline constexpr std::size_t longest_kept_line = std::size_t{64} * 1024;

// Why the reading of a print-out stopped before its end. `interrupted`: a stop signal (the
// keyboard break, termination, hang-up) cut it short; nothing else of the record counts then.
struct read_failure {
  failure_number number = failure_number::read_past_end;
  failure_place place = failure_place::search_case_heading;
  failure_detail detail = failure_detail::none;
  int count = -1;  // the values found on a value line short of values, or which field of the step
  failure_field field{};
  std::uint64_t line = 0;  // the print-out's line it was met on, from 1; 0 when it has none
  // A line of the failing case longer than 255 bytes, read as several (the classic run); in the file
  // mode one longer than 64 KiB, of which the first 64 KiB were read.
  std::uint64_t cut_line = 0;
  bool interrupted = false;
};

constexpr read_failure failure_at(failure_number number, failure_place where,
                                  failure_detail detail = failure_detail::none, int count = -1) {
  read_failure failure;
  failure.number = number;
  failure.place = where;
  failure.detail = detail;
  failure.count = count;
  return failure;
}

// The failure naming `field` (its first blank-separated piece, on one line); `count` tells which
// of several fields of the step it was (from 1), -1 when the step has one.
read_failure failure_on_field(failure_number number, failure_place where, std::string_view field, int count = -1);

inline read_failure stopped_by_signal() {
  read_failure failure;
  failure.interrupted = true;
  return failure;
}

}  // namespace tornevix
