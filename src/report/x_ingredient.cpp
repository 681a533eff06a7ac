/*
 * Finds the one ingredient a typed name stands for, or the names it might have meant.
 * choose_x_ingredient makes a comparison key of the typed name and of each heading by the same
 * steps, folds the headings into distinct ingredients, and sorts the matches into whole names and
 * mere beginnings. The answer leaves through chosen or failed, and x_ingredient_failure_words
 * turns a failed one into text. The candidates are views of the heading strings, so those strings
 * must outlive the choice.
 */
#include "report/x_ingredient.hpp"

#include <algorithm>

namespace tornevix {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Plain ASCII arithmetic, free of the locale: a becomes A, and bytes outside a-z, those of UTF-8
// letters among them, stay as they are.
char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool begins_folded(std::string_view text, std::string_view start) {
  if (start.size() > text.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (folded(text[i]) != folded(start[i])) return false;
  }
  return true;
}

// `text` with each run of blanks as one blank.
std::string blanks_as_one(std::string_view text) {
  // A blank is dropped only when the last character kept is a blank too, so "A   B" gives "A B".
  std::string one;
  for (const char c : text)
    if (c != ' ' || one.empty() || one.back() != ' ') one += c;
  return one;
}

// The ingredients, each name once with its columns, in column order; `key` is the name as it is
// compared.
struct ingredient {
  // A view of the heading as printed, its end blanks aside. It keeps inner runs of blanks even
  // when the key has them joined, so messages show the first heading's own spelling.
  std::string_view name;
  std::uint32_t column;
  std::string key;
  std::vector<std::uint32_t> columns;
};

std::vector<ingredient> distinct_ingredients(const std::vector<std::string>& columns, bool blank_runs_as_one) {
  std::vector<ingredient> names;
  for (std::uint32_t column = 0; column < columns.size(); ++column) {
    const std::string_view name = trimmed(columns[column]);
    std::string key = blank_runs_as_one ? blanks_as_one(name) : std::string(name);
    // Keys are compared with letter case kept, so AL and Al stay two ingredients here; case is
    // ignored only when the typed name is matched.
    const auto seen =
        std::find_if(names.begin(), names.end(), [&](const ingredient& other) { return other.key == key; });
    if (seen != names.end()) {
      seen->columns.push_back(column);
      continue;
    }
    names.push_back({name, column, std::move(key), {column}});
  }
  return names;
}

x_ingredient_choice chosen(const ingredient& one) {
  return {x_ingredient_failure::none, one.column, one.columns, {}};
}

x_ingredient_choice failed(x_ingredient_failure failure, const std::vector<ingredient>& names) {
  x_ingredient_choice choice;
  choice.failure = failure;
  for (const ingredient& one : names) choice.candidates.push_back(one.name);
  return choice;
}

}  // namespace

x_ingredient_choice choose_x_ingredient(std::string_view name, const std::vector<std::string>& ingredient_columns,
                                        bool blank_runs_as_one) {
  const std::string key = blank_runs_as_one ? blanks_as_one(trimmed(name)) : std::string(trimmed(name));
  const std::vector<ingredient> names = distinct_ingredients(ingredient_columns, blank_runs_as_one);
  // An empty key is the start of every name, and would choose the ingredient of a table that has
  // just one; it is refused before matching.
  if (key.empty()) return failed(x_ingredient_failure::no_match, names);
  std::vector<ingredient> whole;      // the same name, letter case aside
  std::vector<ingredient> beginning;  // names it is the start of
  for (const ingredient& one : names) {
    // A match of equal length is the whole name, a longer one merely begins with it. With AL, Al
    // and ALUMINUM, "al" puts two in whole and one in beginning, and is ambiguous; "Al" is settled
    // by its exact spelling; "alu" finds ALUMINUM alone.
    if (!begins_folded(one.key, key)) continue;
    (one.key.size() == key.size() ? whole : beginning).push_back(one);
  }
  if (!whole.empty()) {
    // The name as written, letter for letter, wins over the same in other letter cases.
    const auto exact =
        std::find_if(whole.begin(), whole.end(), [&](const ingredient& one) { return one.key == key; });
    if (exact != whole.end()) return chosen(*exact);
    return whole.size() == 1 ? chosen(whole.front()) : failed(x_ingredient_failure::ambiguous, whole);
  }
  if (beginning.size() == 1) return chosen(beginning.front());
  if (beginning.empty()) return failed(x_ingredient_failure::no_match, names);
  return failed(x_ingredient_failure::ambiguous, beginning);
}

std::string x_ingredient_failure_words(const x_ingredient_choice& choice, name_in_message show,
                                       std::size_t listed) {
  std::string words;
  switch (choice.failure) {
    case x_ingredient_failure::none: return words;
    case x_ingredient_failure::no_match:
      words = choice.candidates.empty() ? "no ingredient has that name: no print-out read names any ingredient"
                                        : "no ingredient has that name or begins with it; the ingredients are ";
      break;
    case x_ingredient_failure::ambiguous:
      words = "more than one ingredient has that name or begins with it, give more of it: ";
      break;
  }
  // With 15 candidates and 12 listed, twelve names are written and then "and 3 more".
  const std::size_t shown = std::min(listed, choice.candidates.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) words += ", ";
    const std::string name = show(choice.candidates[i]);
    // A name that show returns unchanged gets its quotes here; a changed one already has its own.
    if (name == choice.candidates[i]) words.append("\"").append(name).append("\"");
    else words += name;
  }
  if (shown < choice.candidates.size()) {
    words += " and ";
    words += std::to_string(choice.candidates.size() - shown);
    words += " more";
  }
  return words;
}

}  // namespace tornevix
