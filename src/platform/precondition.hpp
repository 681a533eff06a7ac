// TORNEVIX_ASSERT(condition): a precondition of the caller's, checked where the build asks for it
// (the sanitizer and fuzzing builds, and any build without NDEBUG). A broken one is a fault of the
// tool's own code, never of its input: the check names the condition and ends the process at
// once. Elsewhere the condition is not evaluated, so the default build runs as it always has.
// Usable in constexpr functions: a broken precondition met by the compiler is a compile error.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(TORNEVIX_CHECK_PRECONDITIONS) || !defined(NDEBUG)
#define TORNEVIX_PRECONDITIONS_CHECKED 1
#else
#define TORNEVIX_PRECONDITIONS_CHECKED 0
#endif

namespace tornevix {

inline constexpr bool preconditions_checked = TORNEVIX_PRECONDITIONS_CHECKED != 0;

[[noreturn]] inline void precondition_broken(const char* condition, const char* file, int line) noexcept {
  static_cast<void>(std::fprintf(stderr, "tornevix: precondition broken at %s:%d: %s\n", file, line, condition));
  std::abort();
}

}  // namespace tornevix

#if TORNEVIX_PRECONDITIONS_CHECKED
#define TORNEVIX_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::tornevix::precondition_broken(#condition, __FILE__, __LINE__))
#else
#define TORNEVIX_ASSERT(condition) static_cast<void>(0)
#endif
