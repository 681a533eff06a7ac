// What the tool needs of the operating system: files, console, the keyboard break, the start-up
// checks and the end of the process. Only the platform's own source files include system headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/owned_file.hpp"

namespace tornevix::platform {

// What the system reported, in the tool's own terms; `none` on success. The failure numbers
// users see are given to these in one table outside this layer.
enum class os_error : std::uint8_t {
  none,
  not_found,        // no such file
  path_not_found,   // a folder of the path does not exist
  drive_not_found,  // no such drive (Windows)
  access_denied,    // permission, read-only, a file held by another program
  is_directory,     // a folder where a file was wanted
  too_many_open_files,
  out_of_memory,
  disk_full,     // no space, quota, or the file-size limit
  device_fault,  // a read, write, seek or data fault of the device
  write_protected,
  drive_not_ready,
  device_failure,  // a device not recognised, or a general failure
  broken_pipe,     // the reader of a pipe went away
  interrupted,     // a break or a termination signal arrived during a blocking call
  too_many_links,  // too many symbolic links met while the name was followed (a loop of links)
  name_too_long,   // the name, or one of its parts, is longer than the file system takes
  other,
};

// `error` is os_error::none on success; the file is open then, and closed with the result. An
// opening for reading tells the size of a regular file as it found it when it opened, so that its
// reader needs no look of its own (nullopt for a pipe, a device, or where the opening does not tell).
struct open_result {
  owned_file file;
  os_error error = os_error::none;
  std::optional<std::uint64_t> regular_size = std::nullopt;
};
struct read_result {
  std::size_t count;  // 0 at the end of the file
  os_error error;
};

// Opens an existing file for reading. When `name` is missing but exactly one file of the current
// directory has the same name apart from letter case, that file is opened instead.
open_result open_existing_for_reading(const std::string& name);
// Creates the file with ordinary attributes, or empties it when it exists.
open_result create_for_writing(const std::string& name);
// The same file, to be written from its start, except that an existing regular file on a file
// system that writes a file's blocks over in place (POSIX: ext2/3/4, tmpfs) keeps its bytes until
// they are written over: emptying a large file and filling it again costs several times more than
// writing over it, and a write over the old bytes takes no new room, so it fails (a full disk, a
// quota, a file-size limit) where it would have in the emptied file. `kept_bytes` is then the old
// size, and the bytes past the new ones must be cut (cut_file_at) before the file is closed;
// 0 when the file was created or emptied as create_for_writing does.
struct rewrite_result {
  owned_file file;
  os_error error = os_error::none;
  std::uint64_t kept_bytes = 0;
};
rewrite_result open_for_rewriting(const std::string& name);
// Makes the open file `length` bytes long, what lay past it cut away.
os_error cut_file_at(file_handle file, std::uint64_t length);
read_result read_bytes(file_handle file, unsigned char* into, std::size_t capacity);
// The same for a file its opening told is a regular file (open_result::regular_size), whose reads
// never wait for more bytes to come: read at once, with no wait first that a stop signal could cut
// short (POSIX: no poll before the read).
read_result read_regular_bytes(file_handle file, unsigned char* into, std::size_t capacity);
// Writes all bytes, or as many as the file system takes before it fails (disk_full when it takes
// no more).
struct write_result {
  std::size_t written;
  os_error error;
};
write_result write_bytes(file_handle file, const unsigned char* bytes, std::size_t count);

// Whether two names lead to the same file once links are followed (POSIX: device and inode;
// Windows: volume serial number and file index). false when either does not exist; nullopt only
// when it cannot be told.
std::optional<bool> same_file(const std::string& a, const std::string& b);
// The same question about a name and a file open for reading (opened under whatever name).
std::optional<bool> same_file(const std::string& name, file_handle open);

// The console is the standard output. On a terminal it is cleared and wrapped at the terminal's
// width; otherwise no control codes are sent and lines wrap at 80 columns.
bool console_is_terminal();
int console_width();
void console_clear();
void console_show(std::string_view bytes);
void console_next_line();
// Standard error, for what is not the run's own console text (a refused argument, a hint).
void error_show(std::string_view bytes);

// The signals that end a run before its end: the keyboard break (Ctrl-C; Ctrl-Break on Windows),
// termination (SIGTERM; on Windows logoff and shutdown) and hang-up (SIGHUP; on Windows the
// console window closed). Each is only noted when it arrives, and a blocking open or read that it
// cuts short returns os_error::interrupted; callers look at break_pending() and end the run.
enum class stop_signal : std::uint8_t { none, keyboard_break, termination, hang_up };

// Starts noting the stop signals, except those the process was started with ignored (as the
// break is for a background job). Also ignores the file-size signal (SIGXFSZ), so that a write
// past the file-size limit fails with disk_full instead of ending the process.
void watch_break_key();
// Makes a write to a pipe or socket whose reader went away fail with broken_pipe instead of ending
// the process (POSIX: SIGPIPE ignored, whatever it was when the process started).
void take_broken_pipes_as_failures();
// Whether a stop signal has been noted: one read of a flag, cheap enough for every line.
bool break_pending();
// The first stop signal noted, or none.
stop_signal pending_stop_signal();
void discard_pending_keystrokes();

// Start-up checks.
bool platform_version_supported();
// Whether the system grants the memory the run needs (its buffers and text store).
bool run_memory_available(std::size_t bytes);

// Ends the process the way the platform expects of a program stopped by `which` (POSIX: by that
// signal, so that a shell sees 130, 143 or 129; Windows: STATUS_CONTROL_C_EXIT).
[[noreturn]] void end_process_by_signal(stop_signal which);
// Ends the process by the stop signal noted, the keyboard break when none was.
[[noreturn]] void end_process_by_break();

}  // namespace tornevix::platform
