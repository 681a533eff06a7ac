#include "classic/results_table_writer.hpp"

#include <span>
#include <string>

#include "reading/record/case_headings.hpp"
#include "reading/record/tsv_field.hpp"

namespace tornevix {

namespace {

constexpr int results_file = 2;

// The heading text in the store, grown as `h := h + piece` grows it; its room (and the tab's) is
// given back when it goes.
class heading_text {
 public:
  explicit heading_text(text_store& store) : store_(store) {}
  heading_text(const heading_text&) = delete;
  heading_text& operator=(const heading_text&) = delete;
  ~heading_text() { give_back_room(store_, bytes_.size() + tab_room_); }

  // The one-character text of the tab, made first.
  std::optional<failure_number> make_tab() {
    if (auto full = take_room(store_, 1)) return full;
    tab_room_ = 1;
    return std::nullopt;
  }
  // h := h + piece.
  std::optional<failure_number> join(std::string_view piece) {
    std::size_t length = bytes_.size();
    if (auto failed = join_onto(store_, length, piece.size())) return failed;
    bytes_.append(piece);
    return std::nullopt;
  }
  // h := (h + name) + tab: the inner text is made, then the outer one; then h's old text and the
  // inner one give their room back.
  std::optional<failure_number> join_with_tab(std::string_view name) {
    const std::size_t old = bytes_.size();
    if (old + name.size() > longest_text) return failure_number::text_too_long;
    if (auto full = take_room(store_, old + name.size())) return full;
    const std::size_t inner = old + name.size();
    if (inner + 1 > longest_text || take_room(store_, inner + 1)) {
      give_back_room(store_, inner);
      return inner + 1 > longest_text ? failure_number::text_too_long : failure_number::text_store_full;
    }
    give_back_room(store_, old);
    give_back_room(store_, inner);
    bytes_.append(name).append("\t");
    return std::nullopt;
  }
  std::string_view view() const { return bytes_; }

 private:
  text_store& store_;
  std::string bytes_;
  std::size_t tab_room_ = 0;
};

}  // namespace

std::optional<run_failure> write_heading_row(run_files& files, const case_record& record) {
  constexpr run_place where = run_place::build_heading_row;
  heading_text heading(*files.store);
  if (auto failed = heading.make_tab()) return failure_at(*failed, where);
  for (std::size_t i = 1; i <= record.ingredient_count; ++i) {
    // A tab, CR or LF the line rules left in a name is a blank: the columns keep their headings.
    std::string name;
    append_tsv_field(name, record.ingredient_names[i]);
    if (auto failed = heading.join_with_tab(name)) return failure_at(*failed, where);
  }
  for (std::size_t h = 0; h < fixed_headings.size(); ++h) {
    if (auto failed = heading.join(fixed_headings[h])) return failure_at(*failed, where);
    if (h + 1 < fixed_headings.size())
      if (auto failed = heading.join("\t")) return failure_at(*failed, where);
  }
  if (auto failed = write_text(files, results_file, heading.view(), run_place::write_heading_row)) return failed;
  return write_line_end(files, results_file, run_place::write_heading_row);
}

std::optional<run_failure> write_case_row(run_files& files, const case_record& record, decimal_mark mark) {
  // The tab's one-character text, made for the row.
  if (auto full = take_room(*files.store, 1)) return failure_at(*full, run_place::write_field_tab);
  struct tab_text {
    text_store& store;
    ~tab_text() { give_back_room(store, 1); }
  } const tab{*files.store};
  constexpr number_row_places places{run_place::write_amount_item, run_place::write_value_item,
                                     run_place::write_field_tab, run_place::write_row_end};
  const auto values = values_in_column_order(record);
  return write_number_row(files, results_file,
                          std::span<const float>(record.ingredient_amounts).subspan(1, record.ingredient_count),
                          values, mark, places);
}

}  // namespace tornevix
