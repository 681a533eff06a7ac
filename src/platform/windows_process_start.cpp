// The process's own settings on Windows (platform/process_start.hpp): none are needed. A handle is
// no small number that the next file opened would take, so a standard handle the process was
// started without stays without; and the C library's heap is one for all threads.
#include "platform/process_start.hpp"

namespace tornevix::platform {

void set_up_process() noexcept {}

}  // namespace tornevix::platform
