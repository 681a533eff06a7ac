// A file handle the tool owns: move-only, and closed when it goes.
#pragma once

#include <utility>

#include "platform/platform.hpp"

namespace tornevix::platform {

class owned_file {
 public:
  owned_file() = default;
  explicit owned_file(file_handle handle) noexcept : handle_(handle) {}
  owned_file(owned_file&& other) noexcept : handle_(std::exchange(other.handle_, no_file)) {}
  owned_file& operator=(owned_file&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, no_file);
    }
    return *this;
  }
  owned_file(const owned_file&) = delete;
  owned_file& operator=(const owned_file&) = delete;
  ~owned_file() { close(); }

  file_handle handle() const { return handle_; }
  bool is_open() const { return handle_ != no_file; }
  // The handle, no longer owned: the caller closes it.
  file_handle release() noexcept { return std::exchange(handle_, no_file); }
  void close() noexcept {
    if (handle_ != no_file) close_file(std::exchange(handle_, no_file));
  }

 private:
  file_handle handle_ = no_file;
};

}  // namespace tornevix::platform
