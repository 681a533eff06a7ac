// The print-outs a run of the file mode reads: its FILE arguments in the order given, each folder
// among them walked. A walk goes into the sub-folders too, in a stable order: at every level the
// entries are sorted by their names compared byte for byte, and each folder's files and
// sub-folders follow one another in that order, a sub-folder's own entries at its place. Hidden
// entries (names beginning with '.'; on Windows also the hidden attribute) are left out, links to
// folders are not followed, and only files are listed (no device, FIFO or socket).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace tornevix {

struct listed_print_out {
  std::string name;            // the argument, or the path as the walk found it ("runs/2024/a.txt")
  std::size_t argument = 0;    // the FILE argument it comes from
  bool found_by_walk = false;  // a file found in a folder: skipped when it holds no print-out
  // A folder of the walk (or a folder argument) that could not be read: nothing to read then.
  platform::os_error folder_error = platform::os_error::none;
};

// A file the walk found that is one of the run's own outputs: not listed, but kept here, so that
// an output that would replace a print-out of the walk can be refused.
struct output_found {
  std::string path;        // as the walk found it
  std::size_t output = 0;  // which of the outputs it is
};

struct print_out_listing {
  std::vector<listed_print_out> listed;  // every print-out to read, in order
  std::vector<output_found> outputs_found;
};

// The print-outs of `arguments`. A file the walk finds that is one of `left_out` (the run's own
// output files, when they exist; an empty name is none) is not listed but told in
// `outputs_found`.
print_out_listing list_print_outs(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& left_out);

}  // namespace tornevix
