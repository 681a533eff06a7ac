// Failure numbers, failure locations and the one-line failure report.
//
// Whatever goes wrong stops the run with 'Error N  at pgm-ctr: L '. N says why (the table
// below); L says where: every place in the tool that can fail has its own fixed number, listed
// once in TORNEVIX_FAILURE_PLACES, so the same failure at the same place always shows the same
// location and two places never share one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tornevix {

// Why a run stopped. The numbers are the ones users have always seen in the report.
namespace failure_number {
inline constexpr int bad_argument = 5;        // text operation argument out of range; invalid numeric operation
inline constexpr int overflow = 6;            // number too large for its target; infinity or NaN to be written
inline constexpr int out_of_memory = 7;       // the system has no memory for a file call
inline constexpr int index_out_of_range = 9;  // table index outside 0 to 10
inline constexpr int division_by_zero = 11;
inline constexpr int text_store_full = 14;  // no room for a new text or an open file record
inline constexpr int text_too_long = 15;    // a joined text would pass 32767 characters
inline constexpr int other_file_failure = 51;
inline constexpr int file_not_found = 53;
inline constexpr int file_not_open = 54;  // wrong file number or direction
inline constexpr int file_already_open = 55;
inline constexpr int device_failure = 57;
inline constexpr int disk_full = 61;
inline constexpr int read_past_end = 62;
inline constexpr int empty_file_name = 64;
inline constexpr int too_many_files = 67;
inline constexpr int write_protected = 70;
inline constexpr int drive_not_ready = 71;
inline constexpr int medium_fault = 72;
inline constexpr int access_denied = 75;
inline constexpr int path_not_found = 76;
}  // namespace failure_number

// Every place that can fail, with its location number. Numbers are grouped by the part of the
// tool they belong to and never reused: a new place takes a new number.
#define TORNEVIX_FAILURE_PLACES(X)                                  \
  /* run driver */                                                  \
  X(open_print_out, 110)                                            \
  X(open_results_file, 120)                                         \
  X(discard_first_line, 130)                                        \
  X(case_pass_test, 140)                                            \
  X(close_files_at_end, 150)                                        \
  X(run_memory, 160)                                                \
  /* case block reader */                                           \
  X(skip_block_head, 210)                                           \
  X(read_ingredient_line, 220)                                      \
  X(store_ingredient_line, 221)                                     \
  X(cut_ingredient_name, 230)                                       \
  X(decode_ingredient_amount, 231)                                  \
  X(index_ingredient, 232)                                          \
  X(read_density_line, 240)                                         \
  X(decode_density_lb_per_cu_in, 241)                               \
  X(decode_density_g_per_cc, 242)                                   \
  X(search_chamber_marker, 250)                                     \
  X(read_to_chamber_line, 251)                                      \
  X(search_chamber_weight, 260)                                     \
  X(decode_chamber_weight, 261)                                     \
  X(read_to_exhaust_line, 262)                                      \
  X(search_exhaust_weight, 270)                                     \
  X(decode_exhaust_weight, 271)                                     \
  X(read_to_frozen_line, 272)                                       \
  X(read_shifting_line, 280)                                        \
  /* case block reader, today's layout */                           \
  X(search_case_heading, 510)                                       \
  X(read_modern_ingredient_line, 520)                               \
  X(store_modern_ingredient, 521)                                   \
  X(decode_modern_amount, 522)                                      \
  X(continue_ingredient_name, 523)                                  \
  X(search_density_line, 530)                                       \
  X(decode_modern_density_lb_per_cu_in, 531)                        \
  X(decode_modern_density_g_per_cc, 532)                            \
  X(search_chamber_section, 540)                                    \
  X(search_chamber_heading, 541)                                    \
  X(read_modern_chamber_line, 542)                                  \
  X(search_modern_chamber_weight, 543)                              \
  X(decode_modern_chamber_weight, 544)                              \
  X(search_exhaust_section, 550)                                    \
  X(search_exhaust_heading, 551)                                    \
  X(read_modern_exhaust_line, 552)                                  \
  X(search_modern_exhaust_weight, 553)                              \
  X(decode_modern_exhaust_weight, 554)                              \
  X(search_performance_heading, 560)                                \
  X(read_modern_frozen_line, 561)                                   \
  X(read_modern_shifting_line, 562)                                 \
  /* blank trimming and value list scan */                          \
  X(trim_blank, 310)                                                \
  X(scan_first_value, 320)                                          \
  X(scan_next_tail, 321)                                            \
  X(scan_next_value, 322)                                           \
  X(scan_position, 323)                                             \
  /* results table writer */                                        \
  X(build_heading_row, 410)                                         \
  X(write_heading_row, 411)                                         \
  X(write_amount_item, 420)                                         \
  X(write_value_item, 421)                                          \
  X(write_field_tab, 422)                                           \
  X(write_row_end, 423)                                             \
  /* texts: a copy made by assignment; every other text operation   \
     and every file operation reports at the place of its caller */ \
  X(copy_text, 610)

enum class failure_place : std::int32_t {
#define TORNEVIX_PLACE_ENUM(name, number) name = (number),
  TORNEVIX_FAILURE_PLACES(TORNEVIX_PLACE_ENUM)
#undef TORNEVIX_PLACE_ENUM
};

// What the file mode's words name beyond the number and the place: which value line a short one
// was, or that a search met the next case's heading rather than the end of the data.
enum class failure_detail : std::uint8_t {
  none,
  next_case_began,
  chamber_line,
  exhaust_line,
  frozen_line,
  shifting_line,
};

// The field of the print-out that could not be taken (a value beyond single precision), as much
// of it as fits.
struct failure_field {
  std::array<char, 40> chars{};
  std::uint8_t length = 0;
  std::string_view view() const { return {chars.data(), length}; }
};

// A stopped run: thrown by fail_run and caught once, at the top of the run, which reports it.
struct run_failure {
  int number;    // 1 to 255
  int location;  // non-negative
  failure_detail detail = failure_detail::none;
  int count = -1;  // the values found on a value line short of values; -1 when none counted
  failure_field field{};
};

// A keyboard break acted on at a console text: the run ends without a report.
struct run_interrupted {};

// Stops the run with failure `number` detected at `where`. Never returns.
[[noreturn]] void fail_run(int number, failure_place where);
// The same, for a search that met the next case's heading before what it looked for.
[[noreturn]] void fail_run_at_next_case(int number, failure_place where);
// The same, with what was counted: the values a short value line held (`detail` names the line).
[[noreturn]] void fail_run_counting(int number, failure_place where, failure_detail detail, int count);
// The same, naming the field (its first blank-separated piece) that could not be taken; `count`
// tells which of several fields of the step it was (from 1), -1 when the step has one.
[[noreturn]] void fail_run_on_field(int number, failure_place where, std::string_view field, int count = -1);

constexpr int location_number(failure_place where) { return static_cast<int>(where); }

// The report as it appears after its console line end: 'Error 62  at pgm-ctr: 1234 '.
std::string failure_report_text(int number, int location);

}  // namespace tornevix
