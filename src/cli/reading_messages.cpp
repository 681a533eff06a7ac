#include "cli/reading_messages.hpp"

#include "cli/shown_names.hpp"
#include "platform/named_files.hpp"

namespace tornevix {

namespace {

// 'runs/: 6 files hold no print-out (--verbose names them)'
std::string no_print_out_count(std::string_view folder, std::size_t count, bool verbose) {
  std::string line = shown_name(folder);
  line.append(": ").append(std::to_string(count)).append(count == 1 ? " file holds" : " files hold");
  line.append(" no print-out");
  if (!verbose) line.append(" (--verbose names them)");
  return line;
}

// 'FILE:LINE: warning: a 1Ah byte ends the data here; N bytes after it are not read'
std::string not_read_line(std::string_view file, const bytes_after_end_mark& not_read) {
  std::string line = shown_name(file);
  line.append(":").append(std::to_string(not_read.line)).append(": warning: a 1Ah byte ends the data here; ");
  line.append(std::to_string(not_read.count)).append(not_read.count == 1 ? " byte" : " bytes");
  return line.append(" after it ").append(not_read.count == 1 ? "is" : "are").append(" not read");
}

// 'FILE: it looks like a print-out of the modern layout: try --layout=auto'
std::string other_layout_hint(std::string_view file, print_out_layout looks_like) {
  return shown_name(file)
      .append(": it looks like a print-out of ")
      .append(looks_like == print_out_layout::modern ? "today's layout" : "the classic layout")
      .append(": try --layout=auto");
}

}  // namespace

// A file named as an argument is not skipped even when it holds no case: its failures are told
// like those of any other.
bool skipped(const listed_print_out& listed, const print_out_result& result) {
  return listed.found_by_walk && result.holds_no_case;
}

// The line is put together first and shown in one call, its end included.
void tell(std::string_view line) { platform::error_show(std::string("tornevix: ").append(line).append("\n")); }

std::string failure_line(std::string_view file, const source_failure& failure) {
  std::string line = shown_name(file);
  line.append(":");
  if (failure.line != 0) line.append(std::to_string(failure.line)).append(":");
  line.append(" ").append(failure.words);
  // The print-out's field the words name, quoted as names are.
  if (!failure.field.empty()) line.append(": ").append(shown_name(failure.field));
  return line.append(" (failure ").append(std::to_string(number_of(failure.number))).append(")");
}

void tell_reading(const std::vector<std::string>& arguments, const std::vector<listed_print_out>& listed,
                  const std::vector<print_out_result>& results, bool verbose) {
  std::size_t without_print_out = 0;
  const auto tell_count = [&](std::size_t argument) {
    if (without_print_out != 0) tell(no_print_out_count(arguments[argument], without_print_out, verbose));
    without_print_out = 0;
  };
  for (std::size_t at = 0; at < listed.size(); ++at) {
    const print_out_result& result = results[at];
    // A folder argument's own failure follows the count of the files found in it.
    if (!listed[at].found_by_walk) tell_count(listed[at].argument);
    if (skipped(listed[at], result)) {
      ++without_print_out;
      if (verbose) tell(shown_name(listed[at].name) + ": " + result.failures.front().words + " (skipped)");
    } else {
      for (const source_failure& failure : result.failures) tell(failure_line(listed[at].name, failure));
      if (result.other_layout) tell(other_layout_hint(listed[at].name, *result.other_layout));
      if (result.not_read) tell(not_read_line(listed[at].name, *result.not_read));
    }
    const std::size_t argument = listed[at].argument;
    if (at + 1 == listed.size() || listed[at + 1].argument != argument) tell_count(argument);
  }
}

}  // namespace tornevix
