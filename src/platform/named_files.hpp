// The files of the file mode: print-outs named as the user gave them (UTF-8 names; on Windows
// they reach the system as UTF-16), the standard streams, and the scratch file of the rows. The
// outputs written by name are in output_files.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace tornevix::platform {

// Opens the file of that exact name (no letter-case matching) for reading; a directory is
// os_error::is_directory.
open_result open_named_for_reading(const std::string& name);
file_handle standard_input();
file_handle standard_output();
// Whether `name` names an existing directory.
bool is_directory(const std::string& name);

// Whether standard error is a terminal (where a progress display may be drawn).
bool error_is_terminal();
// The size of an open regular file; nullopt for a pipe, a device or when it cannot be told.
std::optional<std::uint64_t> regular_file_size(file_handle file);

// The processors this process may run on (its affinity, not the machine's count); at least 1.
unsigned usable_cores();

// How many more files the process may open beside those it has open now (POSIX: the open-file
// limit, ulimit -n, less the descriptors in use; Windows sets no such limit). Never 0: a run
// that has no room left tries one file at a time, and meets the limit's own failure.
std::size_t files_that_may_open();

// A scratch file for the rows a run keeps until it writes its table, in the folder for temporary
// files (POSIX: $TMPDIR, else /tmp; Windows: the user's temporary folder). It has no name left
// once open (Windows: it is deleted when its handle closes), so nothing of it outlives the run,
// even a killed one.
open_result create_scratch_file();
// Writes all `count` bytes at `offset`; disk_full when the file system takes no more.
os_error write_at(file_handle file, std::uint64_t offset, const unsigned char* bytes, std::size_t count);
// Reads exactly `count` bytes from `offset`, which were written before; other when the file
// ends before them. Safe from several threads at once.
os_error read_at(file_handle file, std::uint64_t offset, unsigned char* into, std::size_t count);

}  // namespace tornevix::platform
