// The files the file mode writes by name (-o FILE, --report=FILE).
//
// A regular file, or a name no file has yet, is written through a new file beside it that takes
// its place only when committed: until then the old file is untouched, and a run that ends any
// other way, even killed, leaves no trace of the new one where the system allows (Linux: an
// unnamed file, given its name at the commit; Windows: a file deleted when its handle closes).
// Elsewhere the new file has a name of its own beside the target while it is written,
// FILE.tornevix-N (.tornevix-N when FILE's name is too long for that), and is removed when
// discarded. A symbolic link is followed: the file it names is replaced, in that file's folder,
// and the link stays. On POSIX systems a link in a sticky folder that every user may write to
// (/tmp) is followed only when it is the process's user's or the folder's owner's; another's is
// refused (access_denied), at every link of a chain. Anything else, after the links are followed (a device, a
// FIFO, a socket, or one of the process's descriptors named as /dev/fd/N or /dev/stdout), is written straight to,
// and there is nothing to commit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace tornevix::platform {

struct output_file {
  owned_file file;
  std::string target;            // the file replaced, its links followed
  std::string temporary_name;    // the new file's name of its own, while it has one
  std::string old_file_name;     // once in place with the old file kept: where the old file is
  bool direct = false;           // written straight to: nothing to commit
  bool in_place = false;         // put in the target's place
  bool replaced_a_file = false;  // a file stood in the target's place when the new one took it
  std::uint8_t naming = 0;       // how the system gives the unnamed new file its name
};

struct output_result {
  output_file file;
  os_error error = os_error::none;
};

// Opens the output `name` is: what can be checked before a run reads anything is checked here
// (the folder exists and may be written, the new file can be made and can be given its name).
// A FIFO's open waits for its reader; a stop signal cuts the wait short (interrupted).
output_result open_output(const std::string& name);
// The new file's bytes on the disk and its name of its own beside the target: all that can fail
// before the commit. Nothing for a file written straight to.
os_error ready_output(output_file& file);
// Puts the readied file in the target's place. With `keep_old`, an old file stays under a name
// of its own until forget_old_output or restore_old_output (where the file system cannot give it
// a second name, it is not kept).
os_error put_output_in_place(output_file& file, bool keep_old);
// Undoes put_output_in_place: the old file back in its place, or no file where none stood.
void restore_old_output(output_file& file) noexcept;
// Removes the old file kept by put_output_in_place.
void forget_old_output(output_file& file) noexcept;
// Closes the new file and removes it if it was not put in place; the target stays as it was.
void discard_output(output_file& file) noexcept;

// Whether two output names lead to one file once links are followed, whether or not it exists:
// the same file where both exist, else the same folder (by its identity) and the same name in
// it. nullopt when it cannot be told.
std::optional<bool> same_output(const std::string& a, const std::string& b);

}  // namespace tornevix::platform
