#include "platform/work_pool.hpp"

#include <system_error>

namespace tornevix {

void work_pool::start_thread_if_needed() {
  const std::size_t waiting = pieces_.size() + files_.size();
  if (stopping_ || no_more_threads_ || threads_.size() >= most_threads_ || waiting <= idle_ + 1) return;
  try {
    threads_.emplace_back([this] { work(); });
    ++idle_;  // it takes a task as soon as the mutex is free
  } catch (const std::system_error&) {
    no_more_threads_ = true;  // the system gives no more threads: the run goes on with those it has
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

// A thread of the pool, counted among the idle ones from its start.
void work_pool::work() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    wake_.wait(hold, [this] { return stopping_ || !pieces_.empty() || !files_.empty(); });
    std::deque<std::function<void()>>& queue = !pieces_.empty() ? pieces_ : files_;
    if (queue.empty()) return;
    --idle_;
    std::function<void()> task = std::move(queue.front());
    queue.pop_front();
    hold.unlock();
    task();
    hold.lock();
    ++idle_;
  }
}

}  // namespace tornevix
