// Fuzz target: any bytes as the lines of the modern print-out, each given to every reader of a single
// line (total weight, gram atoms, ingredient fields, molar heats, moles, products) and, in turn, to
// the gram atoms and product list readers; the readers' numbers then go into the motor values and
// their five-digit text. Whatever the bytes, a reader answers with a value or a failure, and what
// it answers keeps its promises: numbers finite, views inside the line, names of 1 to 8
// characters, no repeat left on a short last line, motor values finite and their text reading back
// to them within five digits. Anything else aborts.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "numbers/significant_number_text.hpp"
#include "reading/blocks/gram_atoms_lines.hpp"
#include "reading/blocks/heat_and_moles_lines.hpp"
#include "reading/blocks/ingredient_fields.hpp"
#include "reading/blocks/product_list_lines.hpp"
#include "reading/blocks/total_weight_line.hpp"
#include "reading/lines/line_words.hpp"
#include "table/formula_weights.hpp"
#include "table/motor_values.hpp"

namespace {

using namespace tornevix;

// A broken promise names its line, then aborts.
void fail_at(int line) {
  static_cast<void>(std::fprintf(stderr, "print_out_lines_fuzz.cpp:%d: a promise is broken\n", line));
  std::abort();
}
// Being one expression, the check can stand as the body of an unbraced if or for; `__LINE__`
// expands where the macro is used, so the message names the failing check.
#define TORNEVIX_FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : fail_at(__LINE__))

void check_number(float value) { TORNEVIX_FUZZ_CHECK(std::isfinite(value)); }

// An empty part passes wherever it points, so a default-made view is accepted; otherwise both its
// ends must lie within `whole`.
bool inside(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void check_entry(const product_entry& entry) {
  check_number(entry.moles);
  TORNEVIX_FUZZ_CHECK(entry.name_length >= 1 && entry.name_length <= product_name_width);
  TORNEVIX_FUZZ_CHECK(entry.name().find(' ') == std::string_view::npos);
  // A name need not be a formula: a failure is a valid answer here, and the weight must be finite
  // and positive only on success.
  const formula_weight_reading weight = formula_weight(entry.name());
  if (weight.failure == formula_failure::none)
    TORNEVIX_FUZZ_CHECK(std::isfinite(weight.grams_per_mole) && weight.grams_per_mole > 0);
}

// The latest numbers read successfully from an input's lines. Nothing clears them between product
// lists, so a later list is computed with numbers left by earlier lines.
struct case_numbers {
  std::optional<float> total_weight, cp_cv, t_k, gas_moles, density, c_star, impulse;
};

// Hands the same line to every reader whatever its kind, so one line may fill several of
// `numbers`, and a failure leaves the earlier value in place.
void check_single_line_readers(std::string_view line, case_numbers& numbers) {
  std::string_view rest = line;
  for (std::string_view word = take_word(rest); !word.empty(); word = take_word(rest)) {
    TORNEVIX_FUZZ_CHECK(inside(word, line) && word.find(' ') == std::string_view::npos);
    const number_word number = read_number_word(word);
    TORNEVIX_FUZZ_CHECK(number.failure == line_failure::none || number.value == 0.0f);
    if (number.failure == line_failure::none) check_number(number.value);
    // Holds one way only: a word without number form must be malformed, while a word with that
    // form may still fail.
    if (!has_number_form(word)) TORNEVIX_FUZZ_CHECK(number.failure == line_failure::malformed);
  }
  const total_weight_reading weight = read_total_weight_line(line);
  if (weight.failure == line_failure::none) numbers.total_weight = weight.grams;
  // Outside the success test on purpose: the grams must be finite even when the line was refused.
  check_number(weight.grams);
  const gram_atoms_line_reading atoms = read_gram_atoms_line(line);
  check_number(atoms.element.gram_atoms);
  TORNEVIX_FUZZ_CHECK(atoms.failure == line_failure::none
                          ? atoms.element.symbol_length >= 1 && atoms.element.symbol_length <= 2
                          : atoms.element.symbol_length == 0);
  const ingredient_fields_reading ingredient = read_ingredient_fields(line);
  if (ingredient.failure == line_failure::none) {
    for (float value : {ingredient.weight, ingredient.heat_of_formation, ingredient.density}) check_number(value);
    const std::string_view composition = ingredient.composition;
    TORNEVIX_FUZZ_CHECK(inside(composition, line) &&
                        (composition.empty() || (composition.front() != ' ' && composition.back() != ' ')));
    numbers.density = ingredient.density;
  } else {
    TORNEVIX_FUZZ_CHECK(ingredient.composition.empty());
  }
  // Both readers' pairs go into the same fields, whatever these mean: a pair with gas 5 and other
  // 2 sets `t_k`, `gas_moles` and `impulse` to 5, `cp_cv` and `c_star` to 2. When both succeed,
  // the moles pair overwrites the heats pair.
  for (const number_pair_reading pair : {read_molar_heats_line(line), read_gas_and_condensed_moles_line(line)}) {
    check_number(pair.gas);
    check_number(pair.other);
    if (pair.failure == line_failure::none) {
      numbers.cp_cv = pair.other;
      numbers.t_k = pair.gas;
      numbers.gas_moles = pair.gas;
      numbers.c_star = pair.other;
      numbers.impulse = pair.gas;
    }
  }
  const product_line_reading products = read_product_line(line);
  TORNEVIX_FUZZ_CHECK(products.count <= products_per_line);
  // Compares two truths: success must bring at least one entry, and a failure none.
  TORNEVIX_FUZZ_CHECK((products.failure == line_failure::none) == (products.count > 0));
  for (std::size_t k = 0; k < products.count; ++k) check_entry(products.entries[k]);
}

// Runs after every line fed, so a list still growing is checked too; the rule about repeats waits
// until the list has ended.
void check_product_list(const product_list& list) {
  for (const product_entry& entry : list.products) check_entry(entry);
  TORNEVIX_FUZZ_CHECK(list.last_line_start <= list.products.size());
  if (list.state != list_feed::ended) return;
  // The check on `last_line_start` above must come first, as `subspan` needs an offset within the
  // list.
  const std::span<const product_entry> last = std::span(list.products).subspan(list.last_line_start);
  if (last.size() >= products_per_line) return;
  // Only neighbours are compared: three entries give the pairs 0-1 and 1-2. Starting at 1 keeps `k
  // - 1` in range and lets an empty or single-entry line pass.
  for (std::size_t k = 1; k < last.size(); ++k) TORNEVIX_FUZZ_CHECK(!same_product_entry(last[k - 1], last[k]));
}

void check_value_text(std::optional<double> value) {
  if (!value) return;
  TORNEVIX_FUZZ_CHECK(std::isfinite(*value));
  const significant_number_chars text = significant_number_text(*value);
  double back = 0.0;
  const auto [end, error] = std::from_chars(text.chars, text.chars + text.length, back);
  // The whole text must be consumed, so a stray character after the number fails as well.
  TORNEVIX_FUZZ_CHECK(error == std::errc{} && end == text.chars + text.length);
  // Rounding to five digits errs most, relatively, just above a power of ten: 1.00005 may become
  // 1.0000, off by 0.00005. The bound sits slightly above 5e-5 to leave room for double
  // arithmetic, and 1e-300 keeps it above zero for a value of 0.
  TORNEVIX_FUZZ_CHECK(std::fabs(back - *value) <= std::fabs(*value) * 5.0001e-5 + 1e-300);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  case_numbers numbers;
  gram_atoms_list atoms;
  start_gram_atoms_list(atoms);
  product_list products;
  start_product_list(products);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // Drops the line with its newline, or all that is left when there is none, so the loop always
    // advances: "ab\ncd" gives "ab", then "cd".
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    check_single_line_readers(line, numbers);
    if (feed_gram_atoms_list(atoms, line) != list_feed::more) start_gram_atoms_list(atoms);
    const list_feed fed = feed_product_list(products, line);
    check_product_list(products);
    if (fed == list_feed::more) continue;
    motor_inputs inputs;
    inputs.total_weight_g = numbers.total_weight;
    inputs.density_g_per_cc = numbers.density;
    inputs.chamber_cp_cv = numbers.cp_cv;
    inputs.chamber_t_k = numbers.t_k;
    inputs.chamber_gas_moles = numbers.gas_moles;
    // A list that stopped otherwise than by ending hands over no products, but the motor values
    // are still computed from the other numbers.
    if (fed == list_feed::ended) inputs.chamber_products = std::span<const product_entry>(products.products);
    inputs.shifting_c_star_ft_per_s = numbers.c_star;
    inputs.shifting_impulse_s = numbers.impulse;
    const motor_values values = compute_motor_values(inputs);
    for (std::optional<double> value :
         {values.density_kg_per_m3, values.k, values.chamber_t_k, values.exhaust_molar_mass_g_per_mol,
          values.condensed_mass_fraction, values.c_star_m_per_s, values.impulse_n_s_per_kg})
      check_value_text(value);
    // Restarted only after the computation, because `inputs.chamber_products` views this list's
    // own storage.
    start_product_list(products);
  }
  // The input may stop in the middle of a list, so the open one is closed here and checked once
  // more.
  end_product_list(products);
  check_product_list(products);
  return 0;
}
