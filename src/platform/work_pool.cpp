// The pool's threads and how they take their tasks.
#include "platform/work_pool.hpp"

#include <new>
#include <system_error>

namespace tornevix {

work_pool::work_pool(unsigned threads) {
  // The system may give fewer threads than asked, or no memory for one more: the run goes on with
  // those it has, down to the caller's alone.
  try {
    threads_.reserve(threads > 0 ? threads - 1 : 0);
    for (unsigned t = 1; t < threads; ++t) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
}

work_pool::~work_pool() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  while (run_one(true)) {
  }
}

bool work_pool::run_one(bool take_files) {
  std::function<void()> task;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    std::deque<std::function<void()>>& queue = !pieces_.empty() || !take_files ? pieces_ : files_;
    if (queue.empty()) return false;
    task = std::move(queue.front());
    queue.pop_front();
  }
  task();
  return true;
}

void work_pool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      wake_.wait(hold, [this] { return stopping_ || !pieces_.empty() || !files_.empty(); });
      std::deque<std::function<void()>>& queue = !pieces_.empty() ? pieces_ : files_;
      if (queue.empty()) return;
      task = std::move(queue.front());
      queue.pop_front();
    }
    task();
  }
}

}  // namespace tornevix
