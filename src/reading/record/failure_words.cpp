// The words of the failures: what each failure number means, and what a reading that stopped
// inside a case was after.
#include "reading/record/failure_words.hpp"

#include "reading/record/case_record.hpp"
#include "reading/record/os_failures.hpp"

namespace tornevix {

// Turns failure values into the English sentences a user reads. A failure inside a print-out
// enters through case_failure_words, which lets words_of_failure pick the sentence from the
// number, then the place, detail and count, and adds a note when a line was cut. The bare meaning
// of a number comes from failure_number_words, the fallback when nothing more exact is known.
// Failures of a whole source take a separate path: cannot_open and out_of_memory_in fill a
// source_failure directly, with no case in it. The functions keep no state, so they can be called
// in any order.
std::string_view failure_number_words(failure_number number) {
  // Without a default label, a compiler that warns about unhandled enumerators can point here when
  // a failure number is added.
  switch (number) {
    case failure_number::bad_argument: return "a value line holds too few values";
    case failure_number::overflow: return "a value beyond single precision";
    case failure_number::out_of_memory: return "not enough memory";
    case failure_number::index_out_of_range: return "more than 10 ingredient lines in one case";
    case failure_number::division_by_zero: return "a division by zero";
    case failure_number::text_store_full: return "the tool's text store is full";
    case failure_number::text_too_long: return "a text longer than 32767 characters";
    case failure_number::other_file_failure: return "a system or device failure";
    case failure_number::file_not_found: return "no such file or directory";
    case failure_number::file_not_open: return "a file used that is not open";
    case failure_number::file_already_open: return "a file opened twice";
    case failure_number::device_failure: return "the device is not recognised or failed";
    case failure_number::disk_full: return "the disk is full or the file size limit is reached";
    case failure_number::read_past_end: return "the print-out ends inside a case";
    case failure_number::empty_file_name: return "an empty file name";
    case failure_number::too_many_files: return "too many files open";
    case failure_number::write_protected: return "the disk is write-protected";
    case failure_number::drive_not_ready: return "the drive is not ready";
    case failure_number::medium_fault: return "a read or write fault of the device";
    case failure_number::access_denied: return "permission denied";
    case failure_number::path_not_found: return "a folder of the path does not exist";
  }
  // Reached when the value matches no enumerator, which a cast from an integer can produce.
  return "a failure";
}

namespace {

// What a search or a read was after, for the print-out ending (or the next case beginning) first.
std::string_view looked_for(failure_place place) {
  // Steps not listed, such as the decoding ones or search_case_heading, give an empty view, which
  // the caller must test before it appends anything.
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
  // The detail doubles as the name of the line; one that names no line, such as none, gets the
  // neutral wording.
  switch (line) {
    case failure_detail::chamber_line: return "the chamber line";
    case failure_detail::exhaust_line: return "the exhaust line";
    case failure_detail::frozen_line: return "the frozen performance line";
    case failure_detail::shifting_line: return "the shifting performance line";
    default: return "a value line";
  }
}

// The chamber, exhaust and frozen lines hold 9 values, so one constant stands for all three; the
// shifting line holds 10. Should one of those counts change in case_record.hpp, this choice has to
// be split.
std::size_t values_expected(failure_detail line) {
  return line == failure_detail::shifting_line ? shifting_value_count : chamber_value_count;
}

}  // namespace

namespace {

// Branches that know enough return a finished sentence; those that break out of the switch share
// the ending below it, which adds the case number to the general words.
std::string words_of_failure(const read_failure& failure, std::uint64_t case_ordinal) {
  const std::string case_number = std::to_string(case_ordinal);
  const failure_place place = failure.place;
  switch (failure.number) {
    case failure_number::read_past_end: {
      // Nothing has been read of a case at this step, so the sentence leaves the case number out.
      if (place == failure_place::discard_first_line) return "the print-out is empty";
      std::string words = failure.detail == failure_detail::next_case_began
                              ? "the next case begins inside case " + case_number
                              : "the print-out ends inside case " + case_number;
      // With next_case_began, search_density_line and case 3 this gives "the next case begins
      // inside case 3: no THE PROPELLANT DENSITY line after the ingredient lines".
      const std::string_view what = looked_for(place);
      if (!what.empty()) words.append(": ").append(what);
      return words;
    }
    case failure_number::bad_argument:
      // The two UTF-16 details share this number with short value lines, so they are told apart
      // first; they concern the text as a whole and name no case.
      if (failure.detail == failure_detail::utf16_unpaired_surrogate)
        return "not valid UTF-16 text: a surrogate without its pair";
      if (failure.detail == failure_detail::utf16_odd_byte_count)
        return "not valid UTF-16 text: an odd number of bytes (the last is half a character)";
      // A count of 0 is a real one, a line without values; -1 means none was given. A count of 7
      // with frozen_line in case 12 reads "7 values on the frozen performance line of case 12, 9
      // expected".
      if (failure.count >= 0) {
        return std::to_string(failure.count) + " values on " + std::string(value_line_name(failure.detail)) +
               " of case " + case_number + ", " + std::to_string(values_expected(failure.detail)) + " expected";
      }
      break;
    case failure_number::overflow:
      if (failure.field.length != 0) return "a value beyond single precision";  // the field told after it
      break;
    case failure_number::index_out_of_range:
      return "an eleventh ingredient line in case " + case_number + " (10 at most)";
    // Returned here because its number, 7, lies below the file failures tested under default, and
    // the shared ending would tie the lack of memory to a case.
    case failure_number::out_of_memory: return std::string(failure_number_words(failure.number));
    // The comparison relies on the enumerators' values: file and device failures start at 51.
    // Lower ones left over, such as division_by_zero (11), go on to the shared ending.
    // read_past_end (62) would pass the test too, but has its own branch above.
    default:
      // What the system reported while the print-out was read.
      if (failure.number >= failure_number::other_file_failure)
        return "cannot read: " + std::string(failure_number_words(failure.number));
      break;
  }
  // For example "a division by zero in case 2".
  return std::string(failure_number_words(failure.number)) + " in case " + case_number;
}

}  // namespace

// The note follows whatever sentence was chosen, since the cut may explain the failure. Lines
// count from 1, so a cut_line of 0 means none was cut. The limit is printed as 65536, which fits
// the file mode; the classic run sets cut_line for lines over 255 bytes, and this wording would be
// untrue there.
std::string case_failure_words(const read_failure& failure, std::uint64_t case_ordinal) {
  std::string words = words_of_failure(failure, case_ordinal);
  // The file mode reads a line whole, but keeps only the first 64 KiB of one.
  if (failure.cut_line != 0)
    words += " (line " + std::to_string(failure.cut_line) + " is longer than " +
             std::to_string(longest_kept_line) + " bytes: only its first " + std::to_string(longest_kept_line) +
             " were read)";
  return words;
}

std::string shrunk_file_words(std::uint64_t ended_at, std::uint64_t size_at_open) {
  return "the file shrank while it was read: it ended after " + std::to_string(ended_at) + " of the " +
         std::to_string(size_at_open) + " bytes it held when it was opened";
}

// The error is used twice: for the failure number, mapped as for a file being read, and for the
// text, which takes the system error's own words rather than the number's general ones.
source_failure cannot_open(std::uint32_t source, platform::os_error error) {
  return {source, failure_number_for(error, file_use::reading), 0,
          "cannot open: " + std::string(os_error_words(error)), ""};
}

// Takes its text from failure_number_words, so a lack of memory reads the same here as when
// words_of_failure reports it.
source_failure out_of_memory_in(std::uint32_t source) {
  return {source, failure_number::out_of_memory, 0,
          std::string(failure_number_words(failure_number::out_of_memory)), ""};
}

}  // namespace tornevix
