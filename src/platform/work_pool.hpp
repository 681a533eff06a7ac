// The threads of a run: one pool that reads the files, the batches of a large print-out and forms
// the table's rows, so that -j N means at most N threads in all (the caller's and N - 1 more).
//
// Tasks are of two kinds. A file task (a whole print-out) is taken by a thread with nothing else
// to do; a piece (a batch, a stretch of rows) is taken first, and also by a thread that waits for
// a piece of its own, so that a wait never stops the run: the waiting thread helps instead. A
// thread that cannot be started leaves the pool with fewer threads; the work is the same.
//
// The threads are started as the work needs them: one more when more tasks wait than the
// threads without work (and the one that submits, which helps as it waits) can take at once, so
// that a small print-out starts few threads or none.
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

  // Works with up to `threads` - 1 threads beside the caller's, started as tasks wait.
  explicit work_pool(unsigned threads) : most_threads_(threads > 1 ? threads - 1 : 0) {}
  ~work_pool();  // the tasks still queued are run first
  work_pool(const work_pool&) = delete;
  work_pool& operator=(const work_pool&) = delete;

  // The threads that may work in all, the caller's included.
  unsigned size() const { return most_threads_ + 1; }

  template <class Result>
  std::future<Result> submit(std::function<Result()> work, task_kind kind = task_kind::piece) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      (kind == task_kind::piece ? pieces_ : files_).emplace_back([task] { (*task)(); });
      start_thread_if_needed();
    }
    wake_.notify_one();
    return result;
  }

  // Waits for `result`, running queued pieces meanwhile (and, with `take_files`, file tasks too).
  template <class Result>
  Result wait(std::future<Result>& result, bool take_files = false) {
    using namespace std::chrono_literals;
    while (result.wait_for(0s) != std::future_status::ready) {
      if (!run_one(take_files)) result.wait_for(1ms);
    }
    return result.get();
  }

 private:
  // Runs one queued task on this thread: a piece if one waits (else a file task, when allowed).
  bool run_one(bool take_files);
  void work();
  // With the mutex held: one more thread when the waiting tasks outnumber those that can take them.
  void start_thread_if_needed();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> pieces_;
  std::deque<std::function<void()>> files_;
  bool stopping_ = false;
  unsigned most_threads_;
  std::size_t idle_ = 0;          // threads waiting for a task
  bool no_more_threads_ = false;  // the system gave no more
  std::vector<std::thread> threads_;
};

}  // namespace tornevix
