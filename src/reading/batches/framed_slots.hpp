// The batches of a print-out framed in order (from a pipe, or a classic print-out cut at fixed
// offsets), a few ahead of the one taken: each with the reading of its own bytes and the next
// batch's, started on the pool once the next batch is framed. Both layouts' coordinators take the
// readings from the front, in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/work_pool.hpp"

namespace tornevix::batches {

// How many batches may wait, framed or fetched, with their readings under way: two for each thread
// of the pool and two more, at most 16; `alone` without a pool.
inline std::size_t batches_waiting(const work_pool* pool, std::size_t alone) {
  constexpr std::size_t most_batches_waiting = 16;
  return pool == nullptr ? alone : std::min<std::size_t>(most_batches_waiting, std::size_t{2} * pool->size() + 2);
}

// One framed batch and what is known of its reading.
template <class Batch, class Outcome>
struct framed_slot {
  std::shared_ptr<const Batch> framed;
  std::shared_ptr<const std::string> next_bytes;  // the next batch's, once framed
  bool first = false;                             // the print-out's first batch
  bool last = false;                              // no batch follows
  std::optional<std::future<Outcome>> reading;

  std::string_view bytes() const { return framed->bytes; }
};

// `Framer::next()` gives the batches in order (nullopt after the last); `Batch::bytes` is a
// batch's own bytes.
template <class Framer, class Outcome>
class framed_slots {
 public:
  using batch = typename decltype(std::declval<Framer&>().next())::value_type;
  using slot = framed_slot<batch, Outcome>;

  framed_slots(Framer& framer, work_pool* pool, std::size_t most_waiting)
      : framer_(framer), pool_(pool), most_waiting_(most_waiting) {}
  framed_slots(const framed_slots&) = delete;
  framed_slots& operator=(const framed_slots&) = delete;
  ~framed_slots() { end_readings(); }

  std::deque<slot>& slots() { return slots_; }
  const std::deque<slot>& slots() const { return slots_; }

  // Frames batches until enough wait, and starts the reading of each whose next batch is there:
  // `work_for(s)` gives the work that reads slot `s` (keeping alive what its bytes point into), or
  // none where its reading is left to later (its outcome is then an empty one).
  template <class WorkFor>
  void frame_ahead(WorkFor&& work_for) {
    while (!framing_done_ && slots_.size() < most_waiting_) {
      std::optional<batch> framed = framer_.next();
      if (!framed) {
        framing_done_ = true;
        break;
      }
      slot one;
      one.framed = std::make_shared<const batch>(std::move(*framed));
      one.first = !any_framed_;
      any_framed_ = true;
      if (!slots_.empty())
        slots_.back().next_bytes = std::shared_ptr<const std::string>(one.framed, &one.framed->bytes);
      slots_.push_back(std::move(one));
      start_readings(work_for);
    }
    if (framing_done_ && !slots_.empty()) slots_.back().last = true;
    start_readings(work_for);
  }

  // Whether the bytes slot `s` is read with (its own and the next batch's) reach the print-out's
  // end: true only when that is known.
  bool reaches_the_end(std::size_t s) const {
    return slots_[s].last || (s + 1 < slots_.size() && slots_[s + 1].last);
  }

  // The outcome of the first waiting batch's reading.
  Outcome wait_front() {
    std::future<Outcome>& reading = *slots_.front().reading;
    return pool_ != nullptr ? pool_->wait(reading) : reading.get();
  }

  // The first waiting batch let go.
  void pop_front() { slots_.pop_front(); }

  // The bytes of every batch framed, from `resume` in the first on, in one text; the readings
  // under way end first, and the batches are let go.
  std::string take_bytes_from(std::size_t resume) {
    end_readings();
    std::size_t size = slots_.front().framed->bytes.size() - resume;
    for (std::size_t s = 1; s < slots_.size(); ++s) size += slots_[s].framed->bytes.size();
    std::string held;
    held.reserve(size);
    held.append(slots_.front().framed->bytes, resume);
    slots_.front() = {};
    for (std::size_t s = 1; s < slots_.size(); ++s) {
      held += slots_[s].framed->bytes;
      slots_[s] = {};
    }
    slots_.clear();
    return held;
  }

  // The readings still under way refer to the batches: they end before the batches do, whatever
  // they end with.
  void end_readings() noexcept {
    for (slot& s : slots_) {
      if (!s.reading || !s.reading->valid() || pool_ == nullptr) continue;
      try {
        pool_->wait(*s.reading);
      } catch (...) {
      }
    }
  }

 private:
  // A batch's reading starts once the next batch is framed, or no batch follows.
  template <class WorkFor>
  void start_readings(WorkFor& work_for) {
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      slot& one = slots_[s];
      if (one.reading || !(one.next_bytes || one.last)) continue;
      std::function<Outcome()> work = work_for(s);
      if (work && pool_ != nullptr) {
        one.reading = pool_->submit(std::move(work));
      } else {
        std::promise<Outcome> done;
        done.set_value(work ? work() : Outcome{});
        one.reading = done.get_future();
      }
    }
  }

  Framer& framer_;
  work_pool* pool_;
  std::size_t most_waiting_;
  std::deque<slot> slots_;
  bool framing_done_ = false;
  bool any_framed_ = false;
};

}  // namespace tornevix::batches
