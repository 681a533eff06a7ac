#include "reading/modern_batches.hpp"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <optional>

#include "reading/failure_words.hpp"
#include "reading/case_failure_words.hpp"
#include "table/case_rows.hpp"
#include "reading/modern_layout.hpp"

namespace tornevix {

namespace {

constexpr int print_out = 1;
constexpr std::size_t read_size = std::size_t{128} * 1024;
constexpr std::size_t blocks_per_batch_read = std::size_t{64} * 1024;  // the memory source's block
// Batches framed ahead of the one being taken: enough to keep every worker busy, and a bound on
// the memory a print-out's reading takes whatever its size.
constexpr std::size_t most_batches_waiting = 16;
std::size_t batches_waiting_for(const batch_workers* workers) {
  return workers == nullptr ? 2
                            : std::min<std::size_t>(most_batches_waiting, std::size_t{2} * workers->size() + 2);
}
constexpr unsigned char end_of_data_mark = 0x1A;

// Line ends by today's rules: an LF, or a CR that no LF follows. A batch never ends inside one:
// the next batch begins with a heading line, whose first byte is no LF. Every batch is counted
// whole, so both counts run without branches, in stretches short enough for a byte-wide
// counter, which the compiler turns into vector code.
std::uint64_t line_ends_in(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto* const at = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t last = bytes.size() - 1;
  std::uint64_t ends = 0;
  for (std::size_t from = 0; from < last; from += 255) {
    const std::size_t to = std::min(last, from + 255);
    std::uint8_t stretch = 0;
    for (std::size_t i = from; i < to; ++i)
      stretch = static_cast<std::uint8_t>(stretch + ((at[i] == '\n') | ((at[i] == '\r') & (at[i + 1] != '\n'))));
    ends += stretch;
  }
  return ends + static_cast<std::uint64_t>(at[last] == '\n' || at[last] == '\r');
}

// The first place from `from` where an ingredient heading line begins right after a line end, so
// that it begins a line whatever came before; npos when none lies whole in `bytes`.
std::size_t heading_after_line_end(std::string_view bytes, std::size_t from) {
  std::size_t at = from;
  for (;;) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos || end + 1 >= bytes.size()) return std::string_view::npos;
    std::size_t start = end + 1;
    if (bytes[end] == '\r' && bytes[start] == '\n') ++start;
    const std::size_t line_end = bytes.find_first_of("\r\n", start);
    if (line_end == std::string_view::npos) return std::string_view::npos;
    if (is_ingredient_heading(bytes.substr(start, std::min(line_end - start, longest_line)))) return start;
    at = start;
  }
}

// The print-out's bytes, cut into batches.
class batch_framer {
 public:
  batch_framer(const remaining_input& input, std::size_t batch_bytes)
      : input_(input), ended_(input.ended), batch_bytes_(batch_bytes) {
    pending_.assign(input.block);
  }

  // The next batch; nullopt when the bytes are all given out. The bytes read go out as they
  // lie: only what follows the cut is copied, to begin the next batch.
  std::optional<std::string> next() {
    for (;;) {
      const std::size_t cut = pending_.size() > batch_bytes_ ? heading_after_line_end(pending_, batch_bytes_)
                                                             : std::string_view::npos;
      if (cut != std::string_view::npos) {
        std::string next_batch = pending_.substr(cut);
        next_batch.reserve(batch_bytes_ + read_size);
        pending_.resize(cut);
        return std::exchange(pending_, std::move(next_batch));
      }
      if (ended_) {
        if (pending_.empty()) return std::nullopt;
        return std::exchange(pending_, {});
      }
      read_more();
    }
  }

  // Everything not yet given out, in one piece.
  std::string rest() {
    while (!ended_) read_more();
    return std::exchange(pending_, {});
  }

 private:
  void read_more() {
    const std::size_t before = pending_.size();
    if (!input_.memory.empty()) {
      const std::size_t taken = std::min(input_.memory.size(), read_size);
      pending_.append(input_.memory.substr(0, taken));
      input_.memory.remove_prefix(taken);
      if (input_.memory.empty() && input_.handle == platform::no_file) ended_ = true;
    } else if (input_.handle == platform::no_file || input_.ended) {
      ended_ = true;
    } else {
      pending_.resize(before + read_size);
      const std::size_t got =
          read_raw_bytes(input_.handle, reinterpret_cast<unsigned char*>(pending_.data() + before), read_size,
                         failure_place::search_case_heading);
      pending_.resize(before + got);
      if (got == 0) ended_ = true;
      if (input_.bytes_read_counter != nullptr)
        input_.bytes_read_counter->fetch_add(got, std::memory_order_relaxed);
    }
    // The data end at the first 1Ah byte: nothing after it is read.
    const std::size_t mark = pending_.find(static_cast<char>(end_of_data_mark), before);
    if (mark != std::string::npos) {
      pending_.resize(mark);
      ended_ = true;
    }
  }

  remaining_input input_;
  bool ended_;
  std::size_t batch_bytes_;
  std::string pending_;
};

// What reading one batch gave.
struct batch_outcome {
  std::vector<ingredient_column> columns;
  std::vector<case_row> rows;  // columns of `columns`; their case numbers are given later
  std::optional<run_failure> failure;
  std::uint64_t failure_line = 0;  // counted from 1 at the reading's start
  std::uint64_t cut_line = 0;      // a line of the failing case read as several, 0 if none
  // Where the next case's heading begins, from the batch's start; nullopt once the data ended.
  std::optional<std::size_t> next_case;
  bool ran_past_its_bytes = false;  // the reading needed bytes beyond those it was given
  bool interrupted = false;
  std::uint64_t line_ends_before_start = 0;  // in the batch's own bytes before `start`
  std::uint64_t line_ends_of_own = 0;        // in all of the batch's own bytes
};

// Reads the cases whose headings begin in the batch's bytes `own`, from `start` on. `after` is the
// next batch's, for a case that runs on; `all_of_the_rest`: they reach the print-out's end.
batch_outcome read_batch(std::string_view own_bytes, std::string_view after, std::size_t start,
                         bool all_of_the_rest) {
  const std::size_t own = own_bytes.size();
  batch_outcome outcome;
  outcome.line_ends_before_start = line_ends_in(own_bytes.substr(0, start));
  outcome.line_ends_of_own = outcome.line_ends_before_start + line_ends_in(own_bytes.substr(start));
  text_store store;
  run_files files(store);
  text line;
  case_record record;
  column_keeper keeper{outcome.columns};
  std::uint64_t case_line = 1;
  try {
    try {
      open_input_memory(files, own_bytes.substr(start), blocks_per_batch_read, print_out,
                        failure_place::open_print_out, after);
      for (;;) {
        if (!find_case_heading(files, line)) {
          outcome.ran_past_its_bytes = !all_of_the_rest;
          break;
        }
        const std::size_t heading = start + last_line_offset(files, print_out);
        if (heading >= own) {  // the next batch's first case, or one after it
          outcome.next_case = heading;
          break;
        }
        case_line = last_line_number(files, print_out);
        read_modern_case_block(files, line, record);
        case_row& row = outcome.rows.emplace_back();
        keeper.place(record, row);
        fill_values(record, row);
      }
    } catch (const run_failure& failure) {
      if (failure.number == failure_number::read_past_end && failure.detail == failure_detail::none &&
          !all_of_the_rest) {
        outcome.ran_past_its_bytes = true;
      } else {
        outcome.failure = failure;
        outcome.failure_line = last_line_number(files, print_out);
        const std::uint64_t cut = last_cut_line_number(files, print_out);
        outcome.cut_line = cut >= case_line ? cut : 0;
      }
    } catch (const std::bad_alloc&) {
      outcome.failure = run_failure{failure_number::out_of_memory, location_number(failure_place::run_memory)};
      outcome.failure_line = 0;
    }
  } catch (const run_interrupted&) {
    outcome.interrupted = true;
  }
  close_all_files_quietly(files);
  return outcome;
}

// One batch and what is known of its reading.
struct batch_slot {
  std::shared_ptr<const std::string> bytes;
  std::shared_ptr<const std::string> next_bytes;  // the next batch's, once framed
  bool last = false;                              // no batch follows
  std::optional<std::future<batch_outcome>> reading;
};

// Puts a batch's rows after those taken before, their columns renumbered as the print-out's.
void take_rows(print_out_result& result, batch_outcome& outcome, std::uint32_t source) {
  std::vector<std::uint32_t> columns(outcome.columns.size());
  for (std::size_t c = 0; c < outcome.columns.size(); ++c) {
    const auto found = std::find(result.columns.begin(), result.columns.end(), outcome.columns[c]);
    columns[c] = static_cast<std::uint32_t>(found - result.columns.begin());
    if (found == result.columns.end()) result.columns.push_back(outcome.columns[c]);
  }
  for (case_row& row : outcome.rows) {
    row.source = source;
    row.case_number = static_cast<std::uint32_t>(result.rows.size() + 1);
    for (std::size_t i = 0; i < row.ingredient_count; ++i) row.columns[i] = columns[row.columns[i]];
    result.rows.push_back(row);
  }
  outcome.rows = std::vector<case_row>();
}

class batch_coordinator {
 public:
  batch_coordinator(run_files& files, std::uint32_t source, batch_workers* workers, row_spill* spill,
                    std::size_t batch_bytes)
      : framer_(remaining_input_of(files, print_out), batch_bytes), source_(source), workers_(workers) {
    result_.rows = row_sequence(spill);
  }

  // The print-out's cases; a failure of the framing's reading (a device fault) or a break ends it
  // after the rows taken so far.
  print_out_result read() {
    read_guarded(
        result_, source_, [&] { take_batches(); },
        [&](const run_failure& failure) {
          return source_failure{source_, failure.number, 0,
                                case_failure_words(failure, {result_.rows.size() + 1, 0})};
        });
    if (!result_.failure && !result_.interrupted && result_.rows.empty())
      result_.failure = no_case_found(source_);
    result_.rows.seal();
    return std::move(result_);
  }

 private:
  void take_batches() {
    print_out_result& result = result_;
    std::uint64_t lines_before = 0;  // line ends in the batches already taken
    std::size_t resume = 0;          // where in the first waiting batch the next case begins
    frame_ahead();
    while (!slots_.empty()) {
      batch_slot& slot = slots_.front();
      std::optional<batch_outcome> outcome;
      if (resume == 0) {
        outcome = slot.reading->get();
      } else {
        outcome =
            read_batch(*slot.bytes, slot.next_bytes ? std::string_view(*slot.next_bytes) : std::string_view(),
                       resume, reaches_the_end(0));
      }
      const std::uint64_t lines_to_start = outcome->line_ends_before_start;
      const std::uint64_t lines_of_own = outcome->line_ends_of_own;
      if (outcome->ran_past_its_bytes) {
        // A case runs on past the next batch: the rest of the print-out is read in one piece.
        std::string rest = *slot.bytes;
        for (std::size_t s = 1; s < slots_.size(); ++s) rest += *slots_[s].bytes;
        rest += framer_.rest();
        outcome = read_batch(rest, {}, resume, true);
      }
      if (outcome->interrupted) {
        result.interrupted = true;
        return;
      }
      take_rows(result, *outcome, source_);
      if (outcome->failure) {
        const std::uint64_t base = lines_before + lines_to_start;
        const std::uint64_t line = outcome->failure_line == 0 ? 0 : base + outcome->failure_line;
        const case_failure_context context{result.rows.size() + 1,
                                           outcome->cut_line == 0 ? 0 : base + outcome->cut_line};
        result.failure = source_failure{source_, outcome->failure->number, line,
                                        case_failure_words(*outcome->failure, context)};
        return;
      }
      if (!outcome->next_case) break;
      lines_before += lines_of_own;
      resume = *outcome->next_case - slot.bytes->size();
      slots_.pop_front();
      frame_ahead();
    }
  }

  // Frames batches until enough wait, and starts the reading of each whose next batch is there.
  void frame_ahead() {
    while (!framing_done_ && slots_.size() < batches_waiting_for(workers_)) {
      std::optional<std::string> bytes = framer_.next();
      if (!bytes) {
        framing_done_ = true;
        break;
      }
      batch_slot slot;
      slot.bytes = std::make_shared<const std::string>(std::move(*bytes));
      if (!slots_.empty()) slots_.back().next_bytes = slot.bytes;
      slots_.push_back(std::move(slot));
      start_readings();
    }
    if (framing_done_ && !slots_.empty()) slots_.back().last = true;
    start_readings();
  }

  // Whether the bytes a batch is read with (its own and the next batch's) reach the print-out's
  // end: true only when that is known.
  bool reaches_the_end(std::size_t s) const {
    return slots_[s].last || (s + 1 < slots_.size() && slots_[s + 1].last);
  }

  // A batch's reading starts once the next batch is framed, or no batch follows.
  void start_readings() {
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      batch_slot& slot = slots_[s];
      if (slot.reading || !(slot.next_bytes || slot.last)) continue;
      const bool all_of_the_rest = reaches_the_end(s);
      std::function<batch_outcome()> work = [bytes = slot.bytes, next = slot.next_bytes, all_of_the_rest] {
        return read_batch(*bytes, next ? std::string_view(*next) : std::string_view(), 0, all_of_the_rest);
      };
      if (workers_ != nullptr) {
        slot.reading = workers_->submit(std::move(work));
      } else {
        std::promise<batch_outcome> done;
        done.set_value(work());
        slot.reading = done.get_future();
      }
    }
  }

  batch_framer framer_;
  std::uint32_t source_;
  batch_workers* workers_;
  std::deque<batch_slot> slots_;
  bool framing_done_ = false;
  print_out_result result_;
};

}  // namespace

print_out_result read_modern_in_batches(run_files& files, std::uint32_t source, batch_workers* workers,
                                        row_spill* spill, std::size_t batch_bytes) {
  batch_coordinator coordinator(files, source, workers, spill, batch_bytes);
  return coordinator.read();
}

}  // namespace tornevix
