// The pool that runs a run's files, batches and stretches of rows: every task runs once, whatever
// the number of threads; a wait helps with the queued pieces instead of stopping a thread, so
// that work nested in work ends even with the caller's thread alone; a wait takes file tasks only
// when asked to, and pieces before them; what a task throws reaches its waiter.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/work_pool.hpp"

namespace tornevix {
namespace {

using kind = work_pool::task_kind;

TEST(WorkPool, EveryTaskRunsOnceWhateverTheThreads) {
  for (const unsigned threads : {1u, 2u, 4u, 16u}) {
    SCOPED_TRACE(threads);
    constexpr int tasks = 2000;
    std::vector<std::atomic<int>> runs(tasks);
    {
      work_pool pool(threads);
      EXPECT_GE(pool.size(), 1u);
      EXPECT_LE(pool.size(), threads);
      std::vector<std::future<int>> results;
      for (int t = 0; t < tasks; ++t) {
        const kind each = t % 3 == 0 ? kind::file : kind::piece;
        results.push_back(pool.submit(std::function<int()>([&runs, t] {
                                        runs[static_cast<std::size_t>(t)].fetch_add(1);
                                        return t * 7;
                                      }),
                                      each));
      }
      for (int t = 0; t < tasks; ++t) EXPECT_EQ(pool.wait(results[static_cast<std::size_t>(t)], true), t * 7);
    }
    for (int t = 0; t < tasks; ++t) EXPECT_EQ(runs[static_cast<std::size_t>(t)].load(), 1) << "task " << t;
  }
}

// One thread in all: the caller's. Every task runs on it, and only while it waits.
TEST(WorkPool, APoolOfOneRunsItsTasksOnTheWaitingThread) {
  work_pool pool(1);
  EXPECT_EQ(pool.size(), 1u);
  const std::thread::id caller = std::this_thread::get_id();
  bool ran = false;
  std::future<std::thread::id> where = pool.submit(std::function<std::thread::id()>([&ran] {
    ran = true;
    return std::this_thread::get_id();
  }));
  EXPECT_FALSE(ran) << "a task ran before anyone waited for it";
  EXPECT_EQ(pool.wait(where), caller);
}

// A file task that waits for pieces of its own, on every thread at once: the waits run the
// pieces, so the work ends even when every thread is inside a file task (and with one thread).
TEST(WorkPool, WaitsHelpSoThatNestedWorkEnds) {
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    work_pool pool(threads);
    std::vector<std::future<long>> files;
    for (int f = 0; f < 12; ++f) {
      files.push_back(pool.submit(std::function<long()>([&pool, f] {
                                    std::vector<std::future<long>> pieces;
                                    for (long p = 0; p < 20; ++p)
                                      pieces.push_back(
                                          pool.submit(std::function<long()>([f, p] { return f * 100 + p; })));
                                    long sum = 0;
                                    for (std::future<long>& piece : pieces) sum += pool.wait(piece);
                                    return sum;
                                  }),
                                  kind::file));
    }
    for (int f = 0; f < 12; ++f)
      EXPECT_EQ(pool.wait(files[static_cast<std::size_t>(f)], true), f * 100 * 20 + 190) << "file " << f;
  }
}

// A wait for a piece takes queued pieces but never a file task, unless asked; asked, it takes the
// pieces first.
TEST(WorkPool, FileTasksWaitForAThreadThatMayTakeThem) {
  work_pool pool(1);
  std::vector<std::string> order;
  const auto noting = [&order](std::string what) {
    return std::function<int()>([&order, what] {
      order.push_back(what);
      return 0;
    });
  };
  std::future<int> file = pool.submit(noting("file"), kind::file);
  std::future<int> first = pool.submit(noting("first piece"), kind::piece);
  std::future<int> second = pool.submit(noting("second piece"), kind::piece);
  pool.wait(second);
  EXPECT_EQ(order, (std::vector<std::string>{"first piece", "second piece"}));
  std::future<int> third = pool.submit(noting("third piece"), kind::piece);
  pool.wait(file, true);
  EXPECT_EQ(order, (std::vector<std::string>{"first piece", "second piece", "third piece", "file"}));
  pool.wait(first);
  pool.wait(third);
}

TEST(WorkPool, WhatATaskThrowsReachesItsWaiter) {
  for (const unsigned threads : {1u, 4u}) {
    work_pool pool(threads);
    std::future<int> failing = pool.submit(std::function<int()>([]() -> int { throw std::bad_alloc(); }));
    std::future<int> settled = pool.submit(std::function<int()>([]() -> int { throw std::bad_alloc(); }));
    EXPECT_THROW(pool.wait(failing), std::bad_alloc);
    pool.settle(settled);  // waited for, its failure left in the future
    EXPECT_EQ(settled.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_THROW(settled.get(), std::bad_alloc);
  }
}

// The tasks still queued when the pool goes are run before it is gone: nothing refers to a task
// that never ran.
TEST(WorkPool, QueuedTasksRunBeforeThePoolIsGone) {
  for (const unsigned threads : {1u, 4u}) {
    std::atomic<int> ran{0};
    {
      work_pool pool(threads);
      for (int t = 0; t < 50; ++t) {
        std::future<int> ignored = pool.submit(std::function<int()>([&ran] { return ran.fetch_add(1); }),
                                               t % 2 == 0 ? kind::file : kind::piece);
      }
    }
    EXPECT_EQ(ran.load(), 50) << threads;
  }
}

}  // namespace
}  // namespace tornevix
