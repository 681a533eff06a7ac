// The destinations of a run's table and page, and their commit: all of them or none.
#include "table/destination.hpp"

#include <cstddef>
#include <new>

#include "platform/named_files.hpp"

namespace tornevix {

table_destination::table_destination() : handle_(platform::standard_output()), shown_name_("standard output") {}

table_destination::table_destination(const std::string& name) : named_(true), shown_name_(name) {
  platform::output_result opened = platform::open_output(name);
  error_ = opened.error;
  output_ = std::move(opened.file);
  handle_ = output_.file.handle();
}

table_destination::~table_destination() {
  if (named_) platform::discard_output(output_);
}

void table_destination::write(std::string_view bytes) {
  if (error_ != platform::os_error::none || bytes.empty()) return;
  error_ =
      platform::write_bytes(handle_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).error;
}

platform::os_error table_destination::ready() {
  if (error_ == platform::os_error::none && named_) error_ = platform::ready_output(output_);
  return error_;
}

platform::os_error table_destination::put_in_place(bool keep_old) {
  if (error_ == platform::os_error::none && named_) error_ = platform::put_output_in_place(output_, keep_old);
  return error_;
}

void table_destination::take_back() noexcept {
  if (named_) platform::restore_old_output(output_);
}

void table_destination::drop_old() noexcept {
  if (named_) platform::forget_old_output(output_);
}

commit_outcome commit_together(std::span<table_destination* const> destinations) {
  for (table_destination* destination : destinations)
    if (destination->ready() != platform::os_error::none) return {destination, false};
  // The last moment a stop signal keeps every old file as it was.
  if (platform::break_pending()) return {nullptr, true};
  std::size_t in_place = 0;
  try {
    for (; in_place < destinations.size(); ++in_place) {
      const bool keep_old = in_place + 1 < destinations.size();
      if (destinations[in_place]->put_in_place(keep_old) != platform::os_error::none) {
        for (std::size_t before = 0; before < in_place; ++before) destinations[before]->take_back();
        return {destinations[in_place], false};
      }
    }
  } catch (const std::bad_alloc&) {
    // No memory for a name on the way: those already in place are taken back too.
    for (std::size_t before = 0; before < in_place; ++before) destinations[before]->take_back();
    throw;
  }
  for (table_destination* destination : destinations) destination->drop_old();
  return {};
}

}  // namespace tornevix
