#include "table/destination.hpp"

namespace tornevix {

table_destination::table_destination() : handle_(platform::standard_output()), shown_name_("standard output") {}

table_destination::table_destination(const std::string& name)
    : replaces_(true), target_(name), shown_name_(name) {
  platform::replacement_result made = platform::create_replacement(name);
  error_ = made.error;
  replacement_ = std::move(made.file);
  handle_ = replacement_.file.handle();
}

table_destination::~table_destination() { abandon(); }

void table_destination::write(std::string_view bytes) {
  if (error_ != platform::os_error::none || bytes.empty()) return;
  error_ =
      platform::write_bytes(handle_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).error;
}

platform::os_error table_destination::finish() {
  if (error_ == platform::os_error::none && replaces_) {
    error_ = platform::commit_replacement(replacement_, target_);
    handle_ = platform::no_file;
    replaces_ = false;
  }
  return error_;
}

void table_destination::abandon() noexcept {
  if (replaces_) platform::discard_replacement(replacement_);
  replaces_ = false;
  handle_ = platform::no_file;
}

}  // namespace tornevix
