// Folders on POSIX systems: readdir, the kind from d_type or lstat, links looked through with
// stat only to tell a link to a folder from one to a file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/folders.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

namespace {

struct folder_closer {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

entry_kind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return entry_kind::file;
  if (S_ISDIR(mode)) return entry_kind::folder;
  return entry_kind::other;
}

// A link is read through when it leads to a file; one that leads nowhere is a file too, so that
// opening it tells what is wrong.
entry_kind kind_of_link(int folder, const char* name) {
  struct stat status {};
  if (::fstatat(folder, name, &status, 0) != 0) return entry_kind::file;
  if (S_ISDIR(status.st_mode)) return entry_kind::link_to_folder;
  return kind_of_mode(status.st_mode);
}

entry_kind kind_of(int folder, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG: return entry_kind::file;
    case DT_DIR: return entry_kind::folder;
    case DT_LNK: return kind_of_link(folder, entry.d_name);
    case DT_UNKNOWN: break;
    default: return entry_kind::other;
  }
  struct stat status {};
  if (::fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return entry_kind::file;
  if (S_ISLNK(status.st_mode)) return kind_of_link(folder, entry.d_name);
  return kind_of_mode(status.st_mode);
}

}  // namespace

folder_listing list_folder(const std::string& folder) {
  folder_listing listing;
  const std::unique_ptr<DIR, folder_closer> opened(::opendir(folder.c_str()));
  if (!opened) {
    listing.error = error_of(errno);
    return listing;
  }
  const int descriptor = ::dirfd(opened.get());
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(opened.get());
    if (entry == nullptr) {
      if (errno != 0) {
        listing.error = error_of(errno);
        listing.entries.clear();
      }
      return listing;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.entries.push_back({std::string(name), kind_of(descriptor, *entry), name.front() == '.'});
  }
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string folder_of_name(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : name.substr(0, slash);
}

bool folder_of_name_exists(const std::string& name) {
  struct stat status {};
  return ::stat(folder_of_name(name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace tornevix::platform
