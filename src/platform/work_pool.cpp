#include "platform/work_pool.hpp"

namespace tornevix {

batch_workers::batch_workers(unsigned threads) {
  for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { work(); });
}

batch_workers::~batch_workers() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void batch_workers::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace tornevix
