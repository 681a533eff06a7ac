// The file mode's named outputs on POSIX systems: links followed, a regular file replaced through
// a new one in its folder (unnamed where the system allows), anything else written straight to.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "platform/folders.hpp"
#include "platform/output_files.hpp"
#include "platform/posix_errors.hpp"

namespace tornevix::platform {

namespace {

// How an unnamed new file gets its name at the commit.
enum class naming_way : std::uint8_t {
  named_from_the_start,  // the file has a name of its own while it is written
  through_proc,          // linkat of /proc/self/fd/N, following it
  by_descriptor,         // linkat with AT_EMPTY_PATH, where the system allows it
};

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
                        (static_cast<std::uint64_t>(::getpid()) << 20) ^ static_cast<std::uint64_t>(attempt);
  // splitmix64's finish: every bit of the input moves every bit of the number.
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
  return (mixed ^ (mixed >> 31)) % 1000000000000ULL;
}

// A name beside `target` for its new (or its old) file: TARGET.tornevix-N, or .tornevix-N when
// the folder takes no name that long.
std::string name_beside(const std::string& target, int attempt) {
  const std::string suffix = ".tornevix-" + std::to_string(fresh_number(attempt));
  const std::string folder = folder_of_name(target);
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t most = longest > 0 ? static_cast<std::size_t>(longest) : 255;
  const std::string own = own_name_of(target);
  const std::string beside = own.size() + suffix.size() <= most ? own + suffix : suffix;
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? beside : target.substr(0, slash + 1) + beside;
}

// A name for a trial file in `folder`, where nothing needs to tell what it was for.
std::string trial_name_in(const std::string& folder, int attempt) {
  return folder + "/.tornevix-" + std::to_string(fresh_number(attempt));
}

// The descriptor of this process that `name` names through /proc/self/fd (or /dev/fd, which leads
// there), or -1: such a name is the descriptor itself, not the file it is open on.
int descriptor_named(const std::string& name) {
  const std::string own = own_name_of(name);
  if (own.empty() || own.size() > 9 || own.find_first_not_of("0123456789") != std::string::npos) return -1;
  const std::unique_ptr<char, decltype(&std::free)> folder(::realpath(folder_of_name(name).c_str(), nullptr),
                                                           &std::free);
  if (folder == nullptr) return -1;
  const std::string own_descriptors = "/proc/" + std::to_string(::getpid()) + "/fd";
  if (own_descriptors != folder.get()) return -1;
  return std::atoi(own.c_str());
}

// Whether the link `name` (its status `link`) may be followed: in a folder that is sticky and that
// every user may write to (/tmp), only a link of the process's user or of the folder's owner is,
// so that a link another user put there cannot lead an output into a file of the process's user.
// It is the rule Linux keeps for the links it follows itself under fs.protected_symlinks; the
// tool follows the links of an output's name itself, and keeps the rule whatever that is set to.
os_error follow_refused(const std::string& name, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return os_error::none;
  struct stat folder {};
  if (::stat(folder_of_name(name).c_str(), &folder) != 0) return error_of(errno);
  constexpr mode_t shared_folder = S_ISVTX | S_IWOTH;
  if ((folder.st_mode & shared_folder) != shared_folder || link.st_uid == folder.st_uid) return os_error::none;
  return os_error::access_denied;
}

// Where `name` leads once the symbolic links of its last part are followed (those of its folders
// the system follows itself): a path, or one of the process's descriptors. Every link of the way
// is one that may be followed (follow_refused), else the way ends in access_denied.
struct followed_name {
  std::string path;
  int descriptor = -1;
  os_error error = os_error::none;
};

followed_name follow_links(std::string name) {
  constexpr int most_links = 40;  // as the system allows in one name
  for (int link = 0; link <= most_links; ++link) {
    if (const int descriptor = descriptor_named(name); descriptor >= 0) return {name, descriptor};
    struct stat status {};
    // Not a link (or no file yet): the name itself. A link is looked at before it is read: in a
    // shared folder, its sticky bit lets no one but the link's owner and the folder's put another
    // link in its place between the two.
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {name};
    if (const os_error refused = follow_refused(name, status); refused != os_error::none)
      return {name, -1, refused};
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.c_str(), target, sizeof target);
    if (length < 0) return {name};  // gone since: the name itself
    if (static_cast<std::size_t>(length) == sizeof target) return {name, -1, os_error::name_too_long};
    std::string next(target, static_cast<std::size_t>(length));
    if (next.front() != '/' && name.find('/') != std::string::npos) next.insert(0, folder_of_name(name) + "/");
    name = std::move(next);
  }
  return {name, -1, os_error::too_many_links};
}

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The way the unnamed file `fd` in `folder` can be given its name: through /proc where it is
// there, else by its descriptor where the system allows that (tried on a file of its own, which
// leaves nothing), else none (named_from_the_start).
naming_way way_to_name(int fd, const std::string& folder) {
  struct stat opened {
  }, through_proc{};
  const std::string proc_name = "/proc/self/fd/" + std::to_string(fd);
  if (::fstat(fd, &opened) == 0 && ::stat(proc_name.c_str(), &through_proc) == 0 &&
      same_identity(opened, through_proc))
    return naming_way::through_proc;
#ifdef AT_EMPTY_PATH
  const int trial = open_retrying(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (trial >= 0) {
    const owned_file closed_at_the_end(trial);
    for (int attempt = 0; attempt < 16; ++attempt) {
      const std::string name = trial_name_in(folder, attempt);
      if (::linkat(trial, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        ::unlink(name.c_str());
        return naming_way::by_descriptor;
      }
      if (errno != EEXIST) break;
    }
  }
#endif
  return naming_way::named_from_the_start;
}

// The new file takes the old one's owner and group where the process may give them (the group
// alone where only that is allowed), and its permissions without set-user-ID and set-group-ID.
void keep_owner_and_mode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid));
  static_cast<void>(::fchmod(fd, old.st_mode & 01777));
}

output_result replacement_of(const std::string& target, const struct stat* old) {
  output_result made;
  made.file.target = target;
#ifdef O_TMPFILE
  const std::string folder = folder_of_name(target);
  const int unnamed = open_retrying(folder.c_str(), O_TMPFILE | O_WRONLY, 0666);
  if (unnamed >= 0) {
    owned_file file(unnamed);
    const naming_way way = way_to_name(unnamed, folder);
    if (way != naming_way::named_from_the_start) {
      if (old != nullptr) keep_owner_and_mode(unnamed, *old);
      made.file.file = std::move(file);
      made.file.naming = static_cast<std::uint8_t>(way);
      return made;
    }
  }
#endif
  // A file system without unnamed files, or no way to name one: a named file from the start.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = name_beside(target, attempt);
    const int fd = open_retrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      if (old != nullptr) keep_owner_and_mode(fd, *old);
      made.file.file = owned_file(fd);
      made.file.temporary_name = std::move(name);  // taking no memory: the name made is known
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

// A FIFO is opened once it has a reader: the open does not wait (a stop signal could not cut
// it short on every thread), it is tried again until a reader is there.
owned_file open_fifo_for_writing(const std::string& name, os_error& error) {
  for (;;) {
    const int fd = open_retrying(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags >= 0) static_cast<void>(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK));
      return owned_file(fd);
    }
    if (errno != ENXIO) {
      error = error_of(errno);
      return {};
    }
    constexpr int between_tries_ms = 20;
    if (wait_for_stop(between_tries_ms)) {
      error = os_error::interrupted;
      return {};
    }
  }
}

owned_file connect_to_socket(const std::string& name, os_error& error) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof address.sun_path) {
    error = os_error::name_too_long;
    return {};
  }
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  for (const int type : {SOCK_STREAM, SOCK_SEQPACKET, SOCK_DGRAM}) {
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    owned_file socket(fd);
    int connected;
    do connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (call_again(connected));
    if (connected == 0) return socket;
    if (errno != EPROTOTYPE) {
      error = error_of(errno);
      return {};
    }
  }
  error = error_of(errno);
  return {};
}

// A file that is not a regular one, opened to be written straight to.
output_result straight_to(const std::string& name, const struct stat& status) {
  output_result made;
  made.file.target = name;
  made.file.direct = true;
  if (S_ISFIFO(status.st_mode)) {
    made.file.file = open_fifo_for_writing(name, made.error);
  } else if (S_ISSOCK(status.st_mode)) {
    made.file.file = connect_to_socket(name, made.error);
  } else {
    const int fd = open_retrying(name.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) made.error = error_of(errno);
    else made.file.file = owned_file(fd);
  }
  return made;
}

}  // namespace

output_result open_output(const std::string& name) {
  const followed_name followed = follow_links(name);
  if (followed.error != os_error::none) return {{}, followed.error};
  if (followed.descriptor >= 0) {
    // One of the process's own descriptors: written straight to, through a copy of it.
    output_result made;
    made.file.target = followed.path;
    made.file.direct = true;
    const int copy = ::fcntl(followed.descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) made.error = errno == EBADF ? os_error::not_found : error_of(errno);
    else made.file.file = owned_file(copy);
    return made;
  }
  struct stat status {};
  if (::stat(followed.path.c_str(), &status) != 0) {
    if (errno != ENOENT) return {{}, error_of(errno)};
    return replacement_of(followed.path, nullptr);
  }
  if (S_ISDIR(status.st_mode)) return {{}, os_error::is_directory};
  if (!S_ISREG(status.st_mode)) return straight_to(followed.path, status);
  return replacement_of(followed.path, &status);
}

os_error ready_output(output_file& file) {
  if (file.direct) return os_error::none;
  const int fd = static_cast<int>(file.file.handle());
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return error_of(errno);
  if (!file.temporary_name.empty()) return os_error::none;
  const std::string through_proc = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = name_beside(file.target, attempt);
    int linked = -1;
#ifdef AT_EMPTY_PATH
    if (file.naming == static_cast<std::uint8_t>(naming_way::by_descriptor))
      linked = ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    else
#endif
      linked = ::linkat(AT_FDCWD, through_proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked == 0) {
      file.temporary_name = std::move(name);  // taking no memory: the name made is known
      return os_error::none;
    }
    if (errno != EEXIST) return error_of(errno);
  }
  return os_error::other;
}

os_error put_output_in_place(output_file& file, bool keep_old) {
  if (file.direct) return os_error::none;
  struct stat status {};
  file.replaced_a_file = ::lstat(file.target.c_str(), &status) == 0;
  if (keep_old && file.replaced_a_file) {
    for (int attempt = 0; attempt < 16 && file.old_file_name.empty(); ++attempt) {
      std::string name = name_beside(file.target, attempt);
      if (::link(file.target.c_str(), name.c_str()) == 0) file.old_file_name = std::move(name);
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
  if (first.descriptor >= 0 || second.descriptor >= 0) {
    if (first.descriptor == second.descriptor) return true;
    if (first.descriptor < 0 || second.descriptor < 0) return false;
  }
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
