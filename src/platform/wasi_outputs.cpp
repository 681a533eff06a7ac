// The file mode's named outputs in the WebAssembly build (WASI): links followed, a regular file
// replaced through a new file with a name of its own beside it (FILE.tornevix-N; WASI has no
// unnamed files), renamed into the target's place at the commit; anything else written straight
// to. WASI knows no owners or permission bits: the new file has those the host gives.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/folders.hpp"
#include "platform/output_files.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

namespace {

// The longest name WASI hosts take for one part of a path.
constexpr std::size_t longest_name = 255;

std::string own_name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A number that no other run is likely to pick at the same moment: the name it goes into is made
// with O_EXCL all the same, and another is tried when it exists.
std::uint64_t fresh_number(int attempt) {
  timespec now{};
  static_cast<void>(::clock_gettime(CLOCK_REALTIME, &now));
  std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                        static_cast<std::uint64_t>(attempt);
  // splitmix64's finish: every bit of the input moves every bit of the number.
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
  return (mixed ^ (mixed >> 31)) % 1000000000000ULL;
}

// A name beside `target` for its new (or its old) file: TARGET.tornevix-N, or .tornevix-N when
// the name would be too long for that.
std::string name_beside(const std::string& target, int attempt) {
  const std::string suffix = ".tornevix-" + std::to_string(fresh_number(attempt));
  const std::string own = own_name_of(target);
  const std::string beside = own.size() + suffix.size() <= longest_name ? own + suffix : suffix;
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? beside : target.substr(0, slash + 1) + beside;
}

// Where `name` leads once the symbolic links of its last part are followed, or why it cannot
// be told.
struct followed_name {
  std::string path;
  os_error error = os_error::none;
};

followed_name follow_links(std::string name) {
  constexpr int most_links = 40;
  for (int link = 0; link <= most_links; ++link) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.c_str(), target, sizeof target);
    if (length < 0) return {name};  // not a link (or no file yet): the name itself
    if (static_cast<std::size_t>(length) == sizeof target) return {name, os_error::name_too_long};
    std::string next(target, static_cast<std::size_t>(length));
    if (next.front() != '/' && name.find('/') != std::string::npos) next.insert(0, folder_of_name(name) + "/");
    name = std::move(next);
  }
  return {name, os_error::too_many_links};
}

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

output_result replacement_of(const std::string& target) {
  output_result made;
  made.file.target = target;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = name_beside(target, attempt);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      made.file.file = owned_file(fd);
      made.file.temporary_name = name;
      return made;
    }
    if (errno != EEXIST) {
      made.error = error_of(errno);
      return made;
    }
  }
  made.error = os_error::other;
  return made;
}

// A file that is not a regular one (a device the host gives), opened to be written straight to.
output_result straight_to(const std::string& name) {
  output_result made;
  made.file.target = name;
  made.file.direct = true;
  const int fd = ::open(name.c_str(), O_WRONLY);
  if (fd < 0) made.error = error_of(errno);
  else made.file.file = owned_file(fd);
  return made;
}

}  // namespace

output_result open_output(const std::string& name) {
  const followed_name followed = follow_links(name);
  if (followed.error != os_error::none) return {{}, followed.error};
  struct stat status {};
  if (::stat(followed.path.c_str(), &status) != 0) {
    if (errno != ENOENT) return {{}, error_of(errno)};
    return replacement_of(followed.path);
  }
  if (S_ISDIR(status.st_mode)) return {{}, os_error::is_directory};
  if (!S_ISREG(status.st_mode)) return straight_to(followed.path);
  return replacement_of(followed.path);
}

os_error ready_output(output_file& file) {
  if (file.direct) return os_error::none;
  // A host that keeps its files in memory has nothing to put on a disk.
  if (::fsync(static_cast<int>(file.file.handle())) != 0 && errno != EINVAL && errno != ENOTSUP &&
      errno != ENOSYS)
    return error_of(errno);
  return os_error::none;
}

os_error put_output_in_place(output_file& file, bool keep_old) {
  if (file.direct) return os_error::none;
  struct stat status {};
  file.replaced_a_file = ::lstat(file.target.c_str(), &status) == 0;
  if (keep_old && file.replaced_a_file) {
    for (int attempt = 0; attempt < 16 && file.old_file_name.empty(); ++attempt) {
      const std::string name = name_beside(file.target, attempt);
      if (::link(file.target.c_str(), name.c_str()) == 0) file.old_file_name = name;
      else if (errno != EEXIST) break;  // no second name here: the old file is not kept
    }
  }
  if (::rename(file.temporary_name.c_str(), file.target.c_str()) != 0) {
    const os_error error = error_of(errno);
    forget_old_output(file);
    return error;
  }
  file.temporary_name.clear();
  file.in_place = true;
  file.file.close();
  return os_error::none;
}

void restore_old_output(output_file& file) noexcept {
  if (!file.in_place) return;
  if (!file.old_file_name.empty()) {
    if (::rename(file.old_file_name.c_str(), file.target.c_str()) == 0) file.old_file_name.clear();
  } else if (!file.replaced_a_file) {
    ::unlink(file.target.c_str());
  }
  file.in_place = false;
}

void forget_old_output(output_file& file) noexcept {
  if (!file.old_file_name.empty()) ::unlink(file.old_file_name.c_str());
  file.old_file_name.clear();
}

void discard_output(output_file& file) noexcept {
  file.file.close();
  if (!file.temporary_name.empty()) ::unlink(file.temporary_name.c_str());
  file.temporary_name.clear();
}

std::optional<bool> same_output(const std::string& a, const std::string& b) {
  const followed_name first = follow_links(a);
  const followed_name second = follow_links(b);
  if (first.error != os_error::none || second.error != os_error::none) return std::nullopt;
  struct stat one {
  }, other{};
  const bool first_exists = ::stat(first.path.c_str(), &one) == 0;
  const bool second_exists = ::stat(second.path.c_str(), &other) == 0;
  if (first_exists && second_exists) return same_identity(one, other);
  if (first_exists != second_exists) return false;
  // Neither exists yet: one file to be if their folders are one and their names the same.
  if (own_name_of(first.path) != own_name_of(second.path)) return false;
  if (::stat(folder_of_name(first.path).c_str(), &one) != 0 ||
      ::stat(folder_of_name(second.path).c_str(), &other) != 0)
    return std::nullopt;
  return same_identity(one, other);
}

}  // namespace tornevix::platform
