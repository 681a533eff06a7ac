// The classic run's failure report: 'Error N  at pgm-ctr: L '. N says why (reading/record/failure.hpp);
// L says where: every place in the tool that can fail has its own fixed location number, so the
// same failure at the same place always shows the same location and two places never share one.
// The reading's steps are listed with the reading; the classic run's own steps here.
#pragma once

#include <cstdint>
#include <string>

#include "reading/record/failure.hpp"

namespace tornevix {

#define TORNEVIX_RUN_PLACES(X) \
  /* the run */                \
  X(open_print_out, 110)       \
  X(open_results_file, 120)    \
  X(close_files_at_end, 150)   \
  X(run_memory, 160)           \
  /* the results table */      \
  X(build_heading_row, 410)    \
  X(write_heading_row, 411)    \
  X(write_amount_item, 420)    \
  X(write_value_item, 421)     \
  X(write_field_tab, 422)      \
  X(write_row_end, 423)

enum class run_place : std::int32_t {
#define TORNEVIX_RUN_PLACE_ENUM(name, number) name = (number),
  TORNEVIX_RUN_PLACES(TORNEVIX_RUN_PLACE_ENUM)
#undef TORNEVIX_RUN_PLACE_ENUM
};

constexpr int location_number(run_place where) { return static_cast<int>(where); }

// What stopped a classic run: the failure number and the location of the place that met it, or
// a stop signal (the keyboard break, termination, hang-up), which ends it without a report.
struct run_failure {
  failure_number number = failure_number::other_file_failure;
  int location = 0;  // non-negative
  bool interrupted = false;
};

constexpr run_failure failure_at(failure_number number, run_place where) {
  return {number, location_number(where)};
}
constexpr run_failure failure_of(const read_failure& failure) {
  return {failure.number, location_number(failure.place), failure.interrupted};
}
constexpr run_failure stopped_run() { return {failure_number::other_file_failure, 0, true}; }

// The report as it appears after its console line end: 'Error 62  at pgm-ctr: 1234 '.
std::string failure_report_text(failure_number number, int location);

}  // namespace tornevix
