#include "table/print_out_rows.hpp"

#include <algorithm>
#include <new>

#include "platform/named_files.hpp"
#include "reading/failure_words.hpp"
#include "reading/kept_texts.hpp"
#include "reading/line_reader.hpp"
#include "reading/modern_batches.hpp"
#include "reading/os_failures.hpp"
#include "reading/print_out_cases.hpp"

namespace tornevix {

namespace {

source_failure no_case_found(std::uint32_t source) {
  return {source, failure_number::read_past_end, 0, "no case found: is this a print-out?"};
}

// What the user is told of the failure that stopped the reading after `rows_read` cases.
source_failure told(std::uint32_t source, const read_failure& failure, std::size_t rows_read) {
  if (rows_read == 0 && failure.number == failure_number::read_past_end &&
      (failure.place == failure_place::discard_first_line || failure.place == failure_place::search_case_heading))
    return no_case_found(source);
  return {source, failure.number, failure.line, case_failure_words(failure, rows_read + 1)};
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

// The cases of a print-out as rows of `result`, in order.
class row_taker {
 public:
  // `with_extras`: each row also holds its extras, worked out from the details given (empty
  // without them, for a print-out that states none).
  row_taker(print_out_result& result, std::uint32_t source, bool with_extras)
      : result_(result), source_(source), with_extras_(with_extras) {}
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
    case_row row = keeper_.row_of(record);
    number(row);
    result_.rows.push_back(row);
    if (with_extras_) keep_extras(details != nullptr ? keeper_.extras_of(record, *details) : case_extras{});
    return true;
  }

  // A batch's rows after those taken before, their columns renumbered as the print-out's.
  void take(batch_rows&& batch) {
    std::vector<std::uint32_t> columns(batch.keeper.columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const ingredient_column& column = batch.keeper.columns[c];
      columns[c] = keeper_.column_of(column.name, column.occurrence);
    }
    std::vector<std::uint32_t> elements(batch.keeper.elements.size());
    for (std::size_t c = 0; c < elements.size(); ++c)
      elements[c] =
          keeper_.element_column_of(batch.keeper.elements[c].symbol, batch.keeper.elements[c].occurrence);
    std::vector<std::uint32_t> species(batch.keeper.species.size());
    for (std::size_t c = 0; c < species.size(); ++c) {
      const species_column& column = batch.keeper.species[c];
      species[c] = keeper_.species_column_of(column.place, column.name, column.occurrence);
    }
    for (std::size_t r = 0; r < batch.rows.size(); ++r) {
      case_row& row = batch.rows[r];
      number(row);
      for (std::size_t i = 0; i < row.ingredient_count; ++i) row.columns[i] = columns[row.columns[i]];
      result_.rows.push_back(row);
      if (r < batch.extras.size()) {
        case_extras& extras = batch.extras[r];
        for (column_value& atom : extras.atoms) atom.column = elements[atom.column];
        for (column_value& product : extras.species) product.column = species[product.column];
        keep_extras(extras);
      }
    }
    batch.rows = std::vector<case_row>();
    batch.extras = std::vector<case_extras>();
  }

 private:
  void number(case_row& row) const {
    row.source = source_;
    row.case_number = static_cast<std::uint32_t>(result_.rows.size() + 1);
  }

  void keep_extras(const case_extras& extras) {
    encode_extras(extras, bytes_);
    result_.rows.set_last_extras(bytes_);
  }

  print_out_result& result_;
  std::uint32_t source_;
  bool with_extras_;
  column_keeper keeper_;
  std::string bytes_;
};

// The cases `lines` hold, from its first block on.
void read_cases(print_out_result& result, std::uint32_t source, line_reader& lines, const print_out_reading& how,
                std::size_t batch_bytes) {
  if (lines.opening_stop() == line_stop::interrupted) {
    result.interrupted = true;
    return;
  }
  if (lines.opening_stop() == line_stop::os_failure) {
    const failure_number number = failure_number_for(lines.error(), file_use::reading);
    result.failure =
        source_failure{source, number, 0, "cannot read: " + std::string(failure_number_words(number))};
    return;
  }
  print_out_layout layout = how.layout;
  if (layout == print_out_layout::automatic) {
    const std::optional<print_out_layout> found = layout_found(lines.first_block());
    if (!found) {
      result.failure = no_case_found(source);
      return;
    }
    layout = *found;
  }
  lines.use_rules(layout == print_out_layout::modern ? line_rules::modern : line_rules::classic);
  std::optional<read_failure> failure;
  {
    row_taker taker(result, source, how.details);
    if (layout == print_out_layout::modern && how.pool != nullptr && how.pool->size() > 1) {
      failure = read_modern_in_batches<batch_rows>(
          lines.unread(), how.pool, [&](batch_rows&& batch) { taker.take(std::move(batch)); }, batch_bytes,
          how.details);
    } else {
      case_record record;
      unlimited_texts keeper;
      // A classic print-out states none of the details: its rows hold empty ones.
      case_details details;
      case_details* const wanted = how.details && layout == print_out_layout::modern ? &details : nullptr;
      failure = read_every_case(
          lines, record, layout, keeper, [&](const case_record& read) { return taker.add(read, wanted); },
          wanted);
    }
  }
  if (failure && failure->interrupted) result.interrupted = true;
  else if (failure) result.failure = told(source, *failure, result.rows.size());
  else if (result.rows.empty()) result.failure = no_case_found(source);  // a classic print-out of its first line
}

// Runs `read`, turning running out of memory into its failure; the rows read before stay.
template <class Read>
print_out_result guarded(std::uint32_t source, const print_out_reading& how, Read&& read) {
  print_out_result result;
  result.rows = row_sequence(how.spill, how.details);
  try {
    read(result);
  } catch (const std::bad_alloc&) {
    result.failure = source_failure{source, failure_number::out_of_memory, 0,
                                    std::string(failure_number_words(failure_number::out_of_memory))};
  }
  result.rows.seal();
  return result;
}

}  // namespace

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
      into.failure = source_failure{source, failure_number_for(opened.error, file_use::reading), 0,
                                    "cannot open: " + std::string(os_error_words(opened.error))};
      return;
    }
    line_reader lines(name == "-" ? platform::standard_input() : opened.file.handle(), line_rules::modern);
    if (how.progress != nullptr) {
      how.progress->bytes_total.fetch_add(lines.file_size().value_or(0), std::memory_order_relaxed);
      lines.count_bytes_into(&how.progress->bytes_read);
    }
    read_cases(into, source, lines, how, batch_size);
  });
  if (how.progress != nullptr) how.progress->files_done.fetch_add(1, std::memory_order_relaxed);
  return result;
}

print_out_result read_print_out_bytes(std::uint32_t source, std::string_view bytes, const print_out_reading& how,
                                      std::size_t chunk, std::size_t batch_bytes) {
  return guarded(source, how, [&](print_out_result& into) {
    line_reader lines(bytes, line_rules::modern, chunk);
    read_cases(into, source, lines, how, batch_bytes);
  });
}

}  // namespace tornevix
