#include "reading/print_out/print_out_reading.hpp"

#include <atomic>
#include <memory>

#include "platform/named_files.hpp"
#include "reading/batches/batch_engine.hpp"
#include "reading/layouts/print_out_cases.hpp"
#include "reading/layouts/text_limits.hpp"
#include "reading/lines/bounded_reads.hpp"
#include "reading/print_out/cases_and_failures.hpp"
#include "reading/print_out/layout_finding.hpp"
#include "reading/record/failure_words.hpp"

namespace tornevix {

namespace {

// How the reading of a print-out ended, beyond what stopped it: whether it got to the data's end
// (and the line ends before that end), and whether a 1Ah byte ended the data.
struct reading_end {
  bool to_the_end = false;
  bool at_mark = false;
  std::optional<std::uint64_t> line_ends_at_the_end;
};

// The failure of a print-out whose file shrank while it was read (a read found its end before the
// size it had when it was opened) and whose reading got to where it ended, or ended without a
// failure of its own; none otherwise.
std::optional<source_failure> shrunk_file(std::uint32_t source, const file_bound& bound, const reading_end& ended,
                                          bool failed) {
  if (bound.ended_at == nullptr) return std::nullopt;
  const std::uint64_t ended_at = bound.ended_at->load(std::memory_order_relaxed);
  if (ended_at == unbounded_file || ended.at_mark || (failed && !ended.to_the_end)) return std::nullopt;
  return source_failure{source, failure_number::read_past_end, 0, shrunk_file_words(ended_at, bound.end), ""};
}

// The cases of a print-out read in batches on the pool, its layout found, into `cases`; what
// ended the reading, and how, in `ended`.
std::optional<read_failure> read_in_batches(layout_reading& reading, cases_and_failures& cases,
                                            const reading_choices& how, std::size_t batch_bytes,
                                            const byte_origin& origin, reading_outcome& outcome,
                                            reading_end& ended) {
  line_reader& lines = *reading.lines;
  const unread_input input = lines.unread();
  const batches::modern_batches modern(how.details);
  const batches::classic_batches classic;
  const batches::batch_layout& layout =
      reading.layout == print_out_layout::modern ? static_cast<const batches::batch_layout&>(modern) : classic;
  const std::unique_ptr<batches::batch_source> source =
      batches::batch_source_of(input, batch_bytes, layout.cuts());
  batches::batches_end end;
  const std::optional<read_failure> failure =
      batches::read_in_batches(input, *source, layout, how.pool, cases, end);
  // The search or the first block's reader met a 1Ah byte; or the batches, after them.
  const data_end_mark& mark = reading.searched_mark.met ? reading.searched_mark
                              : lines.end_mark().met    ? lines.end_mark()
                                                        : end.end_mark;
  // Batches that read their bytes at offsets counted the bytes after a 1Ah byte to the end.
  const bool counted = end.counted_to_the_end && !reading.searched_mark.met && !lines.end_mark().met;
  if (end.read_to_the_end) {
    outcome.not_read = bytes_after_the_mark(mark, end.line_ends, counted ? byte_origin{} : origin, input.bound);
    ended.line_ends_at_the_end = end.line_ends;
  }
  ended.to_the_end = end.read_to_the_end;
  ended.at_mark = mark.met;
  return failure;
}

// The cases of a print-out read in one pass from its start, its layout found, into `cases`.
std::optional<read_failure> read_in_one_pass(layout_reading& reading, cases_and_failures& cases,
                                             const reading_choices& how, const byte_origin& origin,
                                             reading_outcome& outcome, reading_end& ended) {
  line_reader& lines = *reading.lines;
  const file_bound bound = lines.unread().bound;
  case_record record;
  unlimited_texts keeper;
  // A classic print-out states none of the details: its rows hold empty ones.
  case_details details;
  case_details* const wanted = how.details && reading.layout == print_out_layout::modern ? &details : nullptr;
  const std::optional<read_failure> failure = read_every_case_going_on(
      lines, record, reading.layout, keeper,
      [&](const case_record& read) {
        cases.add(read, wanted);
        return true;
      },
      [&](const read_failure& broken) { cases.add_broken(broken); }, wanted);
  const data_end_mark& mark = reading.searched_mark.met ? reading.searched_mark : lines.end_mark();
  ended.to_the_end = lines.at_end().value_or(false);
  ended.at_mark = mark.met;
  if (ended.to_the_end) {
    outcome.not_read = bytes_after_the_mark(mark, lines.line_ends_taken(), origin, bound);
    ended.line_ends_at_the_end = lines.line_ends_taken();
  }
  return failure;
}

// The cases `lines` hold, from its first block on; `origin` what it reads after its bytes in memory.
void read_cases_of(std::uint32_t source, line_reader& first_lines, const reading_choices& how,
                   std::size_t batch_bytes, const byte_origin& origin, case_sink& sink,
                   reading_outcome& outcome) {
  if (first_lines.opening_stop() == line_stop::interrupted) {
    outcome.interrupted = true;
    return;
  }
  if (first_lines.opening_stop() == line_stop::os_failure) {
    outcome.failures.push_back(cannot_read(source, first_lines.error()));
    return;
  }
  // A layout forced on a print-out whose first block looks like the other one: told with a failure.
  print_out_layout looks = print_out_layout::automatic;  // automatic: like neither
  if (how.layout != print_out_layout::automatic)
    looks = layout_found(first_lines.first_block()).value_or(print_out_layout::automatic);
  layout_reading reading;
  if (!find_layout(reading, first_lines, how.layout, source, origin, outcome)) return;
  reading.lines->use_rules(reading.layout == print_out_layout::modern ? line_rules::modern : line_rules::classic);
  const file_bound bound = reading.lines->unread().bound;
  cases_and_failures cases(sink, outcome, source);
  reading_end ended;
  const std::optional<read_failure> failure =
      how.pool != nullptr && how.pool->size() > 1
          ? read_in_batches(reading, cases, how, batch_bytes, origin, outcome, ended)
          : read_in_one_pass(reading, cases, how, origin, outcome, ended);
  cases.finish(failure, fault_met(origin, ended.line_ends_at_the_end));
  if (looks != print_out_layout::automatic && looks != reading.layout && !outcome.failures.empty())
    outcome.other_layout = looks;
  if (!outcome.interrupted) {
    if (std::optional<source_failure> shrunk = shrunk_file(source, bound, ended, failure.has_value()))
      outcome.failures.push_back(std::move(*shrunk));
  }
}

// The cases of a print-out whose reader took none of its lines: of its UTF-16 text when it begins
// with that mark, else of its bytes; `file` the file it reads, if any.
void read_cases(std::uint32_t source, line_reader& first_lines, const reading_choices& how,
                std::size_t batch_bytes, platform::file_handle file, case_sink& sink, reading_outcome& outcome) {
  if (const std::optional<utf16_order> order = first_lines.utf16_marked()) {
    utf16_text text(*order, first_lines.unread());
    line_reader lines(text.as_input(), file_mode_lines(line_rules::modern));
    read_cases_of(source, lines, how, batch_bytes, {platform::no_file, &text}, sink, outcome);
    return;
  }
  read_cases_of(source, first_lines, how, batch_bytes, {file, nullptr}, sink, outcome);
}

// Counts a file read, however its reading ends.
struct file_counted {
  progress_counts* progress;
  ~file_counted() {
    if (progress != nullptr) progress->files_done.fetch_add(1, std::memory_order_relaxed);
  }
};

// Whether the lines `lines` read (of `origin`) hold a print-out, as presence_of_print_out tells it.
print_out_presence presence_in(line_reader& lines, const byte_origin& origin,
                               bool (*is_other_kind)(std::string_view first_block)) {
  if (lines.opening_stop() == line_stop::interrupted) return print_out_presence::interrupted;
  if (lines.opening_stop() == line_stop::os_failure) return print_out_presence::unknown;
  if (is_other_kind(lines.first_block())) return print_out_presence::none;
  layout_reading reading;
  reading_outcome outcome;
  if (find_layout(reading, lines, print_out_layout::automatic, 0, origin, outcome))
    return print_out_presence::print_out;
  if (outcome.interrupted) return print_out_presence::interrupted;
  return outcome.holds_no_case ? print_out_presence::none : print_out_presence::unknown;
}

}  // namespace

void read_print_out_to(std::uint32_t source, const std::string& name, const reading_choices& how, case_sink& sink,
                       reading_outcome& outcome) {
  const file_counted counted{how.progress};
  // Standard input is the process's, not the run's: it is read, never closed.
  platform::open_result opened;
  if (name != "-") opened = platform::open_named_for_reading(name);
  if (opened.error == platform::os_error::interrupted) {
    outcome.interrupted = true;
    return;
  }
  if (opened.error != platform::os_error::none) {
    outcome.failures.push_back(cannot_open(source, opened.error));
    return;
  }
  const platform::file_handle file = name == "-" ? platform::standard_input() : opened.file.handle();
  // A regular file is read to the size it has now, however it changes while it is read.
  std::atomic<std::uint64_t> ended_at{unbounded_file};
  const file_bound bound = bound_at_open(file, &ended_at);
  line_reader lines(file, print_out_start_lines(line_rules::modern), line_reader::block_filling::whole,
                    input_block_size, bound);
  if (how.progress != nullptr) {
    const std::uint64_t size = bound.end != unbounded_file ? bound.end : 0;
    how.progress->bytes_total.fetch_add(size, std::memory_order_relaxed);
    lines.count_bytes_into(&how.progress->bytes_read);
  }
  read_cases(source, lines, how, batches::batch_size, file, sink, outcome);
}

void read_print_out_bytes_to(std::uint32_t source, std::string_view bytes, const reading_choices& how,
                             std::size_t chunk, std::size_t batch_bytes, case_sink& sink,
                             reading_outcome& outcome) {
  line_reader lines(bytes, print_out_start_lines(line_rules::modern), chunk);
  read_cases(source, lines, how, batch_bytes, platform::no_file, sink, outcome);
}

print_out_presence presence_of_print_out(const std::string& name,
                                         bool (*is_other_kind)(std::string_view first_block)) {
  const platform::open_result opened = platform::open_named_for_reading(name);
  if (opened.error == platform::os_error::interrupted) return print_out_presence::interrupted;
  if (opened.error != platform::os_error::none) return print_out_presence::unknown;
  line_reader lines(opened.file.handle(), print_out_start_lines(line_rules::modern));
  // A print-out in UTF-16 is looked for in its UTF-8 form, as it is read.
  if (const std::optional<utf16_order> order = lines.utf16_marked()) {
    utf16_text text(*order, lines.unread());
    line_reader converted(text.as_input(), file_mode_lines(line_rules::modern));
    return presence_in(converted, {platform::no_file, &text}, is_other_kind);
  }
  return presence_in(lines, {opened.file.handle(), nullptr}, is_other_kind);
}

}  // namespace tornevix
