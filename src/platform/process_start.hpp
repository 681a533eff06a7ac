// What the process sets up for itself before the tool reads its command line: called first by the
// system's entry point (src/cli/*_entry.cpp), once.
#pragma once

namespace tornevix::platform {

// On POSIX systems: a standard descriptor the process was started without (0, 1 or 2 closed, as
// `<&-` does) gets the null device, as the system's own tools do, so that no file the run opens
// takes its number and no message meant for standard error goes into a file; and with GNU libc,
// the threads share at most eight memory arenas. On Windows there is nothing to set up.
void set_up_process() noexcept;

}  // namespace tornevix::platform
