#include "table/print_out_rows.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>

namespace tornevix {

namespace {

// The rows of one batch, with the columns of that batch alone.
struct batch_rows final : case_rows {
  column_keeper keeper;
  std::vector<case_row> rows;
  std::vector<case_extras> extras;  // with details, one a row
  // A row with its extras: both or neither, however memory runs out (a row past the extras would
  // be taken for a case that states none).
  void add(const case_record& record, const case_details* details) override {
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

// The cases of a print-out as rows of `result`, in order: every case, broken or not, has its
// number in the file.
class row_taker final : public case_sink {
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

  void add(const case_record& record, const case_details* details) override {
    if (!taken(next_number())) {
      ++cases_;  // it keeps its number, and gives no row
      return;
    }
    case_row row = keeper_.row_of(record);
    number(row);
    if (with_extras_) {
      keep(row, details != nullptr ? keeper_.extras_of(record, *details) : case_extras{});
    } else {
      result_.rows.push_back(row);
    }
  }

  // The reading tells the broken case; it has its number, and gives no row.
  void add_broken(const read_failure& /*failure*/) override { ++cases_; }

  std::unique_ptr<case_rows> new_batch() override { return std::make_unique<batch_rows>(); }

  // A batch's rows after those taken before, their columns renumbered as the print-out's, with
  // its broken cases in their places. A column of the batch becomes one of the print-out's when a
  // row taken first stands under it, so that the cases --cases leaves out give none.
  void take_batch(case_rows& rows, std::size_t /*cases*/, std::span<const broken_case> broken) override {
    auto& batch = static_cast<batch_rows&>(rows);  // made by new_batch()
    batch_columns maps(batch.keeper);
    std::size_t next_broken = 0;
    std::size_t cases_of_batch = 0;
    const auto broken_before_next_row = [&] {
      while (next_broken < broken.size() && broken[next_broken].cases_before == cases_of_batch) {
        ++next_broken;
        ++cases_;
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
  std::size_t cases_ = 0;  // read so far, broken ones too
};

// Runs `read`; when memory runs out, the rows read before stay and the result says so, taking no
// memory for it: no failure of the reading leaves this thread.
template <class Read>
print_out_result read_until_memory_runs_out(const print_out_reading& how, Read&& read) {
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

void add_out_of_memory_failure(print_out_result& result, std::uint32_t source) {
  if (!result.out_of_memory) return;
  result.failures.push_back(out_of_memory_in(source));
  result.out_of_memory = false;
}

print_out_result read_print_out(std::uint32_t source, const std::string& name, const print_out_reading& how) {
  return read_until_memory_runs_out(how, [&](print_out_result& into) {
    row_taker taker(into, source, how.details, how.cases);
    read_print_out_to(source, name, {how.layout, how.pool, how.progress, how.details}, taker, into);
  });
}

print_out_result read_print_out_bytes(std::uint32_t source, std::string_view bytes, const print_out_reading& how,
                                      std::size_t chunk, std::size_t batch_bytes) {
  print_out_result result = read_until_memory_runs_out(how, [&](print_out_result& into) {
    row_taker taker(into, source, how.details, how.cases);
    read_print_out_bytes_to(source, bytes, {how.layout, how.pool, how.progress, how.details}, chunk, batch_bytes,
                            taker, into);
  });
  add_out_of_memory_failure(result, source);
  return result;
}

}  // namespace tornevix
