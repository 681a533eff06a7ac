/*
 * Reads the program's arguments into one command and supplies the texts for help, version and a
 * refused argument. Parsing only records what was asked: it prints nothing and opens no file, and
 * leaves acting on the returned kind and settings to the caller.
 */
#include "extraction/command_line.hpp"

#include <string>

namespace tornevix {

command parse_command_line(std::span<const std::string_view> arguments) {
  command parsed;
  bool help = false;
  bool version = false;
  // Arguments are matched whole and in order, so a later layout option overrides an earlier one:
  // --layout=modern --layout=classic ends as classic.
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--layout=classic") {
      parsed.settings.layout = print_out_layout::classic;
    } else if (argument == "--layout=modern") {
      parsed.settings.layout = print_out_layout::modern;
    } else if (argument == "--decimal-comma") {
      parsed.settings.decimal_comma = true;
    } else {
      // The first unknown argument, an empty one included, ends the parse at once. It outranks
      // --help even when that came first, since the flags are turned into a kind only after the
      // loop.
      parsed.kind = command_kind::refuse;
      parsed.refused_argument = argument;
      return parsed;
    }
  }
  // Help wins over version in either order; with neither, kind keeps the value a new command
  // starts with.
  if (help) parsed.kind = command_kind::show_help;
  else if (version) parsed.kind = command_kind::show_version;
  return parsed;
}

std::string_view help_text() {
  // A string literal lasts for the whole run, so the returned view stays valid.
  return "Usage: tornevix [--layout=classic|--layout=modern] [--decimal-comma]\n"
         "       tornevix --help | --version\n"
         "\n"
         "Run it in the folder that holds PRINT.TXT, the print-out of a propellant\n"
         "thermochemistry program. It writes TORNEVIX.TXT in the same folder (an old one\n"
         "is replaced): a tab-separated heading row, then one row per case with the\n"
         "ingredient amounts, the densities, the chamber and exhaust properties and the\n"
         "frozen and shifting performance. A spreadsheet opens it directly.\n"
         "\n"
         "  --layout=classic  the older print-out, read by line counts (the default):\n"
         "                      *** RESULTS ***          a marker, then 3 lines on\n"
         "                      3274.0 5433.0 68.02 ...  the chamber line\n"
         "  --layout=modern   today's print-out, read by its markers; a decimal comma\n"
         "                    is taken as a decimal point:\n"
         "                      Run 1 of 20\n"
         "                          Code  NAME ...  WEIGHT  D-H  DENS  COMPOSITION\n"
         "                      ***...  then   T(K) ...  then the chamber line\n"
         "  --decimal-comma   write every number with a decimal comma\n"
         "  --help, --version print this text or the version, and touch no file\n"
         "\n"
         "Exit status: 0 when every case is written; N after 'Error N  at pgm-ctr: L'\n"
         "(53: no PRINT.TXT; 62: the print-out ends inside a case; 5, 6, 9: a case\n"
         "breaks the layout; 61: the disk is full; 75: TORNEVIX.TXT cannot be written);\n"
         "1 when the system cannot run it; 2 for an argument it does not take.\n"
         "A keyboard break ends the run after closing the results file.\n";
}

std::string version_text() { return "tornevix " + std::string(tool_version) + "\n"; }

std::string refusal_text(std::string_view argument) {
  // The view is copied into a std::string because a literal and a string_view have no + between
  // them.
  return "tornevix: '" + std::string(argument) +
         "' is not an option: tornevix takes no arguments but its options (see --help); run it in the folder "
         "that holds PRINT.TXT.\n";
}

}  // namespace tornevix
