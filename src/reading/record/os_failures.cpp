// The platform's errors as failure numbers and words.
#include "reading/record/os_failures.hpp"

namespace tornevix {

// Only not_found depends on `use`; every other error maps to the same number for reading and
// writing. The switch has no default label, so a compiler that checks enum switches can point out
// an os_error value added later but not listed here.
failure_number failure_number_for(platform::os_error error, file_use use) {
  using platform::os_error;
  switch (error) {
    case os_error::not_found:
      return use == file_use::reading ? failure_number::file_not_found : failure_number::path_not_found;
    case os_error::path_not_found: return failure_number::path_not_found;
    // Unlike a missing name, a missing drive gives file_not_found even when writing.
    case os_error::drive_not_found: return failure_number::file_not_found;
    case os_error::access_denied:
    // Both errors share one number, so only os_error_words still tells a directory from a refused
    // permission.
    case os_error::is_directory: return failure_number::access_denied;
    case os_error::too_many_open_files: return failure_number::too_many_files;
    case os_error::out_of_memory: return failure_number::out_of_memory;
    case os_error::disk_full: return failure_number::disk_full;
    case os_error::device_fault: return failure_number::medium_fault;
    case os_error::write_protected: return failure_number::write_protected;
    case os_error::drive_not_ready: return failure_number::drive_not_ready;
    case os_error::device_failure: return failure_number::device_failure;
    // Listed by name although they share the catch-all number: none and interrupted break the
    // precondition, yet still get a defined result.
    case os_error::none:
    case os_error::interrupted:
    case os_error::broken_pipe:
    case os_error::too_many_links:
    case os_error::name_too_long:
    case os_error::other: break;
  }
  return failure_number::other_file_failure;
}

// Each result views a string literal, so it stays valid for the whole run and the caller owns
// nothing.
std::string_view os_error_words(platform::os_error error) {
  using platform::os_error;
  switch (error) {
    case os_error::none: return "no error";
    case os_error::not_found: return "no such file or directory";
    case os_error::path_not_found: return "a folder of the path does not exist";
    case os_error::drive_not_found: return "no such drive";
    case os_error::access_denied: return "permission denied";
    case os_error::is_directory: return "is a directory";
    case os_error::too_many_open_files: return "too many files open";
    case os_error::out_of_memory: return "not enough memory";
    case os_error::disk_full: return "the disk is full or the file size limit is reached";
    case os_error::device_fault: return "a read or write fault of the device";
    case os_error::write_protected: return "the disk is write-protected";
    case os_error::drive_not_ready: return "the drive is not ready";
    case os_error::device_failure: return "the device is not recognised or failed";
    case os_error::broken_pipe: return "the reader of the pipe went away";
    case os_error::interrupted: return "interrupted";
    case os_error::too_many_links: return "too many levels of symbolic links";
    case os_error::name_too_long: return "the file name is too long";
    case os_error::other: break;
  }
  // Reached for other, and for a value outside the listed ones, so the words are never empty.
  return "a system or device failure";
}

}  // namespace tornevix
