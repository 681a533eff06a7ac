// What errno says, in the tool's terms: shared by the POSIX platform files.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/platform.hpp"

namespace tornevix::platform {

// What errno says, in the tool's terms.
inline os_error error_of(int error) {
  switch (error) {
    case ENOENT: return os_error::not_found;
    case ENOTDIR: return os_error::path_not_found;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return os_error::access_denied;
    case EMFILE:
    case ENFILE: return os_error::too_many_open_files;
    case ENOMEM: return os_error::out_of_memory;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return os_error::disk_full;
    case EIO: return os_error::device_fault;
    case EPIPE: return os_error::broken_pipe;
    case EINTR: return os_error::interrupted;  // only returned once a stop signal is noted
    case ELOOP: return os_error::too_many_links;
    case ENAMETOOLONG: return os_error::name_too_long;
    default: return os_error::other;
  }
}

// A call cut short by a signal is made again, unless a stop signal (a break, SIGTERM, SIGHUP) is
// noted: then errno stays EINTR, which the caller reports as interrupted.
bool call_again(long result);

// open() with close-on-exec, made again when a signal other than a stop signal cut it short.
int open_retrying(const char* name, int flags, mode_t mode = 0);

// Waits until `fd` is ready for `events` (POLLIN, POLLOUT); false when a stop signal arrives while
// it is not. A regular file is always ready.
bool wait_until_ready(int fd, short events);

// Waits up to `milliseconds`, cut short by a stop signal; whether a stop signal is noted.
bool wait_for_stop(int milliseconds);

// Opens `name` for reading without waiting for a writer when it is a FIFO (the wait comes with the
// first read, which a stop signal cuts short on any thread), and gives the open file's status in
// `status` (st_mode 0 when it cannot be told): the one stat of the file. A regular file keeps the
// open's O_NONBLOCK, which does nothing to a regular file's reads; anything else reads blocking
// again, as it always has.
int open_for_reading(const char* name, struct stat& status);
// The size in a status of a regular file; nullopt for anything else.
inline std::optional<std::uint64_t> size_if_regular(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace tornevix::platform
