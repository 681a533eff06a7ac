#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/shown_names.hpp"
#include "report/x_ingredient.hpp"

namespace tornevix {
namespace {

const std::vector<std::string> columns = {
    "AMMONIUM PERCHLORATE",
    "ALUMINUM",
    "ALUMINUM OXIDE",
    "NITROUS OXIDE (LIQUID) -RMN-",
    "HTPB BINDER, HYDROXYL-TERMINATED POLYBUTADIENE",
    "ALUMINUM",  // a name twice in one case: a second column of the same heading
    "Sorbitol",
    "SORBITOL",
    "AMMONIUM NITRATE",
    "Ciąg dodatek",
};

struct ChoiceCase {
  std::string name;
  x_ingredient_failure failure;
  std::uint32_t column;                      // when chosen
  std::vector<std::string_view> candidates;  // when not
};

TEST(XIngredient, ANameChoosesTheIngredientItIsOrTheOneItBegins) {
  using enum x_ingredient_failure;
  const std::vector<std::string_view> all = {"AMMONIUM PERCHLORATE",
                                             "ALUMINUM",
                                             "ALUMINUM OXIDE",
                                             "NITROUS OXIDE (LIQUID) -RMN-",
                                             "HTPB BINDER, HYDROXYL-TERMINATED POLYBUTADIENE",
                                             "Sorbitol",
                                             "SORBITOL",
                                             "AMMONIUM NITRATE",
                                             "Ciąg dodatek"};
  const std::vector<ChoiceCase> cases = {
      {"AMMONIUM PERCHLORATE", none, 0, {}},
      {"  ammonium perchlorate ", none, 0, {}},  // blanks at the ends and letter case do not count
      {"NITROUS OXIDE", none, 3, {}},            // the start of exactly one name
      {"nitrous", none, 3, {}},
      {"ALUMINUM", none, 1, {}},  // the whole name wins over ALUMINUM OXIDE
      {"aluminum", none, 1, {}},  // and its first column
      {"ALUMINUM O", none, 2, {}},
      {"HTPB BINDER,", none, 4, {}},
      {"Sorbitol", none, 6, {}},  // letter for letter wins over the other case
      {"SORBITOL", none, 7, {}},
      {"sorbitol", ambiguous, 0, {"Sorbitol", "SORBITOL"}},
      {"AMMONIUM", ambiguous, 0, {"AMMONIUM PERCHLORATE", "AMMONIUM NITRATE"}},
      {"AL", ambiguous, 0, {"ALUMINUM", "ALUMINUM OXIDE"}},
      {"Ciąg", none, 9, {}},  // other letters compared as they are
      {"CIĄG", no_match, 0, all},
      {"IRON OXIDE", no_match, 0, all},
      {"AMMONIUM PERCHLORATE 70", no_match, 0, all},  // longer than any name
      {"PERCHLORATE", no_match, 0, all},              // the middle of a name is no start
      {"   ", no_match, 0, all},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    const x_ingredient_choice choice = choose_x_ingredient(c.name, columns);
    EXPECT_EQ(choice.failure, c.failure);
    if (c.failure == none) {
      EXPECT_EQ(choice.column, c.column);
      EXPECT_TRUE(choice.candidates.empty());
    } else {
      EXPECT_EQ(choice.candidates, c.candidates);
    }
  }
}

TEST(XIngredient, ATableWithoutIngredientsMatchesNothing) {
  const x_ingredient_choice choice = choose_x_ingredient("ALUMINUM", {});
  EXPECT_EQ(choice.failure, x_ingredient_failure::no_match);
  EXPECT_TRUE(choice.candidates.empty());
  EXPECT_EQ(x_ingredient_failure_words(choice, shown_name),
            "no ingredient has that name: no print-out read names any ingredient");
}

TEST(XIngredient, TheFailureInWordsListsTheNamesItCouldBe) {
  EXPECT_EQ(x_ingredient_failure_words(choose_x_ingredient("AMMONIUM", columns), shown_name),
            "more than one ingredient has that name or begins with it, give more of it: "
            "\"AMMONIUM PERCHLORATE\", \"AMMONIUM NITRATE\"");
  EXPECT_EQ(x_ingredient_failure_words(choose_x_ingredient("IRON", columns), shown_name, 3),
            "no ingredient has that name or begins with it; the ingredients are "
            "\"AMMONIUM PERCHLORATE\", \"ALUMINUM\", \"ALUMINUM OXIDE\" and 6 more");
  EXPECT_EQ(x_ingredient_failure_words(choose_x_ingredient("ALUMINUM", columns), shown_name), "");
  // A name that would drive a terminal is in the quoted form alone.
  const std::vector<std::string> driving = {"OX\x1b]0;title\x07", "OXIDE\x1b[2J", "OXYGEN"};
  EXPECT_EQ(x_ingredient_failure_words(choose_x_ingredient("OX", driving), shown_name),
            "more than one ingredient has that name or begins with it, give more of it: "
            "'OX'$'\\033'']0;title'$'\\a', 'OXIDE'$'\\033''[2J', \"OXYGEN\"");
}

}  // namespace
}  // namespace tornevix
