// Which ingredient --report-x=NAME names: the ingredient column whose amounts the report's sweeps
// put along x. A name matches an ingredient when it is the same after the blanks at both ends are
// taken off and letter case is ignored (A-Z and a-z; other letters as they are), or when it is the
// start of exactly one ingredient's name (NITROUS OXIDE for NITROUS OXIDE (LIQUID) -RMN-); a
// whole name wins over the names it begins. Names are told apart as the table's headings are:
// columns of the same heading are one name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tornevix {

enum class x_ingredient_failure : std::uint8_t {
  none,
  no_match,   // no ingredient has the name or begins with it (or the name is blank)
  ambiguous,  // several ingredients have it (in other letter cases) or begin with it
};

struct x_ingredient_choice {
  x_ingredient_failure failure = x_ingredient_failure::none;
  std::uint32_t column = 0;            // without failure: the first column of the chosen ingredient
  std::vector<std::uint32_t> columns;  // without failure: every column of it, in order
  // With a failure, the names it could be: for no match every ingredient's, for an ambiguous name
  // those it matches; each once, in column order.
  std::vector<std::string_view> candidates;
};

// The ingredient of `ingredient_columns` (the table's ingredient headings, in column order) that
// `name` chooses. The candidates point into `ingredient_columns`.
// With `blank_runs_as_one` (--density), a run of blanks within a name counts as one blank, in
// `name` and in the columns' headings alike: columns whose headings differ only so are one name.
x_ingredient_choice choose_x_ingredient(std::string_view name, const std::vector<std::string>& ingredient_columns,
                                        bool blank_runs_as_one = false);

// How a message shows a name from a print-out: as it is, or quoted where it would drive a
// terminal or split the message (the command line's shown_name).
using name_in_message = std::string (*)(std::string_view name);

// The words of a failure, for a message "tornevix: --report-x=NAME: WORDS": what went wrong and
// the names it could be, at most `listed` of them (then how many more). Each name is between
// double quotes, unless `show` quotes it: then it is in that form alone.
std::string x_ingredient_failure_words(const x_ingredient_choice& choice, name_in_message show,
                                       std::size_t listed = 12);

}  // namespace tornevix
