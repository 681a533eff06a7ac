/*
 * Builds one case's JSON object by appending text to a single string, with no tree in between.
 * append_json_row writes the source and the case number, then walks style.groups in order and
 * hands the larger groups to append functions of their own. Those put their members through the
 * small members struct, which places the commas, and send names from the table through
 * append_json_string. A case without extras goes the same way with a default case_extras, so
 * absent optional values come out as null under their usual keys. Compile-time checks hold the key
 * tables to snake_case names without repeats.
 */
#include "table/json_lines_rows.hpp"

#include <cassert>

#include "table/fixed_columns.hpp"
#include "table/json_text.hpp"
#include "table/motor_warnings.hpp"
#include "table/number_fields.hpp"
#include "table/row_fields.hpp"

namespace tornevix {

namespace {

// The JSON keys are the tool's interface to scripts: each is snake_case, none repeats another or
// one of the keys that come before them.
constexpr bool is_snake_case(std::string_view key) {
  if (key.empty() || key.front() < 'a' || key.front() > 'z' || key.back() == '_') return false;
  for (std::size_t at = 0; at < key.size(); ++at) {
    const char c = key[at];
    const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // An underscore passes only after a character that is not one: "o_f" is accepted, "o__f" is
    // not. The test above has already required a letter in front, so at is at least 1 when key[at
    // - 1] is read.
    if (!letter_or_digit && !(c == '_' && key[at - 1] != '_')) return false;
  }
  return true;
}
template <std::size_t Count>
constexpr bool keys_are_sound(const std::array<std::string_view, Count>& keys) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::string_view key = keys[k];
    if (!is_snake_case(key)) return false;
    // These names are written by the row itself, beside the keys of fixed_json_keys in the same
    // object; a table key equal to one of them would give that object two members of one name.
    for (const std::string_view taken : {"source", "case", "ingredients", "mixture", "heat", "species", "motor"})
      if (key == taken) return false;
    for (std::size_t other = 0; other < k; ++other)
      if (keys[other] == key) return false;
  }
  return true;
}
static_assert(keys_are_sound(fixed_json_keys), "the JSON keys must be distinct snake_case names");
// Heat and motor keys stand in nested objects, so each table is checked by itself and not against
// the other.
static_assert(keys_are_sound(heat_json_keys) && keys_are_sound(motor_json_keys));
static_assert(is_snake_case(motor_warnings_json_key));

// The key goes out unescaped, which holds because keys here are literals or snake_case names
// checked above.
void append_key(std::string& out, std::string_view key) {
  out += '"';
  out.append(key);
  out += "\":";
}

// Writes the members of one object whose braces the caller writes. The first flag belongs to that
// object, so every new object needs a fresh instance, or it would open with a comma. It holds
// references, so it must not outlive out or style.
struct members {
  std::string& out;
  const table_style& style;
  bool first = true;

  // Ends after the colon: the caller must append exactly one value before the next key.
  void key(std::string_view name) {
    if (!first) out += ',';
    first = false;
    append_key(out, name);
  }
  // An absent value keeps its key and becomes null, so that rows keep the same shape.
  void number(std::string_view name, const std::optional<float>& value) {
    key(name);
    if (value) append_json_number(out, *value, style);
    else out += "null";
  }
  void derived(std::string_view name, const std::optional<double>& value) {
    key(name);
    if (value) append_derived_number(out, *value, style);
    else out += "null";
  }
};

// Both groups are looked up in the style here, not passed in, so one call writes the members of
// either or both. The index k is the ingredient's slot in the case, shared by row and extras;
// row.columns[k] leads from it to the table's heading.
void append_ingredients(std::string& out, const comparison_table& table, const case_row& row,
                        const case_extras& extras, const table_style& style) {
  const bool amounts = has_group(style, column_group::amounts);
  const bool fields = has_group(style, column_group::ingredients);
  out += '[';
  for (std::size_t k = 0; k < row.ingredient_count; ++k) {
    assert(row.columns[k] < table.ingredient_columns.size());
    if (k > 0) out += ',';
    out += '{';
    members of{out, style};
    of.key("name");
    append_json_string(out, table.ingredient_columns[row.columns[k]]);
    if (amounts) of.number("amount", row.amounts[k]);
    if (fields) {
      of.number("heat_of_formation", extras.heat_of_formation[k]);
      of.number("density", extras.density[k]);
      of.key("composition");
      append_json_string(out, extras.composition[k]);
    }
    out += '}';
  }
  out += ']';
}

void append_mixture(std::string& out, const comparison_table& table, const case_row& row,
                    const case_extras& extras, const table_style& style) {
  out += '{';
  members of{out, style};
  of.key("run");
  if (extras.run) append_whole_number(out, *extras.run);
  else out += "null";
  of.number("total_weight", extras.total_weight);
  // Whether o_f appears is asked of the table and not of the case: once the table has it, each row
  // carries the key, with null where the case yields no ratio.
  if (has_oxidizer_to_fuel(table)) of.derived("o_f", oxidizer_to_fuel(table, row));
  of.key("shares");
  out += '[';
  for (std::size_t k = 0; k < row.ingredient_count; ++k) {
    out += k > 0 ? ",{" : "{";
    members share{out, style};
    share.key("name");
    append_json_string(out, table.ingredient_columns[row.columns[k]]);
    share.derived("percent", share_percent(row.amounts[k], extras.total_weight));
    out += '}';
  }
  out += "],";
  // The comma was written together with the closing bracket, so append_key is called directly;
  // of.key would add a second comma.
  append_key(out, "atoms");
  out += '[';
  for (std::size_t a = 0; a < extras.atoms.size(); ++a) {
    out += a > 0 ? ",{" : "{";
    members atom{out, style};
    atom.key("element");
    append_json_string(out, table.element_columns[extras.atoms[a].column]);
    atom.number("gram_atoms", extras.atoms[a].value);
    out += '}';
  }
  out += "]}";
}

void append_heat(std::string& out, const case_extras& extras, const table_style& style) {
  out += "{";
  for (std::size_t place = 0; place < 2; ++place) {
    if (place == 1) out += ',';
    append_key(out, place == 0 ? "chamber" : "exhaust");
    out += '{';
    members of{out, style};
    // extras.heat holds all the chamber's values and then all the exhaust's, both in key order:
    // with N keys, exhaust value h is at N + h.
    for (std::size_t h = 0; h < heat_json_keys.size(); ++h)
      of.number(heat_json_keys[h], extras.heat[place * heat_json_keys.size() + h]);
    out += '}';
  }
  out += '}';
}

void append_species(std::string& out, const comparison_table& table, const case_extras& extras,
                    const table_style& style) {
  out += '{';
  for (const product_place place : {product_place::chamber, product_place::exhaust}) {
    if (place == product_place::exhaust) out += ',';
    append_key(out, place == product_place::chamber ? "chamber" : "exhaust");
    out += '[';
    bool first = true;
    // The product list is walked once for each place, and products of the other place are skipped.
    // Hence the comma depends on whether an object has been written, not on the position in the
    // list.
    for (const column_value& product : extras.species) {
      const species_heading& heading = table.species_columns[product.column];
      if (heading.place != place) continue;
      out += first ? "{" : ",{";
      first = false;
      members of{out, style};
      of.key("name");
      append_json_string(out, heading.name);
      of.number("moles", product.value);
      of.key("condensed");
      // The mark also stays in the name written above; this member saves scripts from testing for
      // it.
      const bool condensed = !heading.name.empty() && (heading.name.back() == '*' || heading.name.back() == '&');
      out += condensed ? "true" : "false";
      out += '}';
    }
    out += ']';
  }
  out += '}';
}

void append_motor(std::string& out, const comparison_table& table, const case_row& row, const case_extras& extras,
                  const table_style& style) {
  out += '{';
  members of{out, style};
  for (std::size_t m = 0; m < motor_json_keys.size(); ++m) of.derived(motor_json_keys[m], extras.motor[m]);
  // The warnings are an array even when there are none, so a reader finds [] and not null.
  of.key(motor_warnings_json_key);
  out += '[';
  const std::vector<std::string> warnings = motor_warnings(table, row, extras);
  for (std::size_t w = 0; w < warnings.size(); ++w) {
    if (w > 0) out += ',';
    append_json_string(out, warnings[w]);
  }
  out += "]}";
}

}  // namespace

void append_json_row(std::string& out, const comparison_table& table, const case_row& row,
                     const case_extras* given, const table_style& style) {
  assert(row.ingredient_count <= highest_ingredient_index);
  const case_extras none;
  // The default object lives until the function ends, so the reference holds for the whole row.
  const case_extras& extras = given != nullptr ? *given : none;
  out += "{\"source\":";
  append_json_string(out, table.sources[row.source]);
  out += ",\"case\":";
  append_whole_number(out, row.case_number);
  bool ingredients_written = false;
  for (const column_group group : style.groups) {
    switch (group) {
      case column_group::amounts:
      case column_group::ingredients:
        // The two groups share one "ingredients" array, written at whichever is asked first; the
        // second is passed over, since a repeat would duplicate the key. With amounts,
        // performance, ingredients asked, the array stands before the performance values and
        // already has the fields of both.
        if (ingredients_written) break;
        ingredients_written = true;
        out += ",\"ingredients\":";
        append_ingredients(out, table, row, extras, style);
        break;
      case column_group::performance:
        // Values and keys are paired by index, so fixed_json_keys must follow the order of
        // row.values.
        for (std::size_t v = 0; v < row.values.size(); ++v) {
          out += ',';
          append_key(out, fixed_json_keys[v]);
          append_json_number(out, row.values[v], style);
        }
        break;
      case column_group::mixture:
        out += ",\"mixture\":";
        append_mixture(out, table, row, extras, style);
        break;
      case column_group::heat:
        out += ",\"heat\":";
        append_heat(out, extras, style);
        break;
      case column_group::species:
        out += ",\"species\":";
        append_species(out, table, extras, style);
        break;
      case column_group::motor:
        out += ",\"motor\":";
        append_motor(out, table, row, extras, style);
        break;
    }
  }
  out += "}\n";
}

}  // namespace tornevix
