// Where the file mode's table (or report page) goes: standard output, or a named file that is
// written through a temporary one and takes the old file's place only when the run ends well.
#pragma once

#include <string>
#include <string_view>

#include "platform/named_files.hpp"

namespace tornevix {

class table_destination {
 public:
  // Standard output.
  table_destination();
  // A replacement for the file `name`; error() tells whether it could be made.
  explicit table_destination(const std::string& name);
  ~table_destination();  // an uncommitted replacement is discarded: the old file stays
  table_destination(const table_destination&) = delete;
  table_destination& operator=(const table_destination&) = delete;

  platform::os_error error() const { return error_; }
  // What the user is told the destination is: the file's name, or "standard output".
  const std::string& shown_name() const { return shown_name_; }

  // Writes the bytes; the first error stops every later write.
  void write(std::string_view bytes);
  // For a named file, puts it in the old file's place.
  platform::os_error finish();
  // Leaves an existing named file as it was.
  void abandon() noexcept;

 private:
  platform::file_handle handle_ = platform::no_file;
  platform::replacement_file replacement_;
  bool replaces_ = false;
  std::string target_;
  std::string shown_name_;
  platform::os_error error_ = platform::os_error::none;
};

}  // namespace tornevix
