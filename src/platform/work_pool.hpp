// Threads that read batches of a print-out while another frames the next ones: a fixed number of
// threads and a queue of tasks, each handing its result back through a future.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tornevix {

class batch_workers {
 public:
  explicit batch_workers(unsigned threads);
  ~batch_workers();  // the tasks still queued are run first
  batch_workers(const batch_workers&) = delete;
  batch_workers& operator=(const batch_workers&) = delete;

  unsigned size() const { return static_cast<unsigned>(threads_.size()); }

  template <class Result>
  std::future<Result> submit(std::function<Result()> work) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      queue_.emplace_back([task] { (*task)(); });
    }
    wake_.notify_one();
    return result;
  }

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tornevix
