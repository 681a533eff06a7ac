// The work pool of the WebAssembly build, which has one thread: none is started beside the
// caller's, whatever -j asks, and every task runs on the caller's thread when a wait asks for its
// result (or when the pool ends). The tasks' order and results are those of a run with -j 1.
#include "platform/work_pool.hpp"

namespace tornevix {

work_pool::work_pool(unsigned threads) { (void)threads; }

work_pool::~work_pool() {
  stopping_ = true;
  while (run_one(true)) {
  }
}

bool work_pool::run_one(bool take_files) {
  std::deque<std::function<void()>>& queue = !pieces_.empty() || !take_files ? pieces_ : files_;
  if (queue.empty()) return false;
  const std::function<void()> task = std::move(queue.front());
  queue.pop_front();
  task();
  return true;
}

// No thread of the pool's own ever runs: there is none.
void work_pool::work() {}

}  // namespace tornevix
