// The file mode's motor file (--openmotor=FILE.ric): the propellant of the cases taken, checked
// for what openMotor would silently take wrong, with its tabs, as the bytes to write and the lines
// to tell once it is written; the line that counts the motor group's warnings. And the choices of
// the command line that the run resolves once every print-out is read: the case numbers of
// --cases, and the ingredients --density names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "table/print_out_rows.hpp"
#include "table/table_merge.hpp"

namespace tornevix {

// The refusal of the burn rates of --burn-rate, in openMotor's ranges and as bands that meet end
// to start, before anything is read; empty: none.
std::string refused_burn_rates(const file_mode_settings& file_mode);

// The refusal of --cases when a number it asks for is a case of no print-out read, with the
// numbers there are; empty: none.
std::string refused_case_numbers(const file_mode_settings& file_mode,
                                 const std::vector<print_out_result>& results);

// The densities of --density for the table's ingredient columns, into `merged`; the refusal of a
// name that names no ingredient or several, or of one ingredient given two densities; empty: none.
std::string settle_given_densities(const file_mode_settings& file_mode, merged_table& merged);

// How many of the table's rows the motor group warns of.
struct motor_warning_count {
  std::size_t warned = 0;
  std::size_t placeholders = 0;  // of them, rows with a placeholder density
  std::size_t rows = 0;
};

// The run's one line (without "tornevix: ") for its cases with warnings, naming --density where
// densities were placeholders.
std::string motor_warnings_line(const motor_warning_count& count, const table_style& style);

struct motor_file_plan {
  std::string bytes;               // the file
  std::vector<std::string> lines;  // told once it is in place (without "tornevix: ")
};

// The motor file of the cases taken, or (nullopt) its refusal in `refusal` (its lines, without
// "tornevix: "). Fails, in `rows_error`, where the rows cannot be read back from the scratch file.
std::optional<motor_file_plan> plan_motor_file(const std::vector<print_out_result>& results,
                                               const merged_table& merged, const file_mode_settings& file_mode,
                                               std::vector<std::string>& refusal, platform::os_error& rows_error);

}  // namespace tornevix
