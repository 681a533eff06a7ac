// Folders given to the file mode: the entries of a folder as names and kinds, read without
// following links (a link to a folder is told as such and never entered, so that a walk cannot
// loop), and what the file mode asks of a file's place before it reads anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace tornevix::platform {

enum class entry_kind : std::uint8_t {
  file,            // a regular file, or a link that does not lead to a folder (it is read through)
  folder,          // a folder itself, not a link to one
  link_to_folder,  // never followed
  other,           // a device, a FIFO, a socket
};

struct folder_entry {
  std::string name;  // UTF-8 (on Windows, from the system's UTF-16)
  entry_kind kind = entry_kind::other;
  bool hidden = false;  // a name beginning with '.' (Windows: also the hidden attribute)
};

// The entries of `folder` ("." and ".." left out), in the order the system gives them, or why
// the folder could not be read (then no entry).
struct folder_listing {
  std::vector<folder_entry> entries;
  os_error error = os_error::none;
};
folder_listing list_folder(const std::string& folder);

// `name` within `folder`: joined by '/', unless `folder` ends with a separator already.
std::string path_in_folder(const std::string& folder, const std::string& name);

// The folder a file of this name is in, as a name: its folder part, or "." when it has none.
std::string folder_of_name(const std::string& name);

// Whether the folder a file of this name would be made in exists (a name with no folder part is
// in the current one).
bool folder_of_name_exists(const std::string& name);

}  // namespace tornevix::platform
