// The letter case of file names as the tool compares them: the letters a to z only, no locale and
// no other byte changed (the classic run's names reach the file system so).
#pragma once

#include <string>
#include <string_view>

namespace tornevix::platform {

inline std::string ascii_upper_cased(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace tornevix::platform
