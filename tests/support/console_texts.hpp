// What the tool's console shows, and the example files, for black-box tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tornevix::testing {

inline const std::string start_of_console =
    "Tornevix team    info@tornevix.example\n\n\nExtracting data...\n\n\n";

// The report after the start of the console: one line end, then 'Error N  at pgm-ctr: L '.
inline std::string failure_console(int number, int location) {
  return start_of_console + "\nError " + std::to_string(number) + "  at pgm-ctr: " + std::to_string(location) +
         " ";
}

// A file of examples/ (PRINT.TXT, TORNEVIX.TXT), byte for byte.
inline std::string example_file(const char* name) {
  std::ifstream in(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tornevix::testing
