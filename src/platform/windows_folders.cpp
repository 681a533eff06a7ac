// Folders on Windows: FindFirstFileExW over the folder's entries, names turned from UTF-16 into
// UTF-8. A reparse point that is a folder (a symbolic link to a folder, a junction) is never
// entered.
#include <string>

#include "platform/folders.hpp"
#include "platform/windows_errors.hpp"

namespace tornevix::platform {

namespace {

bool ends_with_separator(const std::string& folder) {
  return !folder.empty() && (folder.back() == '/' || folder.back() == '\\' || folder.back() == ':');
}

entry_kind kind_of(DWORD attributes) {
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return entry_kind::link_to_folder;
  if (folder) return entry_kind::folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return entry_kind::other;
  return entry_kind::file;
}

struct search_closer {
  explicit search_closer(HANDLE opened) : search(opened) {}
  ~search_closer() { ::FindClose(search); }
  search_closer(const search_closer&) = delete;
  search_closer& operator=(const search_closer&) = delete;
  search_closer(search_closer&&) = delete;
  search_closer& operator=(search_closer&&) = delete;
  HANDLE search;
};

}  // namespace

folder_listing list_folder(const std::string& folder) {
  folder_listing listing;
  const std::wstring pattern = wide_text(ends_with_separator(folder) ? folder + "*" : folder + "\\*");
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A folder with no entry at all (the root of an empty drive).
    if (error != ERROR_FILE_NOT_FOUND) listing.error = error_of(error);
    return listing;
  }
  const search_closer closer(search);
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool hidden = name.front() == L'.' || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    listing.entries.push_back({utf8_text(found.cFileName), kind_of(found.dwFileAttributes), hidden});
  } while (::FindNextFileW(search, &found) != 0);
  if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
    listing.error = error_of(error);
    listing.entries.clear();
  }
  return listing;
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
  return ends_with_separator(folder) ? folder + name : folder + "/" + name;
}

// The separators are ASCII, so they are found in the UTF-8 bytes as they are. "C:" alone is the
// drive's current folder; "\" the root.
std::string folder_of_name(const std::string& name) {
  const std::size_t separator = name.find_last_of("\\/:");
  if (separator == std::string::npos) return ".";
  if (name[separator] == ':') return name.substr(0, separator + 1);
  return separator == 0 ? name.substr(0, 1) : name.substr(0, separator);
}

bool folder_of_name_exists(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesW(wide_text(folder_of_name(name)).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace tornevix::platform
