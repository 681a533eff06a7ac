#include "table/print_out_rows.hpp"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/file_position.hpp"
#include "platform/named_files.hpp"
#include "reading/batches/classic_batches.hpp"
#include "reading/batches/fetched_batches.hpp"
#include "reading/batches/modern_batches.hpp"
#include "reading/layouts/layout_search.hpp"
#include "reading/layouts/print_out_cases.hpp"
#include "reading/layouts/text_limits.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/lines/utf16_text.hpp"
#include "reading/record/failure_words.hpp"
#include "reading/record/os_failures.hpp"

namespace tornevix {

namespace {

source_failure no_case_found(std::uint32_t source) {
  return {source, failure_number::read_past_end, 0, "no case found: is this a print-out?", ""};
}

// Whether the data's end ended the reading (inside a case, or in the search for one).
bool ended_by_the_data_end(const read_failure& failure) {
  return !failure.interrupted && failure.number == failure_number::read_past_end &&
         failure.detail != failure_detail::next_case_began;
}

// Whether the reading ended before any case began: no case was found.
bool before_any_case(const read_failure& failure, std::size_t cases_read) {
  return cases_read == 0 && failure.number == failure_number::read_past_end &&
         (failure.place == failure_place::discard_first_line ||
          failure.place == failure_place::search_case_heading);
}

// The failure of a print-out whose bytes could not be read: `error`, as its failure number's words.
source_failure cannot_read(std::uint32_t source, platform::os_error error) {
  const failure_number number = failure_number_for(error, file_use::reading);
  return {source, number, 0, "cannot read: " + std::string(failure_number_words(number)), ""};
}

// What the user is told of a failure met in case `case_ordinal` (from 1), or before it.
source_failure told(std::uint32_t source, const read_failure& failure, std::size_t case_ordinal) {
  if (before_any_case(failure, case_ordinal - 1)) return no_case_found(source);
  return {source, failure.number, failure.line, case_failure_words(failure, case_ordinal),
          std::string(failure.field.view())};
}

// The rows of one batch of today's layout, with the columns of that batch alone.
struct batch_rows {
  column_keeper keeper;
  std::vector<case_row> rows;
  std::vector<case_extras> extras;  // with details, one a row
  // A row with its extras: both or neither, however memory runs out (a row past the extras would
  // be taken for a case that states none).
  void add(const case_record& record, const case_details* details) {
    const case_row row = keeper.row_of(record);
    if (details == nullptr) {
      rows.push_back(row);
      return;
    }
    case_extras made = keeper.extras_of(record, *details);
    rows.push_back(row);
    try {
      extras.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
      rows.pop_back();
      throw;
    }
  }
};

// The print-out's column of each column of a batch, made the first time a row taken stands under
// it: the cases --cases leaves out give none.
class batch_columns {
 public:
  explicit batch_columns(const column_keeper& batch)
      : batch_(batch),
        ingredients_(batch.columns.size(), unmapped),
        elements_(batch.elements.size(), unmapped),
        species_(batch.species.size(), unmapped) {}

  std::uint32_t ingredient(std::uint32_t c, column_keeper& into) {
    if (ingredients_[c] == unmapped)
      ingredients_[c] = into.column_of(batch_.columns[c].name, batch_.columns[c].occurrence);
    return ingredients_[c];
  }
  std::uint32_t element(std::uint32_t c, column_keeper& into) {
    if (elements_[c] == unmapped)
      elements_[c] = into.element_column_of(batch_.elements[c].symbol, batch_.elements[c].occurrence);
    return elements_[c];
  }
  std::uint32_t species_of(std::uint32_t c, column_keeper& into) {
    if (species_[c] == unmapped) {
      const species_column& named = batch_.species[c];
      species_[c] = into.species_column_of(named.place, named.name, named.occurrence);
    }
    return species_[c];
  }

 private:
  static constexpr std::uint32_t unmapped = UINT32_MAX;
  const column_keeper& batch_;
  std::vector<std::uint32_t> ingredients_;
  std::vector<std::uint32_t> elements_;
  std::vector<std::uint32_t> species_;
};

// The cases of a print-out as rows of `result`, in order, and its broken cases as failures in
// their places: every case, broken or not, has its number in the file.
class row_taker {
 public:
  // `with_extras`: each row also holds its extras, worked out from the details given (empty
  // without them, for a print-out that states none).
  row_taker(print_out_result& result, std::uint32_t source, bool with_extras, const case_selection* cases)
      : result_(result), source_(source), with_extras_(with_extras), cases_taken_(cases) {}
  // The columns go with the rows however the reading ends, running out of memory included: every
  // row taken names only columns of the lists.
  ~row_taker() {
    result_.columns = std::move(keeper_.columns);
    result_.elements = std::move(keeper_.elements);
    result_.species = std::move(keeper_.species);
  }
  row_taker(const row_taker&) = delete;
  row_taker& operator=(const row_taker&) = delete;

  bool add(const case_record& record, const case_details* details) {
    if (!taken(next_number())) {
      skip();
      return true;
    }
    case_row row = keeper_.row_of(record);
    number(row);
    if (with_extras_) {
      keep(row, details != nullptr ? keeper_.extras_of(record, *details) : case_extras{});
    } else {
      result_.rows.push_back(row);
    }
    return true;
  }

  void add_broken(const read_failure& failure) {
    result_.failures.push_back(told(source_, failure, ++cases_));
    last_broken_by_the_data_end_ = ended_by_the_data_end(failure);
  }

  // A batch's rows after those taken before, their columns renumbered as the print-out's, with
  // its broken cases in their places. A column of the batch becomes one of the print-out's when a
  // row taken first stands under it, so that the cases --cases leaves out give none.
  void take(batch_rows&& batch, std::vector<broken_case>&& broken) {
    batch_columns maps(batch.keeper);
    std::size_t next_broken = 0;
    std::size_t cases_of_batch = 0;
    const auto broken_before_next_row = [&] {
      while (next_broken < broken.size() && broken[next_broken].cases_before == cases_of_batch) {
        add_broken(broken[next_broken++].failure);
        ++cases_of_batch;
      }
    };
    for (std::size_t r = 0; r < batch.rows.size(); ++r) {
      broken_before_next_row();
      ++cases_of_batch;
      if (!taken(next_number())) {
        skip();
        continue;
      }
      case_row& row = batch.rows[r];
      number(row);
      for (std::size_t i = 0; i < row.ingredient_count; ++i)
        row.columns[i] = maps.ingredient(row.columns[i], keeper_);
      if (r < batch.extras.size()) {
        case_extras& extras = batch.extras[r];
        for (column_value& atom : extras.atoms) atom.column = maps.element(atom.column, keeper_);
        for (column_value& product : extras.species) product.column = maps.species_of(product.column, keeper_);
        keep(row, extras);
      } else if (with_extras_) {
        keep(row, case_extras{});  // a classic case states none of the details
      } else {
        result_.rows.push_back(row);
      }
    }
    broken_before_next_row();
    batch.rows = std::vector<case_row>();
    batch.extras = std::vector<case_extras>();
  }

  // The failure that ended the reading, if one did; `fault`: the fault of the print-out's text
  // where the data's end was met, which takes the place of what that end broke.
  void finish(std::optional<read_failure> failure, const std::optional<read_failure>& fault) {
    if (fault && (!failure || ended_by_the_data_end(*failure))) {
      if (!failure && last_broken_by_the_data_end_) result_.failures.pop_back();
      failure = fault;
    }
    if (failure && failure->interrupted) {
      result_.interrupted = true;
    } else if (failure) {
      result_.failures.push_back(told(source_, *failure, cases_ + 1));
      result_.holds_no_case = before_any_case(*failure, cases_);
    } else if (cases_ == 0) {  // a classic print-out of its first line
      result_.failures.push_back(no_case_found(source_));
      result_.holds_no_case = true;
    }
  }

 private:
  std::uint32_t next_number() const { return static_cast<std::uint32_t>(cases_ + 1); }

  // Whether the case numbered `case_number`, read whole, gives a row; its number is noted either way.
  bool taken(std::uint32_t case_number) {
    note_case_number(result_.case_numbers, case_number);
    return cases_taken_ == nullptr || cases_taken_->holds(case_number);
  }

  // A case read whole that --cases leaves out: it keeps its number, and gives no row.
  void skip() {
    last_broken_by_the_data_end_ = false;
    ++cases_;
  }

  void number(case_row& row) {
    last_broken_by_the_data_end_ = false;
    row.source = source_;
    row.case_number = static_cast<std::uint32_t>(++cases_);
  }

  // A row with its extras: both or neither, however memory runs out.
  void keep(const case_row& row, const case_extras& extras) {
    encode_extras(extras, bytes_);
    result_.rows.push_back(row, bytes_);
  }

  print_out_result& result_;
  std::uint32_t source_;
  bool with_extras_;
  const case_selection* cases_taken_;
  column_keeper keeper_;
  std::string bytes_;
  std::size_t cases_ = 0;                     // read so far, broken ones too
  bool last_broken_by_the_data_end_ = false;  // the last case read broke at the data's end
};

// Where the bytes of a print-out come from after those its reader holds: the file, or the file's
// UTF-16 text (the file is then read through it alone, and `file` is none).
struct byte_origin {
  platform::file_handle file = platform::no_file;
  utf16_text* utf16 = nullptr;
};

// The bytes a 1Ah byte left unread, when there are any and the reading got to it, having read
// `line_ends` line ends before it; `origin` what is read after the bytes in memory, a file counted
// up to `bound` (the size it had when it was opened, as the batches that read at offsets count them).
std::optional<bytes_after_end_mark> left_after(const data_end_mark& mark, std::uint64_t line_ends,
                                               const byte_origin& origin, const file_bound& bound) {
  if (!mark.met) return std::nullopt;
  std::uint64_t left = mark.bytes_after_taken;
  if (origin.utf16 != nullptr) {
    left += origin.utf16->bytes_left();
  } else if (origin.file != platform::no_file) {
    const std::uint64_t within = bytes_left_within(origin.file, bound);
    left += within != unbounded_file ? within : platform::bytes_left_to_read(origin.file);
  }
  if (left == 0) return std::nullopt;
  return bytes_after_end_mark{line_ends + 1, left};
}

// The print-out as its layout is read: the reader the search for the layout leaves (the first
// block's, or one made after a search past it), and the 1Ah byte that search met.
struct layout_reading {
  print_out_layout layout = print_out_layout::modern;
  line_reader* lines = nullptr;
  std::optional<line_reader> again;
  data_end_mark searched_mark;
};

// The reader of the print-out after a search past its first block found its layout.
line_reader reader_after_search(const layout_search_result& found, const unread_input& input,
                                const byte_origin& origin) {
  // A classic print-out read again from its first byte: its bytes were counted as the search read them.
  if (found.layout == print_out_layout::classic && found.rewound)
    return line_reader(origin.file, print_out_start_lines(line_rules::classic), line_reader::block_filling::whole,
                       input_block_size, input.bound);
  unread_input rest;
  rest.block = found.kept;
  rest.memory = found.memory_left;
  rest.file = origin.file;
  rest.utf16 = origin.utf16;
  rest.ended = found.ended;
  rest.bytes_read_counter = input.bytes_read_counter;
  rest.bound = input.bound;
  if (found.layout == print_out_layout::modern) {
    rest.line_ends_before = found.line_ends_before;
    rest.before = found.before;
    rest.before_from_start = found.before_from_start;
  }
  return line_reader(
      rest, file_mode_lines(found.layout == print_out_layout::modern ? line_rules::modern : line_rules::classic));
}

// The failure of UTF-16 text that is no UTF-16, met on line `line`.
read_failure not_utf16(utf16_fault fault, std::uint64_t line) {
  read_failure failure =
      failure_at(failure_number::bad_argument, failure_place::search_case_heading,
                 fault == utf16_fault::odd_byte_count ? failure_detail::utf16_odd_byte_count
                                                      : failure_detail::utf16_unpaired_surrogate);
  failure.line = line;
  return failure;
}

// The fault of the print-out's UTF-16 text, when the text ended at one and the reading got to the
// data's end there, after `line_ends` line ends.
std::optional<read_failure> fault_met(const byte_origin& origin, std::optional<std::uint64_t> line_ends) {
  if (origin.utf16 == nullptr || origin.utf16->fault() == utf16_fault::none || !line_ends) return std::nullopt;
  return not_utf16(origin.utf16->fault(), *line_ends + 1);
}

// Finds the layout `how` asks for: a failure, or no case found, in `result` when there is none.
// The search's result stays in `kept` (the new reader serves bytes it holds).
bool find_layout(layout_reading& reading, line_reader& lines, print_out_result& result, std::uint32_t source,
                 const print_out_reading& how, const byte_origin& origin, layout_search_result& kept) {
  const platform::file_handle file = origin.file;
  reading.lines = &lines;
  reading.layout = how.layout;
  if (how.layout != print_out_layout::automatic) return true;
  const std::string_view first = lines.first_block();
  if (const std::optional<print_out_layout> found = layout_found(first)) {
    reading.layout = *found;
    return true;
  }
  // Neither marker in the first block, and no NUL byte (a binary file): the search reads on.
  if (first.find('\0') == std::string_view::npos && !lines.unread().ended) {
    kept = search_layout(lines.unread(), file != platform::no_file && platform::regular_file_size(file));
    if (kept.stop == line_stop::interrupted) {
      result.interrupted = true;
      return false;
    }
    if (kept.stop == line_stop::os_failure) {
      result.failures.push_back(cannot_read(source, kept.error));
      return false;
    }
    if (kept.layout) {
      reading.layout = *kept.layout;
      reading.again.emplace(reader_after_search(kept, lines.unread(), origin));
      reading.lines = &*reading.again;
      reading.searched_mark = kept.end_mark;
      return true;
    }
  }
  // A 1Ah byte may have cut the print-out short before its first case; or a fault of its text.
  const std::uint64_t line_ends = kept.searched ? kept.line_ends_searched : batches::line_ends_in(first);
  result.not_read = left_after(lines.end_mark(), line_ends, origin, lines.unread().bound);
  if (const std::optional<read_failure> fault = fault_met(origin, line_ends)) {
    result.failures.push_back(told(source, *fault, 1));
    return false;
  }
  result.failures.push_back(no_case_found(source));
  result.holds_no_case = true;
  return false;
}

// How the reading of a print-out ended, beyond what stopped it: whether it got to the data's end,
// and whether a 1Ah byte ended the data.
struct reading_end {
  bool to_the_end = false;
  bool at_mark = false;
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

// The cases of a print-out read in batches on the pool, its layout found; what ended the reading.
// `line_ends_at_the_end`: the line ends before the data's end, when the reading got to it.
std::optional<read_failure> read_in_batches(print_out_result& result, layout_reading& reading,
                                            print_out_layout layout, row_taker& taker,
                                            const print_out_reading& how, std::size_t batch_bytes,
                                            const byte_origin& origin,
                                            std::optional<std::uint64_t>& line_ends_at_the_end,
                                            reading_end& ended) {
  line_reader& lines = *reading.lines;
  const auto take = [&](batch_rows&& batch, std::vector<broken_case>&& broken) {
    taker.take(std::move(batch), std::move(broken));
  };
  batches_end end;
  const std::optional<read_failure> failure =
      layout == print_out_layout::modern
          ? read_modern_in_batches<batch_rows>(lines.unread(), how.pool, take, batch_bytes, how.details, &end)
          : read_classic_in_batches<batch_rows>(lines.unread(), how.pool, take, batch_bytes, &end);
  // The search or the first block's reader met a 1Ah byte; or the framing, after them.
  const data_end_mark& mark = reading.searched_mark.met ? reading.searched_mark
                              : lines.end_mark().met    ? lines.end_mark()
                                                        : end.end_mark;
  // Batches that read their bytes at offsets counted the bytes after a 1Ah byte to the end.
  const bool counted = end.counted_to_the_end && !reading.searched_mark.met && !lines.end_mark().met;
  if (end.read_to_the_end) {
    result.not_read = left_after(mark, end.line_ends, counted ? byte_origin{} : origin, lines.unread().bound);
    line_ends_at_the_end = end.line_ends;
  }
  ended = {end.read_to_the_end, mark.met};
  return failure;
}

// The cases `lines` hold, from its first block on; `origin` what it reads after its bytes in memory.
void read_cases_of(print_out_result& result, std::uint32_t source, line_reader& first_lines,
                   const print_out_reading& how, std::size_t batch_bytes, const byte_origin& origin) {
  if (first_lines.opening_stop() == line_stop::interrupted) {
    result.interrupted = true;
    return;
  }
  if (first_lines.opening_stop() == line_stop::os_failure) {
    result.failures.push_back(cannot_read(source, first_lines.error()));
    return;
  }
  // A layout forced on a print-out whose first block looks like the other one: told with a failure.
  print_out_layout looks = print_out_layout::automatic;  // automatic: like neither
  if (how.layout != print_out_layout::automatic)
    looks = layout_found(first_lines.first_block()).value_or(print_out_layout::automatic);
  layout_reading reading;
  layout_search_result searched;
  if (!find_layout(reading, first_lines, result, source, how, origin, searched)) return;
  const print_out_layout layout = reading.layout;
  line_reader& lines = *reading.lines;
  lines.use_rules(layout == print_out_layout::modern ? line_rules::modern : line_rules::classic);
  std::optional<read_failure> failure;
  std::optional<std::uint64_t> line_ends_at_the_end;
  row_taker taker(result, source, how.details, how.cases);
  reading_end ended;
  const file_bound bound = lines.unread().bound;
  if (how.pool != nullptr && how.pool->size() > 1) {
    failure =
        read_in_batches(result, reading, layout, taker, how, batch_bytes, origin, line_ends_at_the_end, ended);
  } else {
    case_record record;
    unlimited_texts keeper;
    // A classic print-out states none of the details: its rows hold empty ones.
    case_details details;
    case_details* const wanted = how.details && layout == print_out_layout::modern ? &details : nullptr;
    failure = read_every_case_going_on(
        lines, record, layout, keeper, [&](const case_record& read) { return taker.add(read, wanted); },
        [&](const read_failure& broken) { taker.add_broken(broken); }, wanted);
    const data_end_mark& mark = reading.searched_mark.met ? reading.searched_mark : lines.end_mark();
    ended = {lines.at_end().value_or(false), mark.met};
    if (ended.to_the_end) {
      result.not_read = left_after(mark, lines.line_ends_taken(), origin, bound);
      line_ends_at_the_end = lines.line_ends_taken();
    }
  }
  taker.finish(failure, fault_met(origin, line_ends_at_the_end));
  if (looks != print_out_layout::automatic && looks != layout && !result.failures.empty())
    result.other_layout = looks;
  if (!result.interrupted) {
    if (std::optional<source_failure> shrunk = shrunk_file(source, bound, ended, failure.has_value()))
      result.failures.push_back(std::move(*shrunk));
  }
}

// The cases of a print-out whose reader took none of its lines: of its UTF-16 text when it begins
// with that mark, else of its bytes; `file` the file it reads, if any.
void read_cases(print_out_result& result, std::uint32_t source, line_reader& first_lines,
                const print_out_reading& how, std::size_t batch_bytes, platform::file_handle file) {
  if (const std::optional<utf16_order> order = first_lines.utf16_marked()) {
    utf16_text text(*order, first_lines.unread());
    line_reader lines(text.as_input(), file_mode_lines(line_rules::modern));
    read_cases_of(result, source, lines, how, batch_bytes, {platform::no_file, &text});
    return;
  }
  read_cases_of(result, source, first_lines, how, batch_bytes, {file, nullptr});
}

// Runs `read`; when memory runs out, the rows read before stay and the result says so, taking no
// memory for it: no failure of the reading leaves this thread.
template <class Read>
print_out_result guarded(const print_out_reading& how, Read&& read) {
  print_out_result result;
  result.rows = row_sequence(how.spill, how.details);
  try {
    read(result);
  } catch (const std::bad_alloc&) {
    result.out_of_memory = true;
  }
  result.rows.seal();
  return result;
}

}  // namespace

source_failure cannot_open(std::uint32_t source, platform::os_error error) {
  return {source, failure_number_for(error, file_use::reading), 0,
          "cannot open: " + std::string(os_error_words(error)), ""};
}

void add_out_of_memory_failure(print_out_result& result, std::uint32_t source) {
  if (!result.out_of_memory) return;
  result.failures.push_back(source_failure{source, failure_number::out_of_memory, 0,
                                           std::string(failure_number_words(failure_number::out_of_memory)), ""});
  result.out_of_memory = false;
}

print_out_result read_print_out(std::uint32_t source, const std::string& name, const print_out_reading& how) {
  print_out_result result = guarded(how, [&](print_out_result& into) {
    // Standard input is the process's, not the run's: it is read, never closed.
    platform::open_result opened;
    if (name != "-") opened = platform::open_named_for_reading(name);
    if (opened.error == platform::os_error::interrupted) {
      into.interrupted = true;
      return;
    }
    if (opened.error != platform::os_error::none) {
      into.failures.push_back(cannot_open(source, opened.error));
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
    read_cases(into, source, lines, how, batch_size, file);
  });
  if (how.progress != nullptr) how.progress->files_done.fetch_add(1, std::memory_order_relaxed);
  return result;
}

namespace {

// Whether the lines `lines` read (of `origin`) hold a print-out, as presence_of_print_out tells it.
print_out_presence presence_in(line_reader& lines, const byte_origin& origin,
                               bool (*is_other_kind)(std::string_view first_block)) {
  if (lines.opening_stop() == line_stop::interrupted) return print_out_presence::interrupted;
  if (lines.opening_stop() == line_stop::os_failure) return print_out_presence::unknown;
  if (is_other_kind(lines.first_block())) return print_out_presence::none;
  layout_reading reading;
  print_out_result result;
  layout_search_result searched;
  if (find_layout(reading, lines, result, 0, print_out_reading{}, origin, searched))
    return print_out_presence::print_out;
  if (result.interrupted) return print_out_presence::interrupted;
  return result.holds_no_case ? print_out_presence::none : print_out_presence::unknown;
}

}  // namespace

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

print_out_result read_print_out_bytes(std::uint32_t source, std::string_view bytes, const print_out_reading& how,
                                      std::size_t chunk, std::size_t batch_bytes) {
  print_out_result result = guarded(how, [&](print_out_result& into) {
    line_reader lines(bytes, print_out_start_lines(line_rules::modern), chunk);
    read_cases(into, source, lines, how, batch_bytes, platform::no_file);
  });
  add_out_of_memory_failure(result, source);
  return result;
}

}  // namespace tornevix
