// A test-only scanner of the published print-outs of the modern layout (fixtures/modern/published/):
// it walks a print-out's lines with the tool's line readers and gathers, per case, the numbers the
// `motor` values are worked out from and the frozen C* they are checked against. The numbers of
// the values lines (T(K) ... RT/V) and the performance lines come from their blank-separated words,
// as the tool's value list scan takes them.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/blocks/gram_atoms_lines.hpp"
#include "reading/blocks/heat_and_moles_lines.hpp"
#include "reading/blocks/ingredient_fields.hpp"
#include "reading/blocks/product_list_lines.hpp"
#include "reading/blocks/total_weight_line.hpp"
#include "reading/lines/line_words.hpp"

namespace tornevix::testing {

inline constexpr std::string_view published_print_out_names[] = {"02 KNSB.txt", "20 PBAN APCP - Starter.txt",
                                                                 "31 Silicone AN-APCP - SILROC.txt"};

inline std::filesystem::path published_print_out_path(std::string_view name) {
  return std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "published" / name;
}

inline std::string published_print_out_bytes(std::string_view name) {
  std::ifstream in(published_print_out_path(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of `bytes`, without their line ends (LF, or CR LF: the CR stays for the readers to
// pass over).
inline std::vector<std::string_view> lines_of(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    lines.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// The i-th blank-separated word of a line read as a number, or nothing.
inline std::optional<float> number_word_at(std::string_view line, std::size_t i) {
  std::string_view word;
  for (std::size_t k = 0; k <= i; ++k) word = take_word(line);
  const number_word number = read_number_word(word);
  if (number.failure != line_failure::none) return std::nullopt;
  return number.value;
}

struct published_section {
  std::optional<float> t_k, cp_cv, gas_moles_values_line;  // from the values line
  std::optional<number_pair_reading> molar_heats, moles;
  std::vector<product_entry> products;
  list_feed products_state = list_feed::more;
};

struct published_case {
  std::vector<ingredient_fields_reading> ingredients;  // compositions are views into the bytes
  std::optional<float> density_g_per_cc;
  std::optional<float> total_weight_g;
  std::vector<element_gram_atoms> gram_atoms;
  list_feed gram_atoms_state = list_feed::more;
  published_section chamber, exhaust;
  std::optional<float> frozen_c_star_ft_per_s, shifting_c_star_ft_per_s, shifting_impulse_s;
};

// Every case of a print-out's bytes (which must outlive the cases' composition views).
inline std::vector<published_case> scan_published_print_out(std::string_view bytes) {
  const std::vector<std::string_view> lines = lines_of(bytes);
  std::vector<published_case> cases;
  published_section* section = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string_view words = without_outer_blanks(line);
    if (words.starts_with("Code")) {
      cases.emplace_back();
      for (++i; i < lines.size() && !is_blank_line(lines[i]); ++i) {
        const ingredient_fields_reading fields = read_ingredient_fields(lines[i]);
        if (fields.failure == line_failure::none) cases.back().ingredients.push_back(fields);
      }
      continue;
    }
    if (cases.empty()) continue;
    published_case& c = cases.back();
    if (words.starts_with("THE PROPELLANT DENSITY IS") && words.ends_with("GM/CC")) {
      std::string_view rest = words;
      std::string_view previous, word;
      while (!(word = take_word(rest)).empty() && word != "GM/CC") previous = word;
      c.density_g_per_cc = number_word_at(previous, 0);
    } else if (const total_weight_reading weight = read_total_weight_line(line);
               weight.failure == line_failure::none) {
      c.total_weight_g = weight.grams;
    } else if (is_gram_atoms_heading(line)) {
      gram_atoms_list list;
      start_gram_atoms_list(list);
      while (++i < lines.size() && feed_gram_atoms_list(list, lines[i]) == list_feed::more) {
      }
      c.gram_atoms = list.elements;
      c.gram_atoms_state = list.state;
    } else if (words.find("CHAMBER RESULTS") != std::string_view::npos) {
      section = &c.chamber;
    } else if (words.find("EXHAUST RESULTS") != std::string_view::npos) {
      section = &c.exhaust;
    } else if (section != nullptr && words.starts_with("T(K)") && i + 1 < lines.size()) {
      const std::string_view values = lines[++i];
      section->t_k = number_word_at(values, 0);
      section->cp_cv = number_word_at(values, 6);
      section->gas_moles_values_line = number_word_at(values, 7);
    } else if (const number_pair_reading heats = read_molar_heats_line(line);
               section != nullptr && heats.failure == line_failure::none) {
      section->molar_heats = heats;
    } else if (const number_pair_reading moles = read_gas_and_condensed_moles_line(line);
               section != nullptr && moles.failure == line_failure::none) {
      section->moles = moles;
      product_list list;
      start_product_list(list);
      while (++i < lines.size() && feed_product_list(list, lines[i]) == list_feed::more) {
      }
      section->products = list.products;
      section->products_state = list.state;
    } else if (words.starts_with("IMPULSE") && i + 2 < lines.size()) {
      section = nullptr;
      c.frozen_c_star_ft_per_s = number_word_at(lines[i + 1], 4);
      c.shifting_impulse_s = number_word_at(lines[i + 2], 0);
      c.shifting_c_star_ft_per_s = number_word_at(lines[i + 2], 4);
      i += 2;
    }
  }
  return cases;
}

}  // namespace tornevix::testing
