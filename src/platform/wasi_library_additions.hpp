// What the WebAssembly build's C++ library (the WASI libc++, made without threads and with no
// floating-point from_chars) leaves out and the tool's code names: the thread, mutex, condition
// variable and future types for a process of one thread, and std::from_chars for float and double. The WASI
// build includes this file ahead of every source file (-include); no other build sees it.
//
// One thread does all the work: the WASI work pool starts no thread, runs a task when a wait asks
// for its result, and no progress line is drawn. What could only work with a second thread (one
// started, a wait that only another thread could end, a mutex locked twice) ends the process with
// a message instead of waiting for ever.
#pragma once

#if !defined(__wasi__)
#error "for the WASI build only"
#endif

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace tornevix::one_thread {

// Ends the process: what the tool asked for needs a second thread, which this build has not.
[[noreturn]] inline void cannot(const char* what) noexcept {
  static_cast<void>(std::fputs("tornevix: this build runs on one thread and cannot ", stderr));
  static_cast<void>(std::fputs(what, stderr));
  static_cast<void>(std::fputs("\n", stderr));
  std::abort();
}

// The result a future waits for, set once by its promise or task.
template <class Result>
struct shared_result {
  std::optional<Result> value;
  bool future_taken = false;
};

}  // namespace tornevix::one_thread

namespace std {

class mutex {
 public:
  mutex() noexcept = default;
  mutex(const mutex&) = delete;
  mutex& operator=(const mutex&) = delete;
  void lock() {
    if (locked_) tornevix::one_thread::cannot("wait for a mutex it holds itself");
    locked_ = true;
  }
  bool try_lock() noexcept { return !std::exchange(locked_, true); }
  void unlock() noexcept { locked_ = false; }

 private:
  bool locked_ = false;
};

template <class Mutex>
class unique_lock {
 public:
  using mutex_type = Mutex;
  unique_lock() noexcept = default;
  explicit unique_lock(Mutex& m) : mutex_(&m) { lock(); }
  unique_lock(Mutex& m, defer_lock_t) noexcept : mutex_(&m) {}
  unique_lock(unique_lock&& other) noexcept
      : mutex_(std::exchange(other.mutex_, nullptr)), owns_(std::exchange(other.owns_, false)) {}
  unique_lock& operator=(unique_lock&& other) noexcept {
    if (this != &other) {
      if (owns_) mutex_->unlock();
      mutex_ = std::exchange(other.mutex_, nullptr);
      owns_ = std::exchange(other.owns_, false);
    }
    return *this;
  }
  unique_lock(const unique_lock&) = delete;
  unique_lock& operator=(const unique_lock&) = delete;
  ~unique_lock() {
    if (owns_) mutex_->unlock();
  }
  void lock() {
    mutex_->lock();
    owns_ = true;
  }
  void unlock() {
    mutex_->unlock();
    owns_ = false;
  }
  bool owns_lock() const noexcept { return owns_; }
  explicit operator bool() const noexcept { return owns_; }
  Mutex* mutex() const noexcept { return mutex_; }

 private:
  Mutex* mutex_ = nullptr;
  bool owns_ = false;
};

// Nothing else runs while this thread waits: a wait whose condition does not hold already would
// never end.
class condition_variable {
 public:
  condition_variable() = default;
  condition_variable(const condition_variable&) = delete;
  condition_variable& operator=(const condition_variable&) = delete;
  void notify_one() noexcept {}
  void notify_all() noexcept {}
  template <class Predicate>
  void wait(unique_lock<mutex>&, Predicate stop_waiting) {
    if (!stop_waiting()) tornevix::one_thread::cannot("wait for another thread");
  }
  template <class Clock, class Duration, class Predicate>
  bool wait_until(unique_lock<mutex>&, const chrono::time_point<Clock, Duration>&, Predicate stop_waiting) {
    if (!stop_waiting()) tornevix::one_thread::cannot("wait for another thread");
    return true;
  }
  template <class Rep, class Period, class Predicate>
  bool wait_for(unique_lock<mutex>&, const chrono::duration<Rep, Period>&, Predicate stop_waiting) {
    if (!stop_waiting()) tornevix::one_thread::cannot("wait for another thread");
    return true;
  }
};

// A thread that never runs: there is no second thread to run it on.
class thread {
 public:
  thread() noexcept = default;
  template <class Function, class... Arguments>
  explicit thread(Function&&, Arguments&&...) {
    tornevix::one_thread::cannot("start a thread");
  }
  thread(thread&&) noexcept = default;
  thread& operator=(thread&&) noexcept = default;
  thread(const thread&) = delete;
  thread& operator=(const thread&) = delete;
  bool joinable() const noexcept { return false; }
  void join() { tornevix::one_thread::cannot("join a thread"); }
  static unsigned hardware_concurrency() noexcept { return 1; }
};

enum class future_status { ready, timeout, deferred };

template <class Result>
class future {
 public:
  future() noexcept = default;
  explicit future(std::shared_ptr<tornevix::one_thread::shared_result<Result>> state) noexcept
      : state_(std::move(state)) {}
  future(future&&) noexcept = default;
  future& operator=(future&&) noexcept = default;
  future(const future&) = delete;
  future& operator=(const future&) = delete;

  bool valid() const noexcept { return state_ != nullptr; }
  Result get() {
    if (!state_ || !state_->value) tornevix::one_thread::cannot("wait for work that nothing will do");
    Result result = std::move(*state_->value);
    state_.reset();
    return result;
  }
  void wait() const {
    if (!state_ || !state_->value) tornevix::one_thread::cannot("wait for work that nothing will do");
  }
  // A look without waiting tells whether the work has run; a wait for time to pass would only
  // see the same.
  template <class Rep, class Period>
  future_status wait_for(const chrono::duration<Rep, Period>& time) const {
    if (state_ && state_->value) return future_status::ready;
    if (time > chrono::duration<Rep, Period>::zero())
      tornevix::one_thread::cannot("wait for work that nothing will do");
    return future_status::timeout;
  }

 private:
  std::shared_ptr<tornevix::one_thread::shared_result<Result>> state_;
};

template <class Result>
class promise {
 public:
  promise() : state_(std::make_shared<tornevix::one_thread::shared_result<Result>>()) {}
  promise(promise&&) noexcept = default;
  promise& operator=(promise&&) noexcept = default;
  promise(const promise&) = delete;
  promise& operator=(const promise&) = delete;

  future<Result> get_future() {
    if (std::exchange(state_->future_taken, true)) tornevix::one_thread::cannot("give a result twice");
    return future<Result>(state_);
  }
  void set_value(Result&& value) { state_->value.emplace(std::move(value)); }
  void set_value(const Result& value) { state_->value.emplace(value); }

 private:
  std::shared_ptr<tornevix::one_thread::shared_result<Result>> state_;
};

template <class>
class packaged_task;

template <class Result, class... Arguments>
class packaged_task<Result(Arguments...)> {
 public:
  packaged_task() noexcept = default;
  template <class Function>
  explicit packaged_task(Function&& work)
      : work_(std::forward<Function>(work)),
        state_(std::make_shared<tornevix::one_thread::shared_result<Result>>()) {}
  packaged_task(packaged_task&&) noexcept = default;
  packaged_task& operator=(packaged_task&&) noexcept = default;
  packaged_task(const packaged_task&) = delete;
  packaged_task& operator=(const packaged_task&) = delete;

  bool valid() const noexcept { return state_ != nullptr; }
  future<Result> get_future() {
    if (std::exchange(state_->future_taken, true)) tornevix::one_thread::cannot("give a result twice");
    return future<Result>(state_);
  }
  void operator()(Arguments... arguments) { state_->value.emplace(work_(std::forward<Arguments>(arguments)...)); }

 private:
  std::function<Result(Arguments...)> work_;
  std::shared_ptr<tornevix::one_thread::shared_result<Result>> state_;
};

// The nearest float or double to the decimal text at the start of [first, last), as from_chars
// reads it in the general format (no leading space or '+', no hexadecimal; the texts inf and nan
// are not read): the C library's strtof and strtod round correctly. A text whose value is not zero
// but rounds to zero, or is finite and rounds to infinity, is out of range, and `value` is left as
// it was.
}  // namespace std

namespace tornevix::one_thread {
template <class Number, class Read>
std::from_chars_result decimal_from_chars(const char* first, const char* last, Number& value, Read read_text) {
  const char* at = first;
  if (at != last && *at == '-') ++at;
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  bool digits = false;
  bool nonzero = false;
  const auto take_digits = [&] {
    for (; at != last && is_digit(*at); ++at) {
      digits = true;
      nonzero = nonzero || *at != '0';
    }
  };
  take_digits();
  if (at != last && *at == '.') {
    ++at;
    take_digits();
  }
  if (!digits) return {first, std::errc::invalid_argument};
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* exponent = at + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && is_digit(*exponent)) {
      at = exponent;
      while (at != last && is_digit(*at)) ++at;
    }
  }
  const std::string text(first, at);
  const Number read = read_text(text.c_str());
  if ((read == Number{0} && nonzero) || std::isinf(read)) return {at, std::errc::result_out_of_range};
  value = read;
  return {at, std::errc{}};
}
}  // namespace tornevix::one_thread

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  (void)format;
  return tornevix::one_thread::decimal_from_chars(first, last, value,
                                                  [](const char* text) { return std::strtof(text, nullptr); });
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  (void)format;
  return tornevix::one_thread::decimal_from_chars(first, last, value,
                                                  [](const char* text) { return std::strtod(text, nullptr); });
}

}  // namespace std
