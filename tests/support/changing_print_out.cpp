// A library the black-box tests preload into the tool (LD_PRELOAD) to change a print-out for real
// while the tool reads it, at a point that depends on the tool's reads alone, never on timing:
// - TORNEVIX_CHANGED_FILE names the print-out (its path; the file it names when the tool starts);
// - with TORNEVIX_SHRINK_TO=N, the first read (read or pread) of it that would take a byte at or
//   past offset N first cuts the file to N bytes (truncate), so that no read ever gets one: the
//   file shrinks after the tool took its size;
// - with TORNEVIX_GROW_WITH=FILE, the first read of it first appends the bytes of FILE to it: the
//   file grows after the tool took its size.
// Every other call, and every read of another file, goes to the system as it is.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace {

template <class Call>
Call next_definition(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

using read_call = ssize_t (*)(int, void*, size_t);
using pread_call = ssize_t (*)(int, void*, size_t, off_t);
using pread64_call = ssize_t (*)(int, void*, size_t, off64_t);

read_call system_read() {
  static const read_call call = next_definition<read_call>("read");
  return call;
}

// The print-out to change and what to do to it, as the environment asks.
struct change {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  std::optional<std::uint64_t> shrink_to;
  std::string grow_with;
};

const std::optional<change>& planned() {
  static const std::optional<change> plan = []() -> std::optional<change> {
    const char* path = std::getenv("TORNEVIX_CHANGED_FILE");
    struct stat status {};
    if (path == nullptr || ::stat(path, &status) != 0) return std::nullopt;
    change planned_change{path, status.st_dev, status.st_ino, std::nullopt, {}};
    if (const char* size = std::getenv("TORNEVIX_SHRINK_TO"))
      planned_change.shrink_to = std::strtoull(size, nullptr, 10);
    if (const char* more = std::getenv("TORNEVIX_GROW_WITH")) planned_change.grow_with = more;
    return planned_change;
  }();
  return plan;
}

bool is_changed_file(int fd, const change& plan) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && status.st_dev == plan.device && status.st_ino == plan.inode;
}

void append_bytes_of(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(to.c_str(), O_WRONLY | O_APPEND);
  char buffer[65536];
  for (ssize_t got; in >= 0 && out >= 0 && (got = system_read()(in, buffer, sizeof buffer)) > 0;) {
    for (ssize_t put = 0; put < got;) {
      const ssize_t wrote = ::write(out, buffer + put, static_cast<size_t>(got - put));
      if (wrote <= 0) std::abort();
      put += wrote;
    }
  }
  if (in < 0 || out < 0) std::abort();
  ::close(in);
  ::close(out);
}

// Before a read of `count` bytes at `offset` of `fd`: the change it is the first to call for. The
// reads of other threads wait until it is made.
void before_read(int fd, std::uint64_t offset, size_t count) {
  const std::optional<change>& plan = planned();
  if (!plan || !is_changed_file(fd, *plan)) return;
  if (!plan->grow_with.empty()) {
    static std::once_flag grown;
    std::call_once(grown, [&] { append_bytes_of(plan->grow_with, plan->path); });
  }
  if (plan->shrink_to && count > 0 && offset + count > *plan->shrink_to) {
    static std::once_flag shrunk;
    std::call_once(shrunk, [&] {
      if (::truncate(plan->path.c_str(), static_cast<off_t>(*plan->shrink_to)) != 0) std::abort();
    });
  }
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* into, size_t count) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at >= 0) before_read(fd, static_cast<std::uint64_t>(at), count);
  return system_read()(fd, into, count);
}

ssize_t pread(int fd, void* into, size_t count, off_t offset) {
  static const pread_call system_pread = next_definition<pread_call>("pread");
  before_read(fd, static_cast<std::uint64_t>(offset), count);
  return system_pread(fd, into, count, offset);
}

ssize_t pread64(int fd, void* into, size_t count, off64_t offset) {
  static const pread64_call system_pread = next_definition<pread64_call>("pread64");
  before_read(fd, static_cast<std::uint64_t>(offset), count);
  return system_pread(fd, into, count, offset);
}

}  // extern "C"
