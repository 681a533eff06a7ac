/*
 * Turns an operating system error into the run's own failure number and ends the run with it. The
 * mapping depends on nothing but the error and the file use; the stopping function deals with an
 * interruption first and passes the other errors through that mapping.
 */
#include "conventions/os_failures.hpp"

namespace tornevix {

int failure_number_for(platform::os_error error, file_use use) {
  using platform::os_error;
  switch (error) {
    case os_error::not_found:
      // Only this case looks at the use: a missing file gives file_not_found when reading and
      // path_not_found otherwise.
      return use == file_use::reading ? failure_number::file_not_found : failure_number::path_not_found;
    case os_error::path_not_found: return failure_number::path_not_found;
    case os_error::drive_not_found: return failure_number::file_not_found;
    case os_error::access_denied: return failure_number::access_denied;
    case os_error::too_many_open_files: return failure_number::too_many_files;
    case os_error::out_of_memory: return failure_number::out_of_memory;
    case os_error::disk_full: return failure_number::disk_full;
    case os_error::device_fault: return failure_number::medium_fault;
    case os_error::write_protected: return failure_number::write_protected;
    case os_error::drive_not_ready: return failure_number::drive_not_ready;
    case os_error::device_failure: return failure_number::device_failure;
    case os_error::none:
    case os_error::interrupted:
    case os_error::broken_pipe:
    case os_error::other: break;
  }
  return failure_number::other_file_failure;
}

[[noreturn]] void stop_for_os_error(platform::os_error error, file_use use, failure_place where) {
  // Tested before the mapping, which would turn an interruption into other_file_failure.
  if (error == platform::os_error::interrupted) throw run_interrupted{};
  fail_run(failure_number_for(error, use), where);
}

}  // namespace tornevix
