#include "file_mode_checks.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/work_pool.hpp"
#include "reading/batches/batch_engine.hpp"
#include "reading/layouts/print_out_cases.hpp"
#include "reading/layouts/text_limits.hpp"
#include "reading/lines/line_reader.hpp"
#include "support/json_reader.hpp"
#include "table/case_extras.hpp"
#include "table/column_keeper.hpp"
#include "table/fixed_columns.hpp"
#include "table/formats.hpp"
#include "table/print_out_rows.hpp"

namespace tornevix::fuzzing {

namespace {

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "file mode: %s\n", what);
  std::abort();
}

// The condition is an ordinary argument, so unlike assert it is evaluated in every build. It is
// also evaluated before the call: an index or a front() inside it needs its bound tested by an
// earlier require or earlier in the same && or || chain.
void require(bool holds, const char* what) {
  if (!holds) violated(what);
}

// --- The reading ---

print_out_result read_from_memory(std::string_view bytes, print_out_layout layout) {
  // The automatic layout decides on the first block: as large as a named file's. The others get
  // small, varying blocks, so that lines cross block edges.
  const std::size_t chunk = layout == print_out_layout::automatic ? input_block_size : 1 + bytes.size() % 7;
  print_out_reading how;
  how.layout = layout;
  return read_print_out_bytes(0, bytes, how, chunk, batches::batch_size);
}

void check_failure(const source_failure& failure) {
  const auto& known = all_failure_numbers;
  require(std::find(known.begin(), known.end(), failure.number) != known.end(),
          "a failure number outside the tool's table");
  // The readings pass 0 as the number of their one source, so a failure has to carry that number
  // back.
  require(failure.source == 0, "a failure of another source");
  require(!failure.words.empty(), "a failure without words");
  require(failure.words.find_first_of("\r\n") == std::string::npos, "a failure's words hold a line end");
}

// A column is told by its name and its occurrence, which sets apart columns of the same name.
// Together the tests make a name's occurrences appear in the order 0, 1, 2 without a gap: (A, 0),
// (B, 0), (A, 1) passes, while (A, 1) before (A, 0) aborts.
void check_columns(const std::vector<ingredient_column>& columns) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string& name = columns[c].name;
    // An empty name passes, and it must be tested first, since front() and back() are undefined on
    // an empty string.
    require(name.empty() || (name.front() != ' ' && name.back() != ' '), "an ingredient name not trimmed");
    bool earlier_occurrence = columns[c].occurrence == 0;
    for (std::size_t d = 0; d < c; ++d) {
      require(!(columns[d] == columns[c]), "an ingredient column twice");
      earlier_occurrence |= columns[d].name == name && columns[d].occurrence + 1 == columns[c].occurrence;
    }
    require(earlier_occurrence, "a name's second column before its first");
  }
}

std::vector<case_row> rows_of(const print_out_result& result) {
  std::vector<case_row> rows;
  // The copy can report a system error, which has to be told apart from a result that simply has
  // no rows.
  require(result.rows.copy(0, result.rows.size(), rows) == platform::os_error::none,
          "rows held in memory cannot be copied");
  return rows;
}

void check_rows(const print_out_result& result) {
  const std::vector<case_row> rows = rows_of(result);
  // Every case has its number in the file, broken ones too: the rows' numbers rise, and the
  // numbers left out are as many as the broken cases (the last failure may end the reading).
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const case_row& row = rows[r];
    // The first row is compared with 0, so numbering starts at 1 or later, and the rise is strict:
    // an equal number fails as well.
    require(row.source == 0 && row.case_number > (r == 0 ? 0 : rows[r - 1].case_number),
            "cases not numbered in order");
    // The failures of the whole reading are allowed for, not just those before this row. With two
    // failures the third row (r = 2) may have number 5 at most.
    require(row.case_number <= r + 1 + result.failures.size(), "a case number beyond the cases read");
    // This has to precede the loops below, which use the count as their bound in row.columns and
    // row.amounts.
    require(row.ingredient_count <= highest_ingredient_index, "more than ten ingredients");
    for (std::size_t i = 0; i < row.ingredient_count; ++i) {
      // The writers' checks look up names and fields by this number. Two amounts under one number
      // would also overwrite each other in check_delimited, hence the pairwise test that follows.
      require(row.columns[i] < result.columns.size(), "an ingredient column out of range");
      require(std::isfinite(row.amounts[i]), "an amount that is no finite number");
      for (std::size_t j = 0; j < i; ++j) require(row.columns[j] != row.columns[i], "two amounts in one column");
    }
    // JSON has no notation for an infinity or a NaN, so such a value could not go through the
    // writers.
    for (const float value : row.values) require(std::isfinite(value), "a value that is no finite number");
  }
}

void check_result(const print_out_result& result) {
  require(!result.interrupted, "interrupted without a signal");
  // Even an empty input has to be answered with a failure: a result with neither rows nor failures
  // would leave the user without a word.
  require(!result.rows.empty() || !result.failures.empty(), "no case found and no failure");
  require(!result.holds_no_case || (result.rows.empty() && result.failures.size() == 1),
          "a print-out without a case that has rows or several failures");
  for (const source_failure& failure : result.failures) check_failure(failure);
  check_columns(result.columns);
  check_rows(result);
}

// --- The writers ---

// A number field read back as a program reading the table would: blanks trimmed, a decimal
// comma taken as the point. It must give the value written (a zero may lose its sign in the
// classic form).
void require_number(std::string_view field, float value, bool decimal_comma) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  // The view cannot be changed, so the comma is replaced in a copy. A field of nothing but blanks
  // leaves it empty, which std::from_chars reports as an error below.
  std::string text(field);
  if (decimal_comma) {
    // The point has to be refused before the replacement; afterwards 1.5 and 1,5 would look alike
    // and a wrong decimal sign would pass.
    require(text.find('.') == std::string::npos, "a point in a number with a decimal comma");
    std::replace(text.begin(), text.end(), ',', '.');
  }
  float back = 0;
  // std::from_chars stops without an error at the first character that does not fit. The end must
  // therefore be compared too: 1,5 in a table with decimal points would otherwise be taken as 1.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
  require(error == std::errc{} && end == text.data() + text.size(), "a number field that is no number");
  // Bits are compared, with no tolerance: both number forms must lead back to exactly the same
  // single. The second part lets -0 and 0 stand for each other, whose bits differ.
  require(std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(value) || (back == 0 && value == 0),
          "a number field that does not read back to its value");
}

// The form a name must have in a TSV field, where nothing can be quoted. Characters are replaced
// one for one, so a CR LF within a name becomes two blanks.
std::string tsv_name(std::string_view name) {
  std::string shown(name);
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return shown;
}

using record = std::vector<std::string>;

std::vector<record> split_tsv(std::string_view out) {
  require(out.find('\r') == std::string_view::npos, "a CR in the TSV");
  // With a line end as the last byte, the search for '\n' in the loop below finds one for every
  // line, so `end` is not npos there.
  require(!out.empty() && out.back() == '\n', "TSV without its last line end");
  std::vector<record> records;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    record fields;
    std::size_t field_start = start;
    // A tab of a later line lies beyond `end`, and npos is larger still, so both end the loop. For
    // a, tab, tab, b the loop stores "a" and an empty field, and the text after the last tab is
    // added below it.
    for (std::size_t tab = out.find('\t', field_start); tab < end; tab = out.find('\t', field_start)) {
      fields.emplace_back(out.substr(field_start, tab - field_start));
      field_start = tab + 1;
    }
    fields.emplace_back(out.substr(field_start, end - field_start));
    records.push_back(std::move(fields));
    start = end + 1;
  }
  return records;
}

// RFC 4180: CR LF after every record; a quoted field may hold anything, its quotes doubled; an
// unquoted one holds no quote, separator, CR or LF.
std::vector<record> split_csv(std::string_view out, char separator) {
  std::vector<record> records;
  record fields;
  std::size_t at = 0;
  while (at < out.size()) {
    std::string field;
    // A quote opens a quoted field only as the field's first character; further on in an unquoted
    // field it is an error.
    if (out[at] == '"') {
      for (++at;; ++at) {
        // The bound is tested on each round before the byte is read, so a quote left open at the
        // end of the text is reported instead of read past.
        require(at < out.size(), "a CSV quote not closed");
        if (out[at] != '"') {
          field += out[at];
        } else if (at + 1 < out.size() && out[at + 1] == '"') {
          field += '"';
          // Steps onto the second quote of the pair, and the loop's own ++at steps past it. The
          // text "a""b" thus gives a"b, and its last quote, with no quote after it, closes the
          // field.
          ++at;
        } else {
          ++at;
          break;
        }
      }
    } else {
      // A CR ends the field without being judged here; the test for CR LF below refuses one that
      // stands alone.
      while (at < out.size() && out[at] != separator && out[at] != '\r') {
        require(out[at] != '"' && out[at] != '\n', "a quote or LF in an unquoted CSV field");
        field += out[at++];
      }
    }
    fields.push_back(std::move(field));
    require(at < out.size(), "CSV without its last line end");
    // A separator promises another field. If it is the last byte, the outer loop ends with fields
    // still pending, and the test after the loop catches that.
    if (out[at] == separator) {
      ++at;
      continue;
    }
    // substr shortens the piece at the end of the text, so a lone CR as the last byte compares
    // unequal to CR LF and fails.
    require(out.substr(at, 2) == "\r\n", "a CSV field followed by neither separator nor CR LF");
    at += 2;
    records.push_back(std::move(fields));
    // The vector was moved from, which leaves its contents unspecified; clearing it gives the next
    // record an empty start.
    fields.clear();
  }
  require(fields.empty(), "CSV without its last line end");
  return records;
}

// Compares the table with its text, already split, field by field. TSV and CSV share this check,
// as they differ only in how they are split and in tsv_name. A record is source, case number, one
// field per ingredient column, then the fixed columns: with three ingredient columns the fixed
// ones begin at index 2 + 3 = 5.
void check_delimited(const std::vector<record>& records, const comparison_table& table,
                     const table_style& style) {
  const bool tsv = style.format == table_format::tsv;
  // A text that a spreadsheet would take for a formula is written after a '.
  const auto shown = [&](std::string_view name) {
    // A lone "-" stays as it is, while "-x" is expected as "'-x". The mark is put on before
    // tsv_name, so the name's original first character decides.
    const bool formula =
        !name.empty() && name != "-" && std::string_view("=+-@").find(name.front()) != std::string_view::npos;
    const std::string text = (formula ? "'" : "") + std::string(name);
    return tsv ? tsv_name(text) : text;
  };
  const std::size_t ingredients = table.ingredient_columns.size();
  const std::size_t width = 2 + ingredients + fixed_headings.size();
  // The heading alone makes one record, so after this test records.front() exists even for a table
  // without rows.
  require(records.size() == table.rows.size() + 1, "not one line per case after the heading");
  const record& heading = records.front();
  require(heading.size() == width, "a heading with a field too many or too few");
  require(heading[0] == "SOURCE" && heading[1] == "CASE", "the heading does not begin with SOURCE and CASE");
  for (std::size_t c = 0; c < ingredients; ++c)
    require(heading[2 + c] == shown(table.ingredient_columns[c]), "an ingredient heading that is not its name");
  for (std::size_t v = 0; v < fixed_headings.size(); ++v)
    require(heading[2 + ingredients + v] == fixed_headings[v], "a fixed heading out of place");

  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const case_row& row = table.rows[r];
    const record& fields = records[r + 1];
    require(fields.size() == width, "a row with a field too many or too few");
    require(fields[0] == shown(table.sources[row.source]), "SOURCE is not the file name");
    require(fields[1] == std::to_string(row.case_number), "CASE is not the case's ordinal");
    // A row lists its ingredients in its own order, so they are first spread over the table's
    // columns. Columns 2 and 0 with amounts 70 and 18 become 18, none, 70 in a table of three.
    // Being optional, an amount of 0 stays distinct from an absent ingredient: the first must be
    // written as a number, the second as an empty field.
    std::vector<std::optional<float>> amounts(ingredients);
    for (std::size_t i = 0; i < row.ingredient_count; ++i) amounts[row.columns[i]] = row.amounts[i];
    for (std::size_t c = 0; c < ingredients; ++c) {
      if (amounts[c]) require_number(fields[2 + c], *amounts[c], style.decimal_comma);
      else require(fields[2 + c].empty(), "a field under an ingredient the case does not hold");
    }
    for (std::size_t v = 0; v < row.values.size(); ++v)
      require_number(fields[2 + ingredients + v], row.values[v], style.decimal_comma);
  }
}

// Without the cast, a byte from 80h up would be negative where char is signed and would pass as
// less than 0x80.
bool is_ascii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void require_json_number(const testing::json_value& value, float expected) {
  require(value.is(testing::json_value::kind::number), "a JSON value that should be a number");
  require_number(value.text, expected, false);
}

void check_json_lines(std::string_view out, const comparison_table& table) {
  using kind = testing::json_value::kind;
  std::vector<testing::json_value> lines;
  try {
    // The parser's exception is caught here to print its own message, which says more than a fixed
    // text for require could.
    lines = testing::read_json_lines(out);
  } catch (const testing::json_error& error) {
    std::fprintf(stderr, "file mode: JSON Lines not valid: %s\n", error.what());
    std::abort();
  }
  require(lines.size() == table.rows.size(), "not one JSON line per case");
  std::vector<std::string> keys{"source", "case", "ingredients"};
  keys.insert(keys.end(), fixed_json_keys.begin(), fixed_json_keys.end());
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const testing::json_value& line = lines[r];
    const case_row& row = table.rows[r];
    // The keys are compared as a list, so a missing, additional or misplaced key fails, and the
    // lookups by key below can rely on them.
    require(line.is(kind::object) && line.keys() == keys, "a JSON line without the keys in their order");
    const testing::json_value& source = line.at("source");
    require(source.is(kind::string), "source is no string");
    const std::string& name = table.sources[row.source];
    // JSON text is UTF-8, so a name with bytes from 80h up may not come back byte for byte; for
    // such a name just the string type is checked. No formula mark is expected here, unlike in TSV
    // and CSV.
    require(!is_ascii(name) || source.text == name, "source is not the file name");
    require(line.at("case").is(kind::number) && line.at("case").text == std::to_string(row.case_number),
            "case is not the case's ordinal");
    const testing::json_value& ingredients = line.at("ingredients");
    require(ingredients.is(kind::array) && ingredients.items.size() == row.ingredient_count,
            "not one ingredient object per ingredient");
    // Ingredients are expected in the row's own order, and just those the case holds, where a
    // delimited row has a field for every column of the table.
    for (std::size_t i = 0; i < row.ingredient_count; ++i) {
      const testing::json_value& ingredient = ingredients.items[i];
      require(ingredient.is(kind::object) && ingredient.keys() == std::vector<std::string>{"name", "amount"},
              "an ingredient object without name and amount");
      const std::string& column = table.ingredient_columns[row.columns[i]];
      require(
          ingredient.at("name").is(kind::string) && (!is_ascii(column) || ingredient.at("name").text == column),
          "an ingredient's name is not its column's");
      require_json_number(ingredient.at("amount"), row.amounts[i]);
    }
    for (std::size_t v = 0; v < fixed_json_keys.size(); ++v)
      require_json_number(line.at(fixed_json_keys[v]), row.values[v]);
  }
}

// Writes the same table in ten styles: three formats by two number forms by two decimal signs make
// twelve, less the two of JSON Lines with a decimal comma.
void check_writers(const comparison_table& table) {
  for (const table_format format : {table_format::tsv, table_format::csv, table_format::jsonl})
    for (const number_form numbers : {number_form::shortest, number_form::wide})
      for (const bool decimal_comma : {false, true}) {
        if (format == table_format::jsonl && decimal_comma) continue;  // refused on the command line
        const table_style style{format, numbers, decimal_comma, {}, heading_form::words};
        std::string out;
        // The heading is asked for in JSON Lines too, where it must add no object:
        // check_json_lines wants exactly one per row.
        append_table_heading(out, table, style);
        for (const case_row& row : table.rows) append_table_row(out, table, row, nullptr, style);
        if (format == table_format::tsv) check_delimited(split_tsv(out), table, style);
        else if (format == table_format::csv)
          check_delimited(split_csv(out, decimal_comma ? ';' : ','), table, style);
        else check_json_lines(out, table);
      }
}

// --- The modern layout in batches against one reading from the start ---

// A print-out's cases as the comparison needs them: the rows with their columns' names, the broken
// cases with the number of cases before each, and the failure that ended the reading, with their
// lines.
struct cases_read {
  // names, rows and details run in parallel, one entry per case read whole. The names stand in the
  // row's own ingredient order, because the column numbers in a row mean something only with the
  // keeper that gave them.
  std::vector<std::vector<std::string>> names;
  std::vector<case_row> rows;
  std::vector<std::string> details;  // each case's details, its columns named
  std::vector<broken_case> broken;
  std::optional<read_failure> failure;
  // When the reading got to the end of the data: the line ends before it, and the 1Ah byte there.
  std::optional<std::uint64_t> line_ends_at_end;
  data_end_mark end_mark;
};

// A case's extras as text, with the names of their element and species columns.
std::string named_extras(const column_keeper& keeper, const case_extras& extras) {
  std::string text;
  std::string bytes;
  // Column numbers depend on the order in which a keeper met the columns, so the same case can get
  // other numbers in a batch than in one pass. In this copy they are set to 0 once their names are
  // in the text, and what is encoded no longer depends on the keeper.
  case_extras unnamed = extras;
  for (column_value& atom : unnamed.atoms) {
    text.append(keeper.elements[atom.column].symbol).append(1, '/');
    atom.column = 0;
  }
  for (column_value& product : unnamed.species) {
    const species_column& column = keeper.species[product.column];
    // The place goes in with the name, so species columns of the same name but of different places
    // stay apart.
    text.append(std::to_string(static_cast<int>(column.place))).append(column.name).append(1, '/');
    product.column = 0;
  }
  encode_extras(unnamed, bytes);
  return text.append(bytes);
}

void add_named(cases_read& into, const column_keeper& keeper, const case_row& row, std::string details) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < row.ingredient_count; ++i) names.push_back(keeper.columns[row.columns[i]].name);
  into.names.push_back(std::move(names));
  into.rows.push_back(row);
  into.details.push_back(std::move(details));
}

// A batch's rows with their details named (none for a classic case, which states none).
struct batch_rows final : case_rows {
  column_keeper keeper;
  std::vector<case_row> rows;
  std::vector<std::string> details;
  void add(const case_record& record, const case_details* given) override {
    rows.push_back(keeper.row_of(record));
    details.push_back(given != nullptr ? named_extras(keeper, keeper.extras_of(record, *given)) : std::string());
  }
};

// The batches' rows gathered in order, with their broken cases in their places.
class gathered_batches final : public case_sink {
 public:
  explicit gathered_batches(cases_read& read) : read_(read) {}
  void add(const case_record& /*record*/, const case_details* /*details*/) override {
    violated("a case handed on outside a batch");
  }
  void add_broken(const read_failure& /*failure*/) override {
    violated("a broken case handed on outside a batch");
  }
  std::unique_ptr<case_rows> new_batch() override { return std::make_unique<batch_rows>(); }
  void take_batch(case_rows& rows, std::size_t cases, std::span<const broken_case> broken) override {
    const auto& batch = static_cast<const batch_rows&>(rows);
    require(cases == batch.rows.size() + broken.size(), "a batch's cases counted otherwise than handed on");
    const std::size_t cases_before = read_.rows.size() + read_.broken.size();
    for (broken_case one : broken) {
      one.cases_before += cases_before;
      read_.broken.push_back(one);
    }
    for (std::size_t r = 0; r < batch.rows.size(); ++r)
      add_named(read_, batch.keeper, batch.rows[r], batch.details[r]);
  }

 private:
  cases_read& read_;
};

// How the batches' bytes come: taken where they lie (bytes in memory), or framed in order as a
// pipe's are.
enum class bytes_taken : std::uint8_t { where_they_lie, in_order };

cases_read read_in_batches(std::string_view bytes, const batches::batch_layout& layout, work_pool* pool,
                           std::size_t batch_bytes, bytes_taken taken) {
  cases_read read;
  const line_reader lines(bytes, file_mode_lines(line_rules::modern), 1 + bytes.size() % 7);
  const unread_input input = lines.unread();
  const std::unique_ptr<batches::batch_source> source =
      taken == bytes_taken::in_order ? batches::batches_in_order(input, batch_bytes, layout.cuts())
                                     : batches::batch_source_of(input, batch_bytes, layout.cuts());
  gathered_batches gathered(read);
  batches::batches_end end;
  read.failure = batches::read_in_batches(input, *source, layout, pool, gathered, end);
  if (end.read_to_the_end) read.line_ends_at_end = end.line_ends;
  read.end_mark = lines.end_mark().met ? lines.end_mark() : end.end_mark;
  return read;
}

// The cases read in one pass from the start, as -j 1 reads them.
cases_read read_in_one_pass(std::string_view bytes) {
  cases_read read;
  line_reader lines(bytes, file_mode_lines(line_rules::modern), 1 + bytes.size() % 5);
  case_record record;
  unlimited_texts texts;
  column_keeper keeper;
  case_details details;
  read.failure = read_every_case_going_on(
      lines, record, print_out_layout::modern, texts,
      [&](const case_record& r) {
        add_named(read, keeper, keeper.row_of(r), named_extras(keeper, keeper.extras_of(r, details)));
        return true;
      },
      [&](const read_failure& failure) {
        read.broken.push_back({failure, read.rows.size() + read.broken.size()});
      },
      &details);
  if (lines.at_end().value_or(false)) read.line_ends_at_end = lines.line_ends_taken();
  read.end_mark = lines.end_mark();
  return read;
}

// Column numbers are left out of the comparison, as each keeper gives its own, and the names stand
// in for them. Equal names also mean equal ingredient counts, so x's count bounds y's amounts too.
// Numbers are compared by their bits, which tells -0 from 0.
bool same_rows(const cases_read& a, const cases_read& b) {
  if (a.rows.size() != b.rows.size() || a.names != b.names || a.details != b.details) return false;
  for (std::size_t r = 0; r < a.rows.size(); ++r) {
    const case_row& x = a.rows[r];
    const case_row& y = b.rows[r];
    for (std::size_t i = 0; i < x.ingredient_count; ++i)
      if (std::bit_cast<std::uint32_t>(x.amounts[i]) != std::bit_cast<std::uint32_t>(y.amounts[i])) return false;
    for (std::size_t v = 0; v < x.values.size(); ++v)
      if (std::bit_cast<std::uint32_t>(x.values[v]) != std::bit_cast<std::uint32_t>(y.values[v])) return false;
  }
  return true;
}

bool same_failure(const std::optional<read_failure>& a, const std::optional<read_failure>& b) {
  if (a.has_value() != b.has_value()) return false;
  // Past the test above, an empty a means that b is empty as well, and two absent failures are
  // equal.
  return !a ||
         (a->number == b->number && a->place == b->place && a->line == b->line && a->cut_line == b->cut_line &&
          a->detail == b->detail && a->count == b->count && a->field.view() == b->field.view());
}

bool same_broken(const std::vector<broken_case>& a, const std::vector<broken_case>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].cases_before != b[k].cases_before || !same_failure(a[k].failure, b[k].failure)) return false;
  return true;
}

// Batches of a few bytes, so that nearly every heading is a cut, read on one thread and on four:
// the rows, the broken cases and their places, the failure, their lines and everything their words
// are made of are those of one pass.
void check_batches(std::string_view bytes) {
  static work_pool four(4);
  const cases_read one_pass = read_in_one_pass(bytes);
  const std::size_t batch_bytes = 40 + bytes.size() % 300;
  const batches::modern_batches modern(true);
  const cases_read alone = read_in_batches(bytes, modern, nullptr, batch_bytes, bytes_taken::where_they_lie);
  const cases_read shared = read_in_batches(bytes, modern, &four, batch_bytes, bytes_taken::where_they_lie);
  require(same_rows(alone, shared) && same_broken(alone.broken, shared.broken) &&
              same_failure(alone.failure, shared.failure),
          "batches read on four threads give another result than on one");
  // Batches framed in order, as the bytes of a pipe are: the same again.
  const cases_read framed = read_in_batches(bytes, modern, &four, batch_bytes, bytes_taken::in_order);
  require(same_rows(framed, one_pass) && same_broken(framed.broken, one_pass.broken) &&
              same_failure(framed.failure, one_pass.failure) &&
              framed.line_ends_at_end == one_pass.line_ends_at_end,
          "batches framed in order give another result than one pass");
  require(same_rows(alone, one_pass), "batches give other rows than one pass");
  require(same_broken(alone.broken, one_pass.broken), "batches break other cases than one pass");
  require(same_failure(alone.failure, one_pass.failure), "batches fail otherwise than one pass");
  // The line a 1Ah byte is told on, and the bytes after it that were taken.
  require(
      alone.line_ends_at_end == one_pass.line_ends_at_end && alone.line_ends_at_end == shared.line_ends_at_end,
      "batches count other lines to the end than one pass");
  if (one_pass.line_ends_at_end)
    require(alone.end_mark.met == one_pass.end_mark.met &&
                alone.end_mark.bytes_after_taken == one_pass.end_mark.bytes_after_taken,
            "batches meet another end of the data than one pass");
}

// --- The classic layout in batches against one reading from the start ---

cases_read read_classic_in_one_pass(std::string_view bytes) {
  cases_read read;
  line_reader lines(bytes, file_mode_lines(line_rules::classic), 1 + bytes.size() % 5);
  case_record record;
  unlimited_texts texts;
  column_keeper keeper;
  read.failure = read_every_case(lines, record, print_out_layout::classic, texts, [&](const case_record& r) {
    add_named(read, keeper, keeper.row_of(r), {});
    return true;
  });
  if (lines.at_end().value_or(false)) read.line_ends_at_end = lines.line_ends_taken();
  read.end_mark = lines.end_mark();
  return read;
}

// Classic batches of a few bytes, so that nearly every guess is tried and most are wrong, read on
// one thread and on four: the rows, the failure and its lines are those of one pass.
void check_classic_batches(std::string_view bytes) {
  static work_pool four(4);
  const cases_read one_pass = read_classic_in_one_pass(bytes);
  const std::size_t batch_bytes = 40 + bytes.size() % 300;
  const batches::classic_batches classic;
  const cases_read alone = read_in_batches(bytes, classic, nullptr, batch_bytes, bytes_taken::where_they_lie);
  const cases_read shared = read_in_batches(bytes, classic, &four, batch_bytes, bytes_taken::where_they_lie);
  require(same_rows(alone, shared) && same_failure(alone.failure, shared.failure),
          "classic batches read on four threads give another result than on one");
  require(alone.broken.empty(), "a classic batch broke a case");
  // Batches framed in order, as the bytes of a pipe are: the same again.
  const cases_read framed = read_in_batches(bytes, classic, &four, batch_bytes, bytes_taken::in_order);
  require(same_rows(framed, one_pass) && same_failure(framed.failure, one_pass.failure) &&
              framed.line_ends_at_end == one_pass.line_ends_at_end,
          "classic batches framed in order give another result than one pass");
  require(same_rows(alone, one_pass), "classic batches give other rows than one pass");
  require(same_failure(alone.failure, one_pass.failure), "classic batches fail otherwise than one pass");
  require(
      alone.line_ends_at_end == one_pass.line_ends_at_end && alone.line_ends_at_end == shared.line_ends_at_end,
      "classic batches count other lines to the end than one pass");
  if (one_pass.line_ends_at_end)
    require(alone.end_mark.met == one_pass.end_mark.met &&
                alone.end_mark.bytes_after_taken == one_pass.end_mark.bytes_after_taken,
            "classic batches meet another end of the data than one pass");
}

}  // namespace

// The layout found past a first block of a few bytes (the search reads on and a new reader takes
// over), read in one pass and in batches on four threads: the same cases, broken cases and
// failures.
void check_layout_search(std::string_view bytes) {
  static work_pool four(4);
  print_out_reading how;
  const std::size_t first_block = 1 + bytes.size() % 5;
  const print_out_result one_pass = read_print_out_bytes(0, bytes, how, first_block, batches::batch_size);
  check_result(one_pass);
  how.pool = &four;
  const print_out_result batches = read_print_out_bytes(0, bytes, how, first_block, 40 + bytes.size() % 300);
  check_result(batches);
  const std::vector<case_row> a = rows_of(one_pass);
  const std::vector<case_row> b = rows_of(batches);
  require(a.size() == b.size() && one_pass.columns == batches.columns, "the search's reading differs in batches");
  for (std::size_t r = 0; r < a.size(); ++r)
    require(a[r].case_number == b[r].case_number &&
                std::memcmp(a[r].values.data(), b[r].values.data(), sizeof a[r].values) == 0,
            "the search's reading gives other rows in batches");
  require(one_pass.failures.size() == batches.failures.size(), "the search's reading fails otherwise in batches");
  for (std::size_t f = 0; f < one_pass.failures.size(); ++f)
    require(one_pass.failures[f].line == batches.failures[f].line &&
                one_pass.failures[f].words == batches.failures[f].words,
            "the search's reading fails otherwise in batches");
}

void check_file_mode(std::string_view bytes) {
  check_batches(bytes);
  check_classic_batches(bytes);
  check_layout_search(bytes);
  for (const print_out_layout layout :
       {print_out_layout::automatic, print_out_layout::classic, print_out_layout::modern}) {
    print_out_result result = read_from_memory(bytes, layout);
    check_result(result);
    comparison_table table;
    // The input's first bytes as the file name: names with separators, quotes, line ends and
    // bytes that are no UTF-8 go through the writers too.
    table.sources.emplace_back(bytes.substr(0, 12));
    // Just the name goes into the table, so a name with two occurrences gives two columns under
    // the same heading, and the checks must go by position.
    for (const ingredient_column& column : result.columns) table.ingredient_columns.push_back(column.name);
    table.rows = rows_of(result);
    table.failures = result.failures;
    check_writers(table);
  }
}

}  // namespace tornevix::fuzzing
