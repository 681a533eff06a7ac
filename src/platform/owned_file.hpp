// The handle of an open file, and the file handle the tool owns: move-only, and closed when it
// goes. Every file the tool opens is held by one; standard input and output are the process's,
// handed out as plain handles and never closed by the tool.
#pragma once

#include <cstdint>
#include <utility>

namespace tornevix::platform {

using file_handle = std::intptr_t;
inline constexpr file_handle no_file = -1;

void close_file(file_handle file) noexcept;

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
  void close() noexcept {
    if (handle_ != no_file) close_file(std::exchange(handle_, no_file));
  }

 private:
  file_handle handle_ = no_file;
};

}  // namespace tornevix::platform
