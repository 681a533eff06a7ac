// Where the file mode's table (or report page) goes: standard output, or a named output (see
// platform/output_files.hpp) that is written through a new file and takes the old file's place
// only when every output of the run is committed together.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/output_files.hpp"

namespace tornevix {

class table_destination {
 public:
  // Standard output.
  table_destination();
  // The output `name`, opened at once; error() tells whether it could be.
  explicit table_destination(const std::string& name);
  ~table_destination();  // an uncommitted new file is discarded: the old file stays
  table_destination(const table_destination&) = delete;
  table_destination& operator=(const table_destination&) = delete;

  platform::os_error error() const { return error_; }
  // What the user is told the destination is: the file's name, or "standard output".
  const std::string& shown_name() const { return shown_name_; }

  // Writes the bytes; the first error stops every later write.
  void write(std::string_view bytes);

  // What commit_together does with each destination.
  platform::os_error ready();
  platform::os_error put_in_place(bool keep_old);
  void take_back() noexcept;
  void drop_old() noexcept;

 private:
  platform::file_handle handle_ = platform::no_file;
  platform::output_file output_;
  bool named_ = false;
  std::string shown_name_;
  platform::os_error error_ = platform::os_error::none;
};

// How committing the run's outputs ended: all in place, or none (the one that failed keeps its
// error), or none because a stop signal came first.
struct commit_outcome {
  table_destination* failed = nullptr;
  bool interrupted = false;
};

// Puts every written destination in its old file's place, or none: each is readied first (its
// bytes on the disk, its name beside the old file), then, unless a stop signal has come, each is
// put in place, the old files kept aside until the last is; when one cannot be put in place,
// those before it are taken back.
commit_outcome commit_together(std::span<table_destination* const> destinations);

}  // namespace tornevix
