#include "table/print_out_rows.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/file_position.hpp"
#include "platform/named_files.hpp"
#include "reading/classic_batches.hpp"
#include "reading/failure_words.hpp"
#include "reading/fetched_batches.hpp"
#include "reading/kept_texts.hpp"
#include "reading/layout_search.hpp"
#include "reading/line_reader.hpp"
#include "reading/modern_batches.hpp"
#include "reading/os_failures.hpp"
#include "reading/print_out_cases.hpp"

namespace tornevix {

namespace {

source_failure no_case_found(std::uint32_t source) {
  return {source, failure_number::read_past_end, 0, "no case found: is this a print-out?"};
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
  return {source, number, 0, "cannot read: " + std::string(failure_number_words(number))};
}

// What the user is told of a failure met in case `case_ordinal` (from 1), or before it.
source_failure told(std::uint32_t source, const read_failure& failure, std::size_t case_ordinal) {
  if (before_any_case(failure, case_ordinal - 1)) return no_case_found(source);
  return {source, failure.number, failure.line, case_failure_words(failure, case_ordinal)};
}

// The rows of one batch of today's layout, with the columns of that batch alone.
struct batch_rows {
  column_keeper keeper;
  std::vector<case_row> rows;
  std::vector<case_extras> extras;  // with details, one a row
  void add(const case_record& record, const case_details* details) {
    rows.push_back(keeper.row_of(record));
    if (details != nullptr) extras.push_back(keeper.extras_of(record, *details));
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
      ++cases_;
      return true;
    }
    case_row row = keeper_.row_of(record);
    number(row);
    result_.rows.push_back(row);
    if (with_extras_) keep_extras(details != nullptr ? keeper_.extras_of(record, *details) : case_extras{});
    return true;
  }

  void add_broken(const read_failure& failure) { result_.failures.push_back(told(source_, failure, ++cases_)); }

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
        ++cases_;
        continue;
      }
      case_row& row = batch.rows[r];
      number(row);
      for (std::size_t i = 0; i < row.ingredient_count; ++i)
        row.columns[i] = maps.ingredient(row.columns[i], keeper_);
      result_.rows.push_back(row);
      if (r < batch.extras.size()) {
        case_extras& extras = batch.extras[r];
        for (column_value& atom : extras.atoms) atom.column = maps.element(atom.column, keeper_);
        for (column_value& product : extras.species) product.column = maps.species_of(product.column, keeper_);
        keep_extras(extras);
      } else if (with_extras_) {
        keep_extras(case_extras{});  // a classic case states none of the details
      }
    }
    broken_before_next_row();
    batch.rows = std::vector<case_row>();
    batch.extras = std::vector<case_extras>();
  }

  // The failure that ended the reading, if one did.
  void finish(const std::optional<read_failure>& failure) {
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

  void number(case_row& row) {
    row.source = source_;
    row.case_number = static_cast<std::uint32_t>(++cases_);
  }

  void keep_extras(const case_extras& extras) {
    encode_extras(extras, bytes_);
    result_.rows.set_last_extras(bytes_);
  }

  print_out_result& result_;
  std::uint32_t source_;
  bool with_extras_;
  const case_selection* cases_taken_;
  column_keeper keeper_;
  std::string bytes_;
  std::size_t cases_ = 0;  // read so far, broken ones too
};

// The bytes a 1Ah byte left unread, when there are any and the reading got to it, having read
// `line_ends` line ends before it; `file` is the one read (none: bytes in memory).
std::optional<bytes_after_end_mark> left_after(const data_end_mark& mark, std::uint64_t line_ends,
                                               platform::file_handle file) {
  if (!mark.met) return std::nullopt;
  const std::uint64_t left =
      mark.bytes_after_taken + (file != platform::no_file ? platform::bytes_left_to_read(file) : 0);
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
                                platform::file_handle file) {
  if (found.layout == print_out_layout::classic && found.rewound)
    return line_reader(file, line_rules::classic);  // its bytes were counted as the search read them
  unread_input rest;
  rest.block = found.kept;
  rest.memory = found.memory_left;
  rest.file = file;
  rest.ended = found.ended;
  rest.bytes_read_counter = input.bytes_read_counter;
  if (found.layout == print_out_layout::modern) {
    rest.line_ends_before = found.line_ends_before;
    rest.before = found.before;
    rest.before_from_start = found.before_from_start;
  }
  return line_reader(rest, found.layout == print_out_layout::modern ? line_rules::modern : line_rules::classic);
}

// Finds the layout `how` asks for: a failure, or no case found, in `result` when there is none.
// The search's result stays in `kept` (the new reader serves bytes it holds).
bool find_layout(layout_reading& reading, line_reader& lines, print_out_result& result, std::uint32_t source,
                 const print_out_reading& how, platform::file_handle file, layout_search_result& kept) {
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
      reading.again.emplace(reader_after_search(kept, lines.unread(), file));
      reading.lines = &*reading.again;
      reading.searched_mark = kept.end_mark;
      return true;
    }
  }
  result.failures.push_back(no_case_found(source));
  result.holds_no_case = true;
  // A 1Ah byte may have cut the print-out short before its first case.
  result.not_read = left_after(lines.end_mark(), batches::line_ends_in(first), file);
  return false;
}

// The cases of a print-out read in batches on the pool, its layout found; what ended the reading.
std::optional<read_failure> read_in_batches(print_out_result& result, layout_reading& reading,
                                            print_out_layout layout, row_taker& taker,
                                            const print_out_reading& how, std::size_t batch_bytes,
                                            platform::file_handle file) {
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
  if (end.read_to_the_end) result.not_read = left_after(mark, end.line_ends, counted ? platform::no_file : file);
  return failure;
}

// The cases `lines` hold, from its first block on; `file` the file it reads, if any.
void read_cases(print_out_result& result, std::uint32_t source, line_reader& first_lines,
                const print_out_reading& how, std::size_t batch_bytes, platform::file_handle file) {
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
  if (!find_layout(reading, first_lines, result, source, how, file, searched)) return;
  const print_out_layout layout = reading.layout;
  line_reader& lines = *reading.lines;
  lines.use_rules(layout == print_out_layout::modern ? line_rules::modern : line_rules::classic);
  std::optional<read_failure> failure;
  row_taker taker(result, source, how.details, how.cases);
  if (how.pool != nullptr && how.pool->size() > 1) {
    failure = read_in_batches(result, reading, layout, taker, how, batch_bytes, file);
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
    if (lines.at_end().value_or(false)) result.not_read = left_after(mark, lines.line_ends_taken(), file);
  }
  taker.finish(failure);
  if (looks != print_out_layout::automatic && looks != layout && !result.failures.empty())
    result.other_layout = looks;
}

// Runs `read`, turning running out of memory into its failure; the rows read before stay.
template <class Read>
print_out_result guarded(std::uint32_t source, const print_out_reading& how, Read&& read) {
  print_out_result result;
  result.rows = row_sequence(how.spill, how.details);
  try {
    read(result);
  } catch (const std::bad_alloc&) {
    result.failures.push_back(source_failure{source, failure_number::out_of_memory, 0,
                                             std::string(failure_number_words(failure_number::out_of_memory))});
  }
  result.rows.seal();
  return result;
}

}  // namespace

source_failure cannot_open(std::uint32_t source, platform::os_error error) {
  return {source, failure_number_for(error, file_use::reading), 0,
          "cannot open: " + std::string(os_error_words(error))};
}

print_out_result read_print_out(std::uint32_t source, const std::string& name, const print_out_reading& how) {
  print_out_result result = guarded(source, how, [&](print_out_result& into) {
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
    line_reader lines(file, line_rules::modern);
    if (how.progress != nullptr) {
      how.progress->bytes_total.fetch_add(lines.file_size().value_or(0), std::memory_order_relaxed);
      lines.count_bytes_into(&how.progress->bytes_read);
    }
    read_cases(into, source, lines, how, batch_size, file);
  });
  if (how.progress != nullptr) how.progress->files_done.fetch_add(1, std::memory_order_relaxed);
  return result;
}

print_out_result read_print_out_bytes(std::uint32_t source, std::string_view bytes, const print_out_reading& how,
                                      std::size_t chunk, std::size_t batch_bytes) {
  return guarded(source, how, [&](print_out_result& into) {
    line_reader lines(bytes, line_rules::modern, chunk);
    read_cases(into, source, lines, how, batch_bytes, platform::no_file);
  });
}

}  // namespace tornevix
