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

// An output that exists, with its place among the outputs.
struct existing_output {
  const std::string& name;
  std::size_t output;
};

struct walk {
  std::size_t argument;
  const std::vector<existing_output>& left_out;
  print_out_listing& into;
  std::vector<folder_in_walk> open_folders{};

  // Lists a folder's entries and goes in; a folder that cannot be read is listed as such.
  void enter(const std::string& path) {
    platform::folder_listing listing = platform::list_folder(path);
    if (listing.error != platform::os_error::none) {
      into.listed.push_back({path, argument, true, listing.error});
      return;
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const platform::folder_entry& a, const platform::folder_entry& b) { return a.name < b.name; });
    open_folders.push_back({path, std::move(listing.entries)});
  }

  // Whether `path` is one of the outputs: then it is told as found, not listed.
  bool left_out_as_output(const std::string& path) {
    const auto output = std::find_if(left_out.begin(), left_out.end(), [&](const existing_output& existing) {
      return platform::same_file(path, existing.name).value_or(false);
    });
    if (output == left_out.end()) return false;
    into.outputs_found.push_back({path, output->output});
    return true;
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
      else if (entry.kind == platform::entry_kind::file && !left_out_as_output(path))
        into.listed.push_back({path, argument, true});
    }
  }
};

}  // namespace

print_out_listing list_print_outs(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& left_out) {
  // Only a file that exists can be found by the walk (same_file is false for a missing one).
  std::vector<existing_output> existing;
  for (std::size_t output = 0; output < left_out.size(); ++output) {
    const std::string& name = left_out[output];
    if (!name.empty() && platform::same_file(name, name).value_or(false)) existing.push_back({name, output});
  }
  print_out_listing listing;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument != "-" && platform::is_directory(argument)) walk{at, existing, listing}.run(argument);
    else listing.listed.push_back({argument, at});
  }
  return listing;
}

}  // namespace tornevix
