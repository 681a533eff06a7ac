// Throwing in the WebAssembly build, whose C++ library has no exception support: the build takes
// try and catch (no exception ever reaches a catch, which the compiler leaves out), and a throw,
// which only a broken precondition of the C++ library's own could make (memory that runs out is
// told by the new-handler of cli/wasi_entry.cpp), ends the process with a message. These are the
// two entry points a throw expression calls.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

// The names are the C++ ABI's own: a throw expression calls them.
extern "C" {

void* __cxa_allocate_exception(std::size_t size) noexcept {  // NOLINT(bugprone-reserved-identifier)
  void* const room = std::malloc(size);
  if (room == nullptr) std::abort();
  return room;
}

[[noreturn]] void __cxa_throw(void* thrown, std::type_info* type,  // NOLINT(bugprone-reserved-identifier)
                              void (*destroy)(void*)) {
  (void)thrown;
  (void)destroy;
  static_cast<void>(std::fputs("tornevix: this build cannot go on after an exception (", stderr));
  static_cast<void>(std::fputs(type != nullptr ? type->name() : "of an unknown type", stderr));
  static_cast<void>(std::fputs(")\n", stderr));
  std::abort();
}
}
