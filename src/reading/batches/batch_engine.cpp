// The engine's coordinator: it starts the batches' readings a few ahead, and takes them in order.
#include "reading/batches/batch_engine.hpp"

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include "reading/lines/line_steps.hpp"
#include "reading/record/os_failures.hpp"

namespace tornevix::batches {

namespace {

// A batch's bytes and its own reading.
struct own_reading {
  std::shared_ptr<const batch_bytes> batch;
  batch_outcome outcome;
};

// The take check: a batch's own reading is taken where it began exactly where the reading before
// it ended, its lines counted alike.
bool began_where_the_last_ended(const std::optional<reading_start>& own, const reading_start& resume) {
  if (!own) return false;
  const bool same_place = own->offset == resume.offset && own->at_print_out_start == resume.at_print_out_start;
  const bool lines_alike =
      own->first_case_start == resume.first_case_start && own->cut_before == resume.cut_before;
  return same_place && lines_alike;
}

class coordinator {
 public:
  coordinator(const unread_input& input, batch_source& source, const batch_layout& layout, work_pool* pool,
              case_sink& sink)
      : source_(source), layout_(layout), pool_(pool), sink_(sink), line_ends_before_(input.line_ends_before) {}
  coordinator(const coordinator&) = delete;
  coordinator& operator=(const coordinator&) = delete;
  // The readings still under way refer to this, the source and the sink: they end first.
  ~coordinator() { end_readings(); }

  std::optional<read_failure> read(batches_end& end) {
    std::optional<read_failure> failure;
    try {
      failure = take_batches();
    } catch (...) {
      end_readings();  // running out of memory, say
      throw;
    }
    end_readings();
    if (!failure && cases_ == 0) failure = layout_.without_a_case(any_batch_);
    end = {read_to_the_end_, line_ends_, source_.end_mark(mark_at_, rest_mark_), source_.counts_to_the_end()};
    return failure;
  }

 private:
  std::optional<read_failure> take_batches() {
    std::uint64_t line_ends_before = line_ends_before_;  // before the place the next case begins
    std::uint64_t line_before = 0;                       // the line read last before it
    reading_start resume = layout_.first_start();        // that place, in the first batch not taken
    line_ends_ = line_ends_before;
    start_readings();
    read_to_the_end_ = waiting_.empty();  // no byte at all
    while (!waiting_.empty()) {
      own_reading taken = wait(waiting_.front());
      waiting_.pop_front();
      source_.taken_before(batches_taken_++);  // those before this one
      const batch_bytes& batch = *taken.batch;
      if (auto failed = stop_failure(batch.stop, batch.error, layout_.stop_place())) return failed;
      if (batch.skipped) {
        start_readings();
        continue;
      }
      any_batch_ = true;
      if (resume.offset > batch.own().size()) {
        // The reading before ran on over all of this batch (a case read its heading as one of its
        // own lines): the next case begins in a batch after it.
        resume.offset -= batch.own().size();
        start_readings();
        continue;
      }
      std::optional<std::uint64_t> mark;
      std::optional<batch_outcome> counts = reading_that_counts(taken, resume, mark);
      if (!counts)
        return failure_at(failure_number_for(platform::os_error::device_fault, file_use::reading),
                          layout_.stop_place());
      batch_outcome& outcome = *counts;
      if (outcome.failure && outcome.failure->interrupted) return outcome.failure;
      give_to_sink(outcome, line_ends_before);
      if (outcome.failure) {
        layout_.count_lines_on(*outcome.failure, line_ends_before, line_before);
        read_to_the_end_ = outcome.reached_the_end;
        line_ends_ = line_ends_before + outcome.line_ends_read;
        mark_at_ = mark;
        return outcome.failure;
      }
      if (!outcome.next) {
        // The data ended in the batch's own bytes or in those after them, all of which were read.
        read_to_the_end_ = true;
        line_ends_ = line_ends_before + outcome.line_ends_read;
        mark_at_ = mark;
        break;
      }
      if (outcome.last_line != 0) line_before = line_ends_before + outcome.last_line;
      line_ends_before += outcome.line_ends_read;
      resume = *outcome.next;
      resume.offset -= batch.own().size();
      start_readings();
    }
    return std::nullopt;
  }

  // The reading that counts for the batch `taken` from `resume`: its own, where it began exactly
  // there (the take check), else one made again from there; and the rest of the print-out read in
  // one pass where that reading ran past its bytes. `mark`: where a 1Ah byte ended the data in what
  // it read. nullopt when the file's next read cannot be put where the rest begins.
  std::optional<batch_outcome> reading_that_counts(own_reading& taken, const reading_start& resume,
                                                   std::optional<std::uint64_t>& mark) {
    const batch_bytes& batch = *taken.batch;
    batch_outcome outcome = began_where_the_last_ended(taken.outcome.from, resume)
                                ? std::move(taken.outcome)
                                : layout_.read_from(batch_bytes_read::of(batch), resume, sink_);  // read again
    mark = batch.end_mark;
    if (!outcome.ran_past_its_bytes) return outcome;
    std::optional<batch_outcome> rest = read_the_rest(batch, resume);
    if (!rest) return std::nullopt;
    rest_mark_ = rest->mark;
    mark.reset();
    if (rest->mark.met) mark = batch.own_start + resume.offset + rest->mark_at;
    return rest;
  }

  // A batch's rows and broken cases handed to the sink, their lines counted from the print-out's
  // start (`line_ends_before` line ends before the batch's reading began).
  void give_to_sink(batch_outcome& outcome, std::uint64_t line_ends_before) {
    cases_ += outcome.cases;
    for (broken_case& broken : outcome.broken) count_lines_from(broken.failure, line_ends_before);
    if (outcome.rows) sink_.take_batch(*outcome.rows, outcome.cases, outcome.broken);
    outcome.rows.reset();
  }

  // A case, or the search for the next one, runs on past the bytes after the batch: the rest of
  // the print-out, from `resume` in the batch on, read in one pass. The readings ahead are of no
  // more use. nullopt when the file's next read cannot be put there.
  std::optional<batch_outcome> read_the_rest(const batch_bytes& batch, const reading_start& resume) {
    end_readings();
    std::optional<unread_input> rest = source_.rest_from(batch.own_start + resume.offset, held_);
    if (!rest) return std::nullopt;
    const look_back before = look_back_before(batch.before, batch.before_from_start, batch.own(), resume.offset);
    rest->before_from_start = before.from_start;
    rest->before = before.bytes;
    return layout_.read_rest(*rest, resume, sink_);
  }

  // How many batches may wait, with their readings under way: two for each thread of the pool and
  // two more, at most 16.
  std::size_t batches_waiting() const {
    constexpr std::size_t most_batches_waiting = 16;
    return pool_ == nullptr ? 2 : std::min<std::size_t>(most_batches_waiting, std::size_t{2} * pool_->size() + 2);
  }

  // Starts the own readings of the batches after those under way, up to as many as may wait: each
  // takes its bytes itself where the source allows it, else they are framed here first.
  void start_readings() {
    while (!all_started_ && waiting_.size() < batches_waiting()) {
      const std::uint64_t k = next_batch_;
      std::function<own_reading()> work;
      if (source_.taken_by_the_readers()) {
        if (k >= source_.batch_count().value_or(0)) {
          all_started_ = true;
          break;
        }
        work = [this, k] { return read_own(source_.batch(k), k); };
      } else {
        std::shared_ptr<const batch_bytes> framed = source_.batch(k);
        if (!framed) {
          all_started_ = true;
          break;
        }
        all_started_ = framed->stop != line_stop::none;
        work = [this, framed = std::move(framed), k] { return read_own(framed, k); };
      }
      ++next_batch_;
      if (pool_ != nullptr) {
        waiting_.push_back(pool_->submit(std::move(work)));
      } else {
        std::promise<own_reading> done;
        done.set_value(work());
        waiting_.push_back(done.get_future());
      }
    }
  }

  // Batch k's own reading, from its guess, where its bytes are there.
  own_reading read_own(std::shared_ptr<const batch_bytes> batch, std::uint64_t k) const {
    own_reading read;
    read.batch = std::move(batch);
    if (read.batch->stop == line_stop::none && !read.batch->skipped)
      read.outcome = layout_.read_own(batch_bytes_read::of(*read.batch), k == 0, sink_);
    return read;
  }

  own_reading wait(std::future<own_reading>& reading) {
    return pool_ != nullptr ? pool_->wait(reading) : reading.get();
  }

  // The readings still under way end before what they refer to, whatever they end with.
  void end_readings() noexcept {
    for (std::future<own_reading>& reading : waiting_) {
      if (!reading.valid() || pool_ == nullptr) continue;
      try {
        pool_->settle(reading);
      } catch (...) {
      }
    }
    waiting_.clear();
  }

  batch_source& source_;
  const batch_layout& layout_;
  work_pool* pool_;
  case_sink& sink_;
  std::uint64_t line_ends_before_;  // before the input
  std::deque<std::future<own_reading>> waiting_;
  std::uint64_t next_batch_ = 0;
  std::uint64_t batches_taken_ = 0;
  bool all_started_ = false;
  std::size_t cases_ = 0;
  bool any_batch_ = false;
  bool read_to_the_end_ = false;
  std::uint64_t line_ends_ = 0;
  std::optional<std::uint64_t> mark_at_;  // the 1Ah byte that ended the data, from the first byte
  data_end_mark rest_mark_;               // the 1Ah byte the reading of the rest met
  std::string held_;                      // the bytes the reading of the rest is given first
};

}  // namespace

std::optional<read_failure> read_in_batches(const unread_input& input, batch_source& source,
                                            const batch_layout& layout, work_pool* pool, case_sink& sink,
                                            batches_end& end) {
  coordinator reading(input, source, layout, pool, sink);
  return reading.read(end);
}

}  // namespace tornevix::batches
