/*
 * Puts a failure met while a case was read into a phrase for the report. The failure's number
 * picks the form of the phrase; its place, detail, count and field fill it in, and the context
 * adds the case number and any split line. Failures that lack the particulars their form needs
 * fall through to the general words for the number, followed by the case number.
 */
#include "reading/case_failure_words.hpp"

#include <string_view>

#include "reading/failure_words.hpp"
#include "reading/case_record.hpp"

namespace tornevix {

namespace {

// What a search or a read was after, for the print-out ending (or the next case beginning) first.
std::string_view looked_for(failure_place place) {
  // Places not listed give an empty view, which the caller takes as having nothing to add. The
  // places of the classic rules come first, those of the modern layout from
  // read_modern_ingredient_line on.
  switch (place) {
    case failure_place::skip_block_head: return "its 4 heading lines";
    case failure_place::read_ingredient_line: return "no empty line after its ingredient lines";
    case failure_place::read_density_line: return "no density line after the ingredient lines";
    case failure_place::search_chamber_marker: return "no *** line after the density line";
    case failure_place::read_to_chamber_line: return "no chamber line 3 lines after the *** line";
    case failure_place::search_chamber_weight: return "no THE MOL line after the chamber line";
    case failure_place::read_to_exhaust_line: return "no exhaust line 5 lines after the THE MOL line";
    case failure_place::search_exhaust_weight: return "no THE MOL line after the exhaust line";
    case failure_place::read_to_frozen_line:
      return "no frozen performance line 5 lines after the second THE MOL line";
    case failure_place::read_shifting_line: return "no shifting performance line after the frozen one";
    case failure_place::read_modern_ingredient_line: return "no blank line after its ingredient lines";
    case failure_place::search_density_line: return "no THE PROPELLANT DENSITY line after the ingredient lines";
    case failure_place::search_chamber_section: return "no *** line opening the chamber section";
    case failure_place::search_chamber_heading: return "no T(K) heading in the chamber section";
    case failure_place::read_modern_chamber_line: return "no chamber line after the T(K) heading";
    case failure_place::search_modern_chamber_weight: return "no THE MOL line after the chamber line";
    case failure_place::search_exhaust_section: return "no *** line opening the exhaust section";
    case failure_place::search_exhaust_heading: return "no T(K) heading in the exhaust section";
    case failure_place::read_modern_exhaust_line: return "no exhaust line after the T(K) heading";
    case failure_place::search_modern_exhaust_weight: return "no THE MOL line after the exhaust line";
    case failure_place::search_performance_heading: return "no IMPULSE heading after the exhaust section";
    case failure_place::read_modern_frozen_line: return "no frozen performance line after the IMPULSE heading";
    case failure_place::read_modern_shifting_line: return "no shifting performance line after the frozen one";
    default: return {};
  }
}

std::string_view value_line_name(failure_detail line) {
  switch (line) {
    case failure_detail::chamber_line: return "the chamber line";
    case failure_detail::exhaust_line: return "the exhaust line";
    case failure_detail::frozen_line: return "the frozen performance line";
    case failure_detail::shifting_line: return "the shifting performance line";
    default: return "a value line";
  }
}

// Only the shifting line has 10 values. The chamber count of 9 also stands for the exhaust and
// frozen lines, so this holds only while those three constants are equal.
int values_expected(failure_detail line) {
  return line == failure_detail::shifting_line ? shifting_value_count : chamber_value_count;
}

}  // namespace

std::string case_failure_words(const run_failure& failure, const case_failure_context& context) {
  const std::string case_number = std::to_string(context.case_number);
  const auto place = static_cast<failure_place>(failure.location);
  switch (failure.number) {
    case failure_number::read_past_end: {
      // Nothing of a case has been read at the first line, so this answer comes before the words
      // that name one.
      if (place == failure_place::discard_first_line) return "the print-out is empty";
      std::string words = failure.detail == failure_detail::next_case_began
                              ? "the next case begins inside case " + case_number
                              : "the print-out ends inside case " + case_number;
      const std::string_view what = looked_for(place);
      // With a known place, the result reads like "the print-out ends inside case 3: no density
      // line after the ingredient lines"; otherwise it stops after the case number.
      if (!what.empty()) words.append(": ").append(what);
      return words;
    }
    case failure_number::bad_argument:
      // A negative count means that no values were counted, and the general words at the end
      // serve. A count of 0 is still reported: 8 values on the shifting line of case 2 give "8
      // values on the shifting performance line of case 2, 10 expected".
      if (failure.count >= 0) {
        return std::to_string(failure.count) + " values on " + std::string(value_line_name(failure.detail)) +
               " of case " + case_number + ", " + std::to_string(values_expected(failure.detail)) + " expected";
      }
      break;
    case failure_number::overflow:
      // An empty field leaves nothing to quote, so the general words with the case number are used
      // instead.
      if (failure.field.length != 0)
        return "a value beyond single precision: " + std::string(failure.field.view());
      break;
    case failure_number::index_out_of_range: {
      std::string words = "an eleventh ingredient line in case " + case_number + " (10 at most";
      // A line longer than 255 bytes is read as several, so ten ingredient lines with one split in
      // two count as eleven. Naming that line points to the likely cause.
      if (context.cut_line != 0)
        words += "; line " + std::to_string(context.cut_line) + " is longer than 255 bytes and was split";
      return words + ")";
    }
    // This test relies on the numeric order of failure_number: other_file_failure and the numbers
    // above it are reported without a case number, lower ones get the general words below.
    default:
      // What the system reported while the print-out was read.
      if (failure.number >= failure_number::other_file_failure)
        return "cannot read: " + std::string(failure_number_words(failure.number));
      break;
  }
  return std::string(failure_number_words(failure.number)) + " in case " + case_number;
}

}  // namespace tornevix
