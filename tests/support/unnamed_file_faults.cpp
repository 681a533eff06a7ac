// A library the black-box tests preload into the tool (LD_PRELOAD) where the system cannot be made
// to fail for real at one place alone: every read at an offset (pread) of an open file that has no
// name left, which in the tool is the scratch file of the table's rows, fails as a device fault
// (EIO). Every other call goes to the system as it is.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool has_no_name(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 0;
}

template <class Call>
Call next_definition(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pread(int fd, void* into, size_t count, off_t offset) {
  using call = ssize_t (*)(int, void*, size_t, off_t);
  static const call system_pread = next_definition<call>("pread");
  if (has_no_name(fd)) {
    errno = EIO;
    return -1;
  }
  return system_pread(fd, into, count, offset);
}

ssize_t pread64(int fd, void* into, size_t count, off64_t offset) {
  using call = ssize_t (*)(int, void*, size_t, off64_t);
  static const call system_pread = next_definition<call>("pread64");
  if (has_no_name(fd)) {
    errno = EIO;
    return -1;
  }
  return system_pread(fd, into, count, offset);
}

}  // extern "C"
