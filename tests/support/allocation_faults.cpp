// A library the black-box tests preload into the tool (LD_PRELOAD) to make memory run out at one
// allocation of their choice, which an address-space limit reaches only by chance: counting every
// malloc and realloc of the process from its start, those from number ALLOCATION_FAULT_AT on fail
// (as when the system has no memory left), ALLOCATION_FAULT_COUNT of them (1 when it is not
// set; 0: all that follow). With ALLOCATION_FAULT_SIZE, every allocation of that many bytes fails
// (a text of a length the test chose, say). Without either every call goes to the system as it is.
// With ALLOCATION_COUNT_FILE, the number of allocations is written to that file as the process
// ends, so that a test knows how far to go.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

using malloc_call = void* (*)(std::size_t);
using realloc_call = void* (*)(void*, std::size_t);

struct fault_plan {
  long first = -1;  // none
  long count = 1;
  long size = -1;  // none
};

fault_plan read_plan() {
  fault_plan plan;
  if (const char* at = std::getenv("ALLOCATION_FAULT_AT")) plan.first = std::atol(at);
  if (const char* count = std::getenv("ALLOCATION_FAULT_COUNT")) plan.count = std::atol(count);
  if (const char* size = std::getenv("ALLOCATION_FAULT_SIZE")) plan.size = std::atol(size);
  return plan;
}

std::atomic<long> allocations{0};

// Whether this allocation fails. The plan is read at the first allocation, before which the
// library is not yet in use.
bool fails(std::size_t size) {
  static const fault_plan plan = read_plan();
  const long number = allocations.fetch_add(1, std::memory_order_relaxed);
  if (plan.size >= 0 && size == static_cast<std::size_t>(plan.size)) return true;
  return plan.first >= 0 && number >= plan.first && (plan.count == 0 || number < plan.first + plan.count);
}

// The count written where ALLOCATION_COUNT_FILE says, in decimal digits, taking no memory.
__attribute__((destructor)) void write_count() {
  const char* name = std::getenv("ALLOCATION_COUNT_FILE");
  if (name == nullptr) return;
  char digits[24];
  std::size_t at = sizeof digits;
  for (long left = allocations.load(); at == sizeof digits || left != 0; left /= 10)
    digits[--at] = static_cast<char>('0' + left % 10);
  const int file = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file < 0) return;
  if (::write(file, digits + at, sizeof digits - at) < 0) {
  }
  ::close(file);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  static const auto system_malloc = reinterpret_cast<malloc_call>(::dlsym(RTLD_NEXT, "malloc"));
  if (fails(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return system_malloc(size);
}

void* realloc(void* block, std::size_t size) {
  static const auto system_realloc = reinterpret_cast<realloc_call>(::dlsym(RTLD_NEXT, "realloc"));
  if (size != 0 && fails(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return system_realloc(block, size);
}

}  // extern "C"
