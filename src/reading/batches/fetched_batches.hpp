// Today's layout in batches whose bytes each reading takes for itself, where the print-out's bytes
// can be taken at any offset (in memory, or a regular file read at offsets): the coordinator reads
// no byte, so that reading the file is shared out among the threads as the cases are.
//
// Batch k begins at the first ingredient heading line right after a line end that lies in bytes
// k * batch_bytes to (k + 1) * batch_bytes (batch 0 at the first byte); a stretch without one is
// cut where it begins (never inside a CR LF), so that no batch holds more than two stretches
// however long a stretch without a case runs. A batch ends where the next begins. Its reading
// takes its own bytes, the last KiB before them (for a look back from its first case) and at least
// 64 KiB of the next batch's, up to a line end (for a case that runs on past the cut). A case, or
// a search for the next heading, that runs on past those is read with the rest of the print-out
// in one pass, a block at a time.
// Then the batches are checked and taken in order as reading/batches/modern_batches.hpp tells. The cuts
// depend on the bytes alone, so any number of threads gives the same cases, failure and lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/work_pool.hpp"
#include "reading/batches/framed_slots.hpp"
#include "reading/batches/modern_batches.hpp"
#include "reading/lines/line_steps.hpp"

namespace tornevix {

namespace batches {

// The print-out's bytes from where a reader stands, each taken where it lies: the rest of the
// current block, the rest of the bytes in memory, then a regular file from where it stands.
class batch_source {
 public:
  // nullopt when the file that follows can only be read in order (a pipe, a device).
  static std::optional<batch_source> of(const unread_input& input);

  std::uint64_t size() const { return block_.size() + memory_.size() + file_bytes_; }
  // The bytes from `offset` to `end` (at most size()) appended to `into`, fewer where the file
  // ends sooner (noted in the bound); false when a read failed or a stop signal cut it short
  // (`stop` and `error` then say which).
  bool append(std::uint64_t offset, std::uint64_t end, std::string& into, line_stop& stop,
              platform::os_error& error) const;
  std::atomic<std::uint64_t>* counter() const { return counter_; }
  // The bytes from `offset` on, for a reader that takes them in order (the file's next read put
  // there); nullopt when the file's next read cannot be placed.
  std::optional<unread_input> rest_from(std::uint64_t offset) const;

 private:
  std::string_view block_;
  std::string_view memory_;
  platform::file_handle file_ = platform::no_file;
  std::uint64_t file_start_ = 0;
  std::uint64_t file_bytes_ = 0;
  file_bound bound_;
  std::atomic<std::uint64_t>* counter_ = nullptr;
};

// One batch's bytes as its reading took them.
struct fetched_batch {
  std::string window;  // the bytes from `window_start` on
  std::uint64_t window_start = 0;
  std::uint64_t own_start = 0;  // where the batch begins, from the first byte
  std::size_t own_begin = 0;    // in `window`
  std::size_t own_end = 0;
  std::size_t after_end = 0;
  std::string before;  // the last KiB before the batch
  bool before_from_start = true;
  bool reaches_the_end = false;           // its own bytes and those after them reach the data's end
  bool skipped = false;                   // the data ended before its stretch
  bool unsure = false;                    // no line end soon after it: it is read with the rest
  std::optional<std::uint64_t> end_mark;  // a 1Ah byte the window met, from the first byte
  line_stop stop = line_stop::none;
  platform::os_error error = platform::os_error::none;

  std::string_view own() const { return std::string_view(window).substr(own_begin, own_end - own_begin); }
  std::string_view after() const { return std::string_view(window).substr(own_end, after_end - own_end); }
};

// What batch k's reading takes: `before` and `before_from_start` are the look back before the
// first byte.
fetched_batch fetch_batch(const batch_source& source, std::uint64_t k, std::size_t batch_bytes,
                          std::string_view before, bool before_from_start);

template <class Rows>
struct fetched_reading {
  std::shared_ptr<const fetched_batch> batch;
  batch_outcome<Rows> outcome;
};

template <class Rows, class Take>
class fetching_coordinator {
 public:
  fetching_coordinator(const batch_source& source, const unread_input& input, work_pool* pool, Take& take,
                       std::size_t batch_bytes, bool details)
      : source_(source),
        before_(input.before),
        before_from_start_(input.before_from_start),
        pool_(pool),
        take_(take),
        batch_bytes_(batch_bytes),
        details_(details),
        line_ends_before_(input.line_ends_before),
        batches_((source.size() + batch_bytes - 1) / batch_bytes) {}

  std::optional<read_failure> read() {
    std::optional<read_failure> failure;
    try {
      failure = take_batches();
    } catch (...) {
      end_readings();  // running out of memory, say: the readings still refer to the source
      throw;
    }
    end_readings();
    if (!failure && cases_ == 0)
      return failure_at(failure_number::read_past_end, failure_place::search_case_heading);
    return failure;
  }

  batches_end end() const {
    batches_end end{!stopped_ && read_to_the_end_, line_ends_, {}};
    if (end_mark_) end.end_mark = {true, source_.size() - *end_mark_ - 1};
    end.counted_to_the_end = true;
    return end;
  }

 private:
  std::size_t batches_waiting() const { return batches::batches_waiting(pool_, 1); }

  static std::optional<read_failure> fetching_failure(const fetched_batch& batch) {
    return stop_failure(batch.stop, batch.error, failure_place::search_case_heading);
  }

  std::optional<read_failure> take_batches() {
    std::uint64_t lines_before = line_ends_before_;
    std::size_t resume = 0;
    read_to_the_end_ = batches_ == 0;
    line_ends_ = lines_before;
    start_readings();
    while (!waiting_.empty()) {
      fetched_reading<Rows> read = pool_wait(waiting_.front());
      waiting_.pop_front();
      if (auto failed = fetching_failure(*read.batch)) {
        stopped_ = true;
        return failed;
      }
      const fetched_batch& batch = *read.batch;
      if (batch.skipped) {
        start_readings();
        continue;
      }
      if (resume > batch.own().size()) {
        // The reading before ran on over all of this batch (a case read its heading as one of its
        // own lines): the next case begins in a batch after it.
        lines_before += line_ends_in(batch.own());
        resume -= batch.own().size();
        start_readings();
        continue;
      }
      batch_outcome<Rows> outcome = outcome_of(read, resume);
      const std::uint64_t lines_to_start = outcome.line_ends_before_start;
      const std::uint64_t lines_of_own = outcome.line_ends_of_own;
      std::optional<std::uint64_t> mark = batch.end_mark;
      const bool read_rest = outcome.ran_past_its_bytes;
      if (read_rest) {
        if (auto failed = take_the_rest(batch, resume, outcome, mark)) return failed;
      }
      if (outcome.failure && outcome.failure->interrupted) return outcome.failure;
      if (auto failed = hand_on(outcome, lines_before + lines_to_start, cases_, take_)) return failed;
      if (!outcome.next_case) {
        // The data ended in the batch's own bytes or in those after them, all of which were read.
        read_to_the_end_ = true;
        line_ends_ = lines_before + outcome.line_ends_of_own + (read_rest ? 0 : line_ends_in(batch.after()));
        end_mark_ = mark;
        break;
      }
      lines_before += lines_of_own;
      resume = *outcome.next_case - batch.own().size();
      start_readings();
    }
    return std::nullopt;
  }

  // The readings still under way refer to the source and to this: they end before either does,
  // whatever they end with.
  void end_readings() noexcept {
    for (std::future<fetched_reading<Rows>>& reading : waiting_) {
      if (!reading.valid() || pool_ == nullptr) continue;
      try {
        pool_->wait(reading);
      } catch (...) {
      }
    }
    waiting_.clear();
  }

  // What a batch's reading gives from `resume` on: the workers' reading when it began there.
  batch_outcome<Rows> outcome_of(fetched_reading<Rows>& read, std::size_t resume) const {
    const fetched_batch& batch = *read.batch;
    if (batch.unsure) return left_to_the_rest<Rows>(batch.own(), resume);
    if (resume == 0) return std::move(read.outcome);
    return read_batch<Rows>(bytes_of(batch), resume);
  }

  // A case, or the search for the next one, runs on past the bytes after the batch: the rest of
  // the print-out read in one pass takes the place of `outcome`, and its end mark that of `mark`.
  // The readings ahead are of no more use.
  std::optional<read_failure> take_the_rest(const fetched_batch& batch, std::size_t resume,
                                            batch_outcome<Rows>& outcome, std::optional<std::uint64_t>& mark) {
    end_readings();
    std::optional<rest_outcome<Rows>> rest = read_the_rest(batch, resume, outcome.line_ends_before_start);
    if (!rest) {
      stopped_ = true;
      return failure_at(failure_number_for(platform::os_error::device_fault, file_use::reading),
                        failure_place::search_case_heading);
    }
    outcome = std::move(rest->outcome);
    mark.reset();
    if (rest->mark.met) mark = batch.own_start + resume + rest->mark_at;
    return std::nullopt;
  }

  // The print-out read on in one pass from `resume` in `batch`, its lines counted from there;
  // nullopt when the file's next read cannot be placed there.
  std::optional<rest_outcome<Rows>> read_the_rest(const fetched_batch& batch, std::size_t resume,
                                                  std::uint64_t line_ends_before_start) const {
    std::optional<unread_input> rest = source_.rest_from(batch.own_start + resume);
    if (!rest) return std::nullopt;
    const look_back before = look_back_before(batch.before, batch.before_from_start, batch.own(), resume);
    rest->before_from_start = before.from_start;
    rest->before = before.bytes;
    return read_rest<Rows>(*rest, line_ends_before_start, details_);
  }

  batch_bytes_read bytes_of(const fetched_batch& batch) const {
    return {batch.own(), batch.before, batch.before_from_start, batch.after(), batch.reaches_the_end, details_};
  }

  fetched_reading<Rows> pool_wait(std::future<fetched_reading<Rows>>& reading) {
    return pool_ != nullptr ? pool_->wait(reading) : reading.get();
  }

  // Starts the readings of the batches after those under way, up to as many as may wait.
  void start_readings() {
    while (next_batch_ < batches_ && waiting_.size() < batches_waiting()) {
      std::function<fetched_reading<Rows>()> work = [this, k = next_batch_] {
        fetched_reading<Rows> read;
        auto batch =
            std::make_shared<fetched_batch>(fetch_batch(source_, k, batch_bytes_, before_, before_from_start_));
        read.batch = batch;
        if (batch->stop == line_stop::none && !batch->skipped && !batch->unsure)
          read.outcome = read_batch<Rows>(bytes_of(*batch), 0);
        return read;
      };
      ++next_batch_;
      if (pool_ != nullptr) {
        waiting_.push_back(pool_->submit(std::move(work)));
      } else {
        std::promise<fetched_reading<Rows>> done;
        done.set_value(work());
        waiting_.push_back(done.get_future());
      }
    }
  }

  const batch_source& source_;
  std::string_view before_;
  bool before_from_start_;
  work_pool* pool_;
  Take& take_;
  std::size_t batch_bytes_;
  bool details_;
  std::uint64_t line_ends_before_;
  std::uint64_t batches_;
  std::uint64_t next_batch_ = 0;
  std::deque<std::future<fetched_reading<Rows>>> waiting_;
  std::size_t cases_ = 0;
  bool read_to_the_end_ = false;
  bool stopped_ = false;
  std::uint64_t line_ends_ = 0;
  std::optional<std::uint64_t> end_mark_;
};

}  // namespace batches

// The cases of a print-out of today's layout from what `input` still holds (no line read from it
// yet), their rows made by `Rows::add(const case_record&, const case_details*)` a batch at a time
// (the details given when `details` asks for them) and handed to `take(Rows&&,
// std::vector<broken_case>&&)` in order, with the batch's broken cases. `pool`: the threads
// that read the batches; none: all on this thread. `batch_bytes`: the batches' size, other than the default only
// to try the cuts often (the fuzz target). The failure that stopped the reading, if one did (62 at the heading
// search when no case is found), with its lines counted from the print-out's start: a broken case does not end
// it. `framing`: whether the batches take their own bytes where the bytes allow it (in memory, a
// regular file), or are framed in order whatever the bytes (for the checks of that framing).
enum class batch_framing : std::uint8_t { as_the_bytes_allow, in_order };

template <class Rows, class Take>
std::optional<read_failure> read_modern_in_batches(const unread_input& input, work_pool* pool, Take&& take,
                                                   std::size_t batch_bytes = batch_size, bool details = false,
                                                   batches_end* end = nullptr,
                                                   batch_framing framing = batch_framing::as_the_bytes_allow) {
  std::optional<batches::batch_source> source;
  if (framing == batch_framing::as_the_bytes_allow) source = batches::batch_source::of(input);
  if (source) {
    batches::fetching_coordinator<Rows, std::remove_reference_t<Take>> fetching(*source, input, pool, take,
                                                                                batch_bytes, details);
    std::optional<read_failure> failure = fetching.read();
    if (end != nullptr) *end = fetching.end();
    return failure;
  }
  batches::batch_coordinator<Rows, std::remove_reference_t<Take>> coordinator(input, pool, take, batch_bytes,
                                                                              details);
  std::optional<read_failure> failure = coordinator.read();
  if (end != nullptr) *end = coordinator.end();
  return failure;
}

}  // namespace tornevix
