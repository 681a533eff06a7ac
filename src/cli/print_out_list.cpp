#include "cli/print_out_list.hpp"

#include <algorithm>

#include "platform/folders.hpp"
#include "platform/named_files.hpp"

namespace tornevix {

namespace {

// One folder of the walk: its entries sorted, and how far the walk has got in them.
struct folder_in_walk {
  std::string path;
  std::vector<platform::folder_entry> entries;
  std::size_t next = 0;
};

struct walk {
  std::size_t argument;
  const std::vector<std::string>& left_out;
  std::vector<listed_print_out>& into;
  std::vector<folder_in_walk> open_folders{};

  // Lists a folder's entries and goes in; a folder that cannot be read is listed as such.
  void enter(const std::string& path) {
    platform::folder_listing listing = platform::list_folder(path);
    if (listing.error != platform::os_error::none) {
      into.push_back({path, argument, true, listing.error});
      return;
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const platform::folder_entry& a, const platform::folder_entry& b) { return a.name < b.name; });
    open_folders.push_back({path, std::move(listing.entries)});
  }

  bool is_left_out(const std::string& path) const {
    return std::any_of(left_out.begin(), left_out.end(),
                       [&](const std::string& name) { return platform::same_file(path, name).value_or(false); });
  }

  void run(const std::string& top) {
    enter(top);
    while (!open_folders.empty()) {
      folder_in_walk& folder = open_folders.back();
      if (folder.next == folder.entries.size()) {
        open_folders.pop_back();
        continue;
      }
      const platform::folder_entry& entry = folder.entries[folder.next++];
      if (entry.hidden) continue;
      const std::string path = platform::path_in_folder(folder.path, entry.name);
      if (entry.kind == platform::entry_kind::folder) enter(path);  // `folder` may move: not used after
      else if (entry.kind == platform::entry_kind::file && !is_left_out(path))
        into.push_back({path, argument, true});
    }
  }
};

}  // namespace

std::vector<listed_print_out> list_print_outs(const std::vector<std::string>& arguments,
                                              const std::vector<std::string>& left_out) {
  // Only a file that exists can be found by the walk (same_file is false for a missing one).
  std::vector<std::string> existing;
  for (const std::string& name : left_out)
    if (!name.empty() && platform::same_file(name, name).value_or(false)) existing.push_back(name);
  std::vector<listed_print_out> listed;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument != "-" && platform::is_directory(argument)) walk{at, existing, listed}.run(argument);
    else listed.push_back({argument, at});
  }
  return listed;
}

}  // namespace tornevix
