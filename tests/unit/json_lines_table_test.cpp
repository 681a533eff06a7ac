// The file mode's JSON Lines table, read back with a strict JSON reader.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/comparison_table_builder.hpp"
#include "support/json_reader.hpp"
#include "table/formats.hpp"

namespace tornevix {
namespace {

using testing::json_value;

// The keys scripts address the values by: a rename is a break of the interface, so they are
// written out here rather than taken from the tool.
const std::vector<std::string> every_key = {"source",
                                            "case",
                                            "ingredients",
                                            "density_lb_per_cu_in",
                                            "density_g_per_cc",
                                            "chamber_t_k",
                                            "chamber_t_f",
                                            "chamber_p_atm",
                                            "chamber_p_psi",
                                            "chamber_enthalpy",
                                            "chamber_entropy",
                                            "chamber_cp_cv",
                                            "chamber_gas",
                                            "chamber_rt_v",
                                            "chamber_mol_weight",
                                            "exhaust_t_k",
                                            "exhaust_t_f",
                                            "exhaust_p_atm",
                                            "exhaust_p_psi",
                                            "exhaust_enthalpy",
                                            "exhaust_entropy",
                                            "exhaust_cp_cv",
                                            "exhaust_gas",
                                            "exhaust_rt_v",
                                            "exhaust_mol_weight",
                                            "frozen_impulse",
                                            "frozen_is_ex",
                                            "frozen_t_star",
                                            "frozen_p_star",
                                            "frozen_c_star",
                                            "frozen_opt_ex",
                                            "frozen_d_isp",
                                            "frozen_a_star_m",
                                            "frozen_ex_t",
                                            "shifting_impulse",
                                            "shifting_is_ex",
                                            "shifting_t_star",
                                            "shifting_p_star",
                                            "shifting_c_star",
                                            "shifting_isp_star",
                                            "shifting_opt_ex",
                                            "shifting_d_isp",
                                            "shifting_a_star_m",
                                            "shifting_ex_t"};

// Two print-outs; the second's names hold what JSON must escape and bytes that are not UTF-8
// (ISO 8859 letters), and its case holds AL twice.
comparison_table two_print_outs() {
  comparison_table table;
  table.sources = {"02 KNSB.txt", "dir\\Ci\xb1g \"50\"\x01.txt"};
  // The rows name their ingredients by index into this list, so the two columns called AL are told
  // apart only as 2 and 3.
  table.ingredient_columns = {"KNO3", "SORBITOL", "AL", "AL", "caf\xe9 \"x\"\\\t", "Ci\xc4\x85g"};
  // The steps leave 40 at index 40, the text expected below under shifting_ex_t. The first six are
  // replaced by values that are harder to write: a small one that could tempt a writer into an
  // exponent, negative zero, the largest finite single and the smallest above zero. Both tests on
  // this table spell out some of these numbers, so a change here changes their expected texts too.
  auto first_values = testing::stepped_values(0, 1);
  first_values[0] = 0.0642f;
  first_values[1] = 68.02f;
  first_values[2] = 1.4e-5f;
  first_values[3] = -0.0f;
  first_values[4] = 3.4028235e38f;
  first_values[5] = std::bit_cast<float>(std::uint32_t{1});  // the smallest subnormal
  table.rows.push_back(testing::table_row(0, 1, {{0, 0.65f}, {1, 0.35f}}, first_values));
  // Starting at 0.5 puts a value below one at index 0, where the wide form must write "0.5" with
  // its zero; index 1 then takes the same digits with a minus sign.
  auto second_values = testing::stepped_values(0.5f, 1);
  second_values[1] = -0.5f;
  // The pairs stand out of column order and leave out column 1. The list read back must keep this
  // order, 2, 4, 3, 0, 5, and hold no SORBITOL at all, not even with an amount of 0.
  table.rows.push_back(
      testing::table_row(1, 2, {{2, 0.1f}, {4, 0.2f}, {3, 0.05f}, {0, 0.6f}, {5, 0.05f}}, second_values));
  return table;
}

// Gives the whole table as one text, the rows appended one after another to the same string, as a
// reader of the file would meet it.
std::string written(const comparison_table& table, const table_style& style) {
  std::string out;
  append_table_heading(out, table, style);
  // EXPECT rather than ASSERT, as a fatal assertion can't stand in a function that returns a
  // value. A heading would stay in the text and make the reading of the lines fail as well.
  EXPECT_EQ(out, "") << "JSON Lines has no heading row";
  for (const case_row& row : table.rows) append_table_row(out, table, row, nullptr, style);
  return out;
}

// Comparing bits tells -0 from 0, which == on floats takes as equal.
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// Every value of `object` read back as the single of `row`, bit for bit (shortest numbers), or
// as equal (the classic form writes negative zero as 0).
void expect_values_of(const json_value& object, const case_row& row, bool bit_for_bit) {
  // The first three keys are source, case and ingredients, so value v stands under key 3 + v: v =
  // 0 is density_lb_per_cu_in, and v = 40 is key 43, shifting_ex_t. A key added before the values
  // must move this 3 as well.
  for (std::size_t v = 0; v < row.values.size(); ++v) {
    const json_value& value = object.at(every_key[3 + v]);
    // A number put in quotes would be a string to a script, so the kind is asked before the value.
    // A failure leaves only this helper; the calling test goes on.
    ASSERT_TRUE(value.is(json_value::kind::number)) << every_key[3 + v];
    // Both branches are exact, with no tolerance: a single off by its last bit fails in either.
    // They part only at the sign of zero.
    if (bit_for_bit)
      EXPECT_EQ(bits_of(value.as_float()), bits_of(row.values[v])) << every_key[3 + v] << ": " << value.text;
    else EXPECT_EQ(value.as_float(), row.values[v]) << every_key[3 + v] << ": " << value.text;
  }
}

struct Ingredient {
  std::string name;
  float amount;
};

// Ingredients are matched by position, not by name, since a name may come twice: the second row
// has AL at places 0 and 2 with different amounts.
void expect_ingredients(const json_value& object, const std::vector<Ingredient>& expected) {
  const json_value& list = object.at("ingredients");
  ASSERT_TRUE(list.is(json_value::kind::array));
  // Fatal, because the loop indexes the list by the expected count.
  ASSERT_EQ(list.items.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    // The keys are compared as a list, so an extra key or amount before name fails too.
    EXPECT_EQ(list.items[k].keys(), (std::vector<std::string>{"name", "amount"}));
    EXPECT_EQ(list.items[k].at("name").text, expected[k].name) << k;
    EXPECT_EQ(list.items[k].at("amount").as_float(), expected[k].amount) << k;
  }
}

TEST(JsonLinesTable, EveryKeyEveryValueAndTheNamesReadBack) {
  const comparison_table table = two_print_outs();
  const std::string out =
      written(table, {table_format::jsonl, number_form::shortest, false, {}, heading_form::words});
  const std::vector<json_value> objects = testing::read_json_lines(out);
  // Fatal, as the lines below index both objects.
  ASSERT_EQ(objects.size(), 2u);
  // One comparison covers a missing key, an extra one, a renamed one and a changed order.
  for (const json_value& object : objects) EXPECT_EQ(object.keys(), every_key);

  EXPECT_EQ(objects[0].at("source").text, "02 KNSB.txt");
  EXPECT_EQ(objects[0].at("case").text, "1");
  expect_ingredients(objects[0], {{"KNO3", 0.65f}, {"SORBITOL", 0.35f}});
  expect_values_of(objects[0], table.rows[0], true);
  // Reading back can't tell short digits from long ones, as 0.06419999897 gives the same single as
  // 0.0642; the texts are therefore compared too.
  EXPECT_EQ(objects[0].at("density_lb_per_cu_in").text, "0.0642");
  EXPECT_EQ(objects[0].at("density_g_per_cc").text, "68.02");
  // 1.4e-5 is written out in full, without an exponent.
  EXPECT_EQ(objects[0].at("chamber_t_k").text, "0.000014");
  // JSON allows a minus before zero, and the bit comparison above needs it kept.
  EXPECT_EQ(objects[0].at("chamber_t_f").text, "-0");
  EXPECT_EQ(objects[0].at("shifting_ex_t").text, "40");

  // The stray byte \xb1 of the file name and \xe9 of a name are Latin-1 letters; the UTF-8 ą
  // stays as it is.
  EXPECT_EQ(objects[1].at("source").text, "dir\\Ci\xc2\xb1g \"50\"\x01.txt");
  EXPECT_EQ(objects[1].at("case").as_integer(), 2);
  expect_ingredients(
      objects[1],
      {{"AL", 0.1f}, {"caf\xc3\xa9 \"x\"\\\t", 0.2f}, {"AL", 0.05f}, {"KNO3", 0.6f}, {"Ci\xc4\x85g", 0.05f}});
  expect_values_of(objects[1], table.rows[1], true);
}

// The classic 16-digit texts, made JSON numbers: no blanks, a zero before a leading point.
TEST(JsonLinesTable, WideNumbersAreTheClassicDigitsAsJsonNumbers) {
  const comparison_table table = two_print_outs();
  const std::string out =
      written(table, {table_format::jsonl, number_form::wide, false, {}, heading_form::words});
  const std::vector<json_value> objects = testing::read_json_lines(out);
  ASSERT_EQ(objects.size(), 2u);
  // The single nearest 0.0642 lies slightly below it, and 16 digits show that:
  // 0.06419999897480011, written with a three-digit exponent. JSON allows leading zeros in an
  // exponent, though not in the number's whole part.
  EXPECT_EQ(objects[0].at("density_lb_per_cu_in").text, "6.419999897480011E-002");
  EXPECT_EQ(objects[0].at("density_g_per_cc").text, "68.01999664306641");
  // The sign of zero is lost here, which is why expect_values_of is asked below for equal values
  // and not for equal bits.
  EXPECT_EQ(objects[0].at("chamber_t_f").text, "0");
  EXPECT_EQ(objects[0].at("chamber_p_atm").text, "3.402823466385289E+038");
  EXPECT_EQ(objects[0].at("ingredients").items[0].at("amount").text, "0.6499999761581421");
  EXPECT_EQ(objects[1].at("density_lb_per_cu_in").text, "0.5");
  EXPECT_EQ(objects[1].at("density_g_per_cc").text, "-0.5");
  expect_values_of(objects[0], table.rows[0], false);
  expect_values_of(objects[1], table.rows[1], false);
}

// Singles of every size and sign, in both forms: each line is valid JSON and each number reads
// back to its single (the 16 classic digits are more than a single needs).
TEST(JsonLinesTable, NumbersOfEveryMagnitudeAreJsonNumbersThatReadBack) {
  comparison_table table;
  table.sources = {"-"};
  table.ingredient_columns = {"A"};
  // The fixed seed repeats the same values from run to run, so a failing row can be found again.
  std::mt19937 random(4177);
  // Without arguments the distribution covers every 32-bit pattern.
  std::uniform_int_distribution<std::uint32_t> any_bits;
  // Drawing bits instead of values spreads the singles evenly over the exponents, so tiny and huge
  // ones come as often as those near 1. Infinities and NaNs, one pattern in 256, are drawn again,
  // as JSON has no number for them.
  auto any_single = [&] {
    for (;;) {
      const float value = std::bit_cast<float>(any_bits(random));
      if (std::isfinite(value)) return value;
    }
  };
  // Each row takes 41 values and one amount, so 2000 rows try 84000 singles in each form.
  for (std::uint32_t r = 0; r < 2000; ++r) {
    std::array<float, fixed_headings.size()> values{};
    for (float& value : values) value = any_single();
    table.rows.push_back(testing::table_row(0, r + 1, {{0, any_single()}}, values));
  }
  // Both forms write the same table, so a failure in just one points at that form's digits.
  for (const number_form form : {number_form::shortest, number_form::wide}) {
    const std::vector<json_value> objects =
        testing::read_json_lines(written(table, {table_format::jsonl, form, false, {}, heading_form::words}));
    ASSERT_EQ(objects.size(), table.rows.size());
    for (std::size_t r = 0; r < objects.size(); ++r) {
      // Only the shortest form is held to the bits, since a drawn negative zero would come back
      // from the wide form as 0.
      expect_values_of(objects[r], table.rows[r], form == number_form::shortest);
      EXPECT_EQ(objects[r].at("ingredients").items[0].at("amount").as_float(), table.rows[r].amounts[0]);
    }
  }
}

}  // namespace
}  // namespace tornevix
