// The threads of a run: one pool that reads the files, the batches of a large print-out and forms
// the table's rows, so that -j N means at most N threads in all (the caller's and N - 1 more).
//
// Tasks are of two kinds. A file task (a whole print-out) is taken by a thread with nothing else
// to do; a piece (a batch, a stretch of rows) is taken first, and also by a thread that waits for
// a piece of its own, so that a wait never stops the run: the waiting thread helps instead. A
// thread that cannot be started (the system gives no more, or no memory is left for it) leaves the
// pool with fewer threads; the work is the same.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tornevix {

class work_pool {
 public:
  enum class task_kind : unsigned char { file, piece };

  // Starts up to `threads` - 1 threads beside the caller's.
  explicit work_pool(unsigned threads);
  ~work_pool();  // the tasks still queued are run first
  work_pool(const work_pool&) = delete;
  work_pool& operator=(const work_pool&) = delete;

  // The threads that work in all, the caller's included.
  unsigned size() const { return static_cast<unsigned>(threads_.size()) + 1; }

  template <class Result>
  std::future<Result> submit(std::function<Result()> work, task_kind kind = task_kind::piece) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      (kind == task_kind::piece ? pieces_ : files_).emplace_back([task] { (*task)(); });
    }
    wake_.notify_one();
    return result;
  }

  // Waits for `result`, running queued pieces meanwhile (and, with `take_files`, file tasks too).
  template <class Result>
  Result wait(std::future<Result>& result, bool take_files = false) {
    settle(result, take_files);
    return result.get();
  }

  // Waits as wait() does until the task of `result` has run, without taking its result (nor the
  // failure it ended with): for work that refers to what the caller is about to give up.
  template <class Result>
  void settle(std::future<Result>& result, bool take_files = false) {
    using namespace std::chrono_literals;
    if (!result.valid()) return;
    while (result.wait_for(0s) != std::future_status::ready) {
      if (!run_one(take_files)) result.wait_for(1ms);
    }
  }

 private:
  // Runs one queued task on this thread: a piece if one waits (else a file task, when allowed).
  bool run_one(bool take_files);
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> pieces_;
  std::deque<std::function<void()>> files_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tornevix
