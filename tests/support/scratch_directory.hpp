// A fresh temporary directory, removed with everything in it at the end of the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tornevix::testing {

// A path from a name written in UTF-8, as the tests write every name: on Windows a std::string
// would be taken in the system's code page instead.
inline std::filesystem::path utf8_path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

struct scratch_directory {
  std::filesystem::path path;

  // A name no other directory has yet, open to its owner only.
  scratch_directory() {
    static std::mt19937_64 names{std::random_device{}()};
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      path = temporary / ("tornevix-" + std::to_string(names() % 1000000000u));
      if (std::filesystem::create_directory(path)) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return;
      }
    }
    throw std::runtime_error("no fresh temporary directory");
  }
  ~scratch_directory() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path, ignored);
  }
  scratch_directory(const scratch_directory&) = delete;
  scratch_directory& operator=(const scratch_directory&) = delete;

  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path / utf8_path(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path / utf8_path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path / utf8_path(name)); }
};

// Makes a directory the current one for as long as it lives.
struct current_directory_change {
  std::filesystem::path previous = std::filesystem::current_path();
  explicit current_directory_change(const std::filesystem::path& to) { std::filesystem::current_path(to); }
  ~current_directory_change() { std::filesystem::current_path(previous); }
  current_directory_change(const current_directory_change&) = delete;
  current_directory_change& operator=(const current_directory_change&) = delete;
};

// The names of the entries of `folder` (a folder's own: not those of its sub-folders).
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}
inline std::set<std::string> names_in(const scratch_directory& where) { return names_in(where.path); }

}  // namespace tornevix::testing
