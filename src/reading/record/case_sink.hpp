// Where the reading of a print-out puts its cases, in the print-out's order: each case read whole
// (its record, and with the details its details), and each broken case of the modern layout in its
// place (it has its number among the cases, and gives no row). The reading tells the broken cases
// in words itself (reading/print_out/print_out_reading.hpp).
//
// A reading in batches reads each batch's cases into rows of the batch's own, on a thread of the
// pool, and hands the batches on in order with the places of their broken cases.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "reading/record/case_details.hpp"
#include "reading/record/case_record.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

// The cases of one reading, in order. `details`: what the case states beyond its 41 values, when
// the details are read (none for a classic case, which states none of them).
class case_rows {
 public:
  case_rows() = default;
  virtual ~case_rows() = default;
  case_rows(const case_rows&) = delete;
  case_rows& operator=(const case_rows&) = delete;

  virtual void add(const case_record& record, const case_details* details) = 0;
};

// A case that broke the layout, and how many cases came before it in its batch (broken ones too):
// its place among the batch's rows. Its lines are counted from the print-out's start.
struct broken_case {
  read_failure failure;
  std::size_t cases_before = 0;
};

class case_sink : public case_rows {
 public:
  // A broken case here, after the cases added so far; `failure` its lines counted from the
  // print-out's start.
  virtual void add_broken(const read_failure& failure) = 0;
  // The rows of one batch, empty; called on any thread of the pool (what it makes shares nothing
  // with the sink).
  virtual std::unique_ptr<case_rows> new_batch() = 0;
  // A batch's rows (made by new_batch()) after those taken before, with its broken cases in their
  // places: `cases` in all, broken ones too.
  virtual void take_batch(case_rows& batch, std::size_t cases, std::span<const broken_case> broken) = 0;
};

}  // namespace tornevix
