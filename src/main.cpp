// Tornevix: turns the print-out "PRINT.TXT" of the current directory into the results table
// "TORNEVIX.TXT". It takes no arguments and asks nothing.
#include "extraction/run_driver.hpp"
#include "platform/platform.hpp"

int main() {
  const tornevix::run_outcome outcome = tornevix::run_tool();
  if (outcome.interrupted) tornevix::platform::end_process_by_break();
  return outcome.exit_status;
}
