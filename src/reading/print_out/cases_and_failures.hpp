// The cases of a print-out as its reading hands them on: to the sink it was given, with the
// broken cases told in words in their places, and at the end what ended the reading. Every case,
// broken or not, has its number in the file, counted from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "reading/print_out/print_out_reading.hpp"
#include "reading/record/case_sink.hpp"
#include "reading/record/failure.hpp"
#include "reading/record/failure_words.hpp"

namespace tornevix {

// What the user is told of a failure met in case `case_number` (from 1), or before it: no case
// found, when the reading ended before any case began.
source_failure failure_in_words(std::uint32_t source, const read_failure& failure, std::size_t case_number);
// The failure of a print-out in which no case is found.
source_failure no_case_found(std::uint32_t source);
// The failure of a print-out whose bytes could not be read: `error`, as its failure number's words.
source_failure cannot_read(std::uint32_t source, platform::os_error error);

class cases_and_failures final : public case_sink {
 public:
  cases_and_failures(case_sink& rows, reading_outcome& outcome, std::uint32_t source)
      : rows_(rows), outcome_(outcome), source_(source) {}

  void add(const case_record& record, const case_details* details) override;
  void add_broken(const read_failure& failure) override;
  std::unique_ptr<case_rows> new_batch() override { return rows_.new_batch(); }
  void take_batch(case_rows& batch, std::size_t cases, std::span<const broken_case> broken) override;

  // The failure that ended the reading, if one did; `fault`: the fault of the print-out's text
  // where the data's end was met, which takes the place of what that end broke.
  void finish(std::optional<read_failure> failure, const std::optional<read_failure>& fault);

 private:
  case_sink& rows_;
  reading_outcome& outcome_;
  std::uint32_t source_;
  std::size_t cases_ = 0;                     // read so far, broken ones too
  bool last_broken_by_the_data_end_ = false;  // the last case read broke at the data's end
};

}  // namespace tornevix
