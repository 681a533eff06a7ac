/*
 * Reads the gram atoms block: its heading, then one number and element symbol a line. The caller
 * recognises the heading, starts the list and feeds it lines until its state is no longer more.
 */
#include "reading/blocks/gram_atoms_lines.hpp"

namespace tornevix {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool is_gram_atoms_heading(std::string_view line) {
  return without_outer_blanks(line) == "NUMBER OF GRAM ATOMS OF EACH ELEMENT PRESENT IN INGREDIENTS";
}

gram_atoms_line_reading read_gram_atoms_line(std::string_view line) {
  std::string_view rest = line;
  const std::string_view number = take_word(rest);
  if (!has_number_form(number)) return {{}, line_failure::other_line};
  const number_word gram_atoms = read_number_word(number);
  if (gram_atoms.failure != line_failure::none) return {{}, gram_atoms.failure};
  const std::string_view symbol = take_word(rest);
  if (symbol.empty() || symbol.size() > 2 || !is_letter(symbol[0]) ||
      (symbol.size() == 2 && !is_letter(symbol[1])) || !take_word(rest).empty())
    return {{}, line_failure::malformed};
  gram_atoms_line_reading reading;
  reading.element.gram_atoms = gram_atoms.value;
  reading.element.symbol_letters[0] = symbol[0];
  if (symbol.size() == 2) reading.element.symbol_letters[1] = symbol[1];
  reading.element.symbol_length = static_cast<std::uint8_t>(symbol.size());
  return reading;
}

void start_gram_atoms_list(gram_atoms_list& list) {
  list.elements.clear();
  list.state = list_feed::more;
  list.failure = line_failure::none;
}

list_feed feed_gram_atoms_list(gram_atoms_list& list, std::string_view line) {
  // A list that ended or failed ignores further lines until it is started again.
  if (list.state != list_feed::more) return list.state;
  if (is_blank_line(line)) {
    // Blank lines before the first element are passed over; the first one after an element ends
    // the list.
    if (!list.elements.empty()) list.state = list_feed::ended;
    return list.state;
  }
  const gram_atoms_line_reading reading = read_gram_atoms_line(line);
  if (reading.failure != line_failure::none) {
    // Elements read before the failing line stay in the list, so its state must be checked before
    // they are taken as complete.
    list.failure = reading.failure;
    list.state = list_feed::failed;
    return list.state;
  }
  list.elements.push_back(reading.element);
  return list.state;
}

}  // namespace tornevix
