// The two sources of the batches' bytes: taken where they lie (in memory, a regular file read at
// offsets), or read in order into one window that the batches are framed from.
#include "reading/batches/batch_sources.hpp"

#include <algorithm>
#include <utility>

#include "platform/file_position.hpp"
#include "reading/lines/utf16_text.hpp"

namespace tornevix::batches {

namespace {

constexpr std::size_t read_size = std::size_t{128} * 1024;  // a read in order

// The KiB of look back before batch k's stretch: where its framing's window begins.
std::uint64_t window_start_of(std::uint64_t k, std::size_t stretch) {
  const std::uint64_t nominal = k * stretch;
  return nominal > look_back_bytes ? nominal - look_back_bytes : 0;
}

// The print-out's bytes from where a reader stands, each taken where it lies: the rest of the
// current block, the rest of the bytes in memory, then a regular file from where it stands.
class bytes_at_offsets final : public batch_source {
 public:
  // nullptr when the file that follows can only be read in order (a pipe, a device), or the bytes
  // are UTF-16 text made as it is read.
  static std::unique_ptr<bytes_at_offsets> of(const unread_input& input, std::size_t stretch, batch_cuts cuts) {
    auto source = std::make_unique<bytes_at_offsets>(input, stretch, cuts);
    if (input.ended) return source;  // the data end in what was read
    source->memory_ = input.memory;
    if (input.utf16 != nullptr) return nullptr;
    if (input.file == platform::no_file) return source;
    const std::optional<platform::file_place> place = platform::regular_file_place(input.file);
    if (!place) return nullptr;
    source->file_ = input.file;
    source->file_start_ = place->at;
    source->bound_ = input.bound;
    // Up to the size the file had when it was opened: a file that shrank since comes up short.
    source->file_bytes_ = input.bound.end == unbounded_file ? place->left
                          : input.bound.end > place->at     ? input.bound.end - place->at
                                                            : 0;
    return source;
  }

  bytes_at_offsets(const unread_input& input, std::size_t stretch, batch_cuts cuts)
      : block_(input.block),
        counter_(input.bytes_read_counter),
        before_(input.before),
        before_from_start_(input.before_from_start),
        stretch_(stretch),
        cuts_(cuts) {}

  bool taken_by_the_readers() const override { return true; }

  std::shared_ptr<const batch_bytes> batch(std::uint64_t k) override {
    offsets_window window(*this);
    window.start = window_start_of(k, stretch_);
    const std::uint64_t wanted = first_read_end(k, stretch_);
    window.bytes.reserve(static_cast<std::size_t>(std::min(wanted, size()) - std::min(window.start, size())));
    auto framed =
        std::make_shared<batch_bytes>(frame_batch(window, k, stretch_, cuts_, before_, before_from_start_));
    framed->window = std::move(window.bytes);
    if (counter_ != nullptr && framed->stop == line_stop::none && !framed->skipped)
      counter_->fetch_add(framed->own_end - framed->own_begin, std::memory_order_relaxed);
    return framed;
  }

  std::optional<std::uint64_t> batch_count() const override { return (size() + stretch_ - 1) / stretch_; }

  void taken_before(std::uint64_t /*k*/) override {}

  std::optional<unread_input> rest_from(std::uint64_t offset, std::string& /*held*/) override {
    const auto from = [offset](std::string_view piece, std::uint64_t piece_start) {
      if (offset <= piece_start) return piece;
      return offset - piece_start >= piece.size() ? std::string_view()
                                                  : piece.substr(static_cast<std::size_t>(offset - piece_start));
    };
    unread_input rest;
    rest.block = from(block_, 0);
    rest.memory = from(memory_, block_.size());
    rest.ended = file_ == platform::no_file;
    if (rest.ended) return rest;
    const std::uint64_t file_from = block_.size() + memory_.size();
    if (!platform::place_next_read(file_, file_start_ + (std::max(offset, file_from) - file_from)))
      return std::nullopt;
    rest.file = file_;
    rest.bound = bound_;
    return rest;
  }

  data_end_mark end_mark(std::optional<std::uint64_t> met_at, const data_end_mark& /*rest_mark*/) const override {
    if (!met_at) return {};
    return {true, size() - *met_at - 1};
  }
  bool counts_to_the_end() const override { return true; }

 private:
  // A batch's window, read at offsets.
  class offsets_window final : public byte_window {
   public:
    explicit offsets_window(const bytes_at_offsets& source) : source_(source) {}
    bool read_to(std::uint64_t wanted) override {
      if (ended) return true;
      const std::uint64_t to = std::min(wanted, source_.size());
      if (to <= end()) return true;
      const std::size_t before = bytes.size();
      const std::uint64_t asked = to - end();
      if (!source_.append(end(), to, bytes, stop, error)) return false;
      if (bytes.size() - before < asked) ended = true;  // the file shrank
      end_at_mark(before);
      if (end() >= source_.size()) ended = true;
      return true;
    }

   private:
    const bytes_at_offsets& source_;
  };

  std::uint64_t size() const { return block_.size() + memory_.size() + file_bytes_; }

  // The bytes from `offset` to `end` (at most size()) appended to `into`, fewer where the file
  // ends sooner (noted in the bound); false when a read failed or a stop signal cut it short.
  bool append(std::uint64_t offset, std::uint64_t end, std::string& into, line_stop& stop,
              platform::os_error& error) const {
    const auto take_from = [&](std::string_view piece, std::uint64_t piece_start) {
      const std::uint64_t from = std::max(offset, piece_start);
      const std::uint64_t to = std::min(end, piece_start + piece.size());
      if (from < to)
        into.append(
            piece.substr(static_cast<std::size_t>(from - piece_start), static_cast<std::size_t>(to - from)));
    };
    take_from(block_, 0);
    take_from(memory_, block_.size());
    const std::uint64_t file_from = block_.size() + memory_.size();
    for (std::uint64_t at = std::max(offset, file_from); at < end;) {
      const std::size_t before = into.size();
      const auto wanted = static_cast<std::size_t>(end - at);
      into.resize(before + wanted);
      const platform::read_result got = platform::read_bytes_at(
          file_, file_start_ + (at - file_from), reinterpret_cast<unsigned char*>(into.data() + before), wanted);
      into.resize(before + got.count);
      if (got.error != platform::os_error::none) {
        const bool signalled = got.error == platform::os_error::interrupted || platform::break_pending();
        stop = signalled ? line_stop::interrupted : line_stop::os_failure;
        error = got.error;
        return false;
      }
      if (got.count == 0) {  // the file is shorter than it was: the data end there
        note_early_end(bound_, file_start_ + (at - file_from));
        break;
      }
      at += got.count;
    }
    return true;
  }

  std::string_view block_;
  std::string_view memory_;
  platform::file_handle file_ = platform::no_file;
  std::uint64_t file_start_ = 0;
  std::uint64_t file_bytes_ = 0;
  file_bound bound_;
  std::atomic<std::uint64_t>* counter_ = nullptr;
  std::string_view before_;
  bool before_from_start_ = true;
  std::size_t stretch_;
  batch_cuts cuts_;
};

// The print-out's bytes read in order into one window, from which the batches are framed one
// after the other; the window lets go of the bytes before the next batch's look back, and the
// batches framed keep theirs until they are taken.
class bytes_in_order final : public batch_source {
 public:
  bytes_in_order(const unread_input& input, std::size_t stretch, batch_cuts cuts)
      : input_(input), window_(*this), stretch_(stretch), cuts_(cuts) {
    window_.bytes.assign(input.block);
    window_.ended = input.ended;
    if (!input.ended && input.file != platform::no_file) file_left_ = bytes_left_within(input.file, input.bound);
  }

  bool taken_by_the_readers() const override { return false; }

  std::shared_ptr<const batch_bytes> batch(std::uint64_t k) override {
    if (done_) return nullptr;
    auto framed = std::make_shared<batch_bytes>(
        frame_batch(window_, k, stretch_, cuts_, input_.before, input_.before_from_start));
    if (framed->stop != line_stop::none) {
      done_ = true;
      return framed;
    }
    if (framed->skipped) {
      done_ = true;
      return nullptr;
    }
    // The batch takes the window's bytes; the next window begins with those from the KiB before
    // the next batch's stretch on (its framing looks back no further).
    const std::uint64_t keep_from =
        std::min(std::max(window_start_of(k + 1, stretch_), window_.start), window_.end());
    std::string next;
    next.reserve(window_.bytes.capacity());  // as much as the window came to hold
    next.assign(window_.bytes, static_cast<std::size_t>(keep_from - window_.start));
    framed->window = std::exchange(window_.bytes, std::move(next));
    window_.start = keep_from;
    framed_.push_back(framed);
    first_framed_ = k + 1 - framed_.size();
    return framed;
  }

  std::optional<std::uint64_t> batch_count() const override { return std::nullopt; }

  void taken_before(std::uint64_t k) override {
    while (!framed_.empty() && first_framed_ < k) {
      framed_.pop_front();
      ++first_framed_;
    }
  }

  std::optional<unread_input> rest_from(std::uint64_t offset, std::string& held) override {
    // The batches framed and not yet taken, from `offset` on, then the window after them.
    held.clear();
    std::uint64_t from = offset;
    for (const std::shared_ptr<const batch_bytes>& framed : framed_) {
      const std::uint64_t own_end = framed->window_start + framed->own_end;
      if (own_end <= from) continue;
      held.append(framed->window, static_cast<std::size_t>(from - framed->window_start),
                  static_cast<std::size_t>(own_end - from));
      from = own_end;
    }
    if (from >= window_.start && from - window_.start < window_.bytes.size())
      held.append(window_.bytes, static_cast<std::size_t>(from - window_.start));
    framed_.clear();
    window_.bytes = std::string();
    done_ = true;
    unread_input rest;
    rest.block = held;
    rest.ended = window_.ended;
    if (!window_.ended) {
      rest.memory = input_.memory;
      rest.file = input_.file;
      rest.utf16 = input_.utf16;
      rest.bytes_read_counter = input_.bytes_read_counter;
      rest.bound = input_.bound;
    }
    return rest;
  }

  data_end_mark end_mark(std::optional<std::uint64_t> /*met_at*/, const data_end_mark& rest_mark) const override {
    return mark_.met ? mark_ : rest_mark;
  }
  bool counts_to_the_end() const override { return false; }

 private:
  class order_window final : public byte_window {
   public:
    explicit order_window(bytes_in_order& source) : source_(source) {}
    bool read_to(std::uint64_t wanted) override {
      while (!ended && end() < wanted)
        if (!source_.read_piece()) return false;
      return true;
    }

   private:
    bytes_in_order& source_;
  };

  // The next piece of the bytes into the window: of the bytes in memory, then of the file or its
  // UTF-16 text; false when a read failed or a stop signal cut it short.
  bool read_piece() {
    std::string& bytes = window_.bytes;
    const std::size_t before = bytes.size();
    if (!input_.memory.empty()) {
      const std::size_t taken = std::min(input_.memory.size(), read_size);
      bytes.append(input_.memory.substr(0, taken));
      input_.memory.remove_prefix(taken);
      if (input_.memory.empty() && input_.file == platform::no_file && input_.utf16 == nullptr)
        window_.ended = true;
    } else if ((input_.file == platform::no_file && input_.utf16 == nullptr) || input_.ended) {
      window_.ended = true;
    } else {
      if (platform::break_pending()) {
        window_.stop = line_stop::interrupted;
        return false;
      }
      bytes.resize(before + read_size);
      const platform::read_result got =
          read_in_order(input_.file, input_.utf16, input_.bound, file_left_,
                        reinterpret_cast<unsigned char*>(bytes.data() + before), read_size);
      if (got.error != platform::os_error::none) {
        bytes.resize(before);
        const bool signalled = got.error == platform::os_error::interrupted || platform::break_pending();
        window_.stop = signalled ? line_stop::interrupted : line_stop::os_failure;
        window_.error = got.error;
        return false;
      }
      bytes.resize(before + got.count);
      if (got.count == 0) window_.ended = true;
      if (input_.bytes_read_counter != nullptr)
        input_.bytes_read_counter->fetch_add(got.count, std::memory_order_relaxed);
    }
    // The data end at the first 1Ah byte: nothing after it is read.
    const std::size_t size = bytes.size();
    window_.end_at_mark(before);
    if (bytes.size() != size) mark_ = {true, (size - bytes.size() - 1) + input_.memory.size()};
    return true;
  }

  unread_input input_;
  order_window window_;
  std::uint64_t file_left_ = unbounded_file;  // the bytes the bound leaves to read from the file
  std::size_t stretch_;
  batch_cuts cuts_;
  std::deque<std::shared_ptr<const batch_bytes>> framed_;  // not yet taken
  std::uint64_t first_framed_ = 0;                         // the k of framed_.front()
  bool done_ = false;                                      // no batch is framed any more
  data_end_mark mark_;                                     // the 1Ah byte the framing met
};

}  // namespace

std::unique_ptr<batch_source> batch_source_of(const unread_input& input, std::size_t stretch, batch_cuts cuts) {
  if (std::unique_ptr<bytes_at_offsets> at_offsets = bytes_at_offsets::of(input, stretch, cuts))
    return at_offsets;
  return batches_in_order(input, stretch, cuts);
}

std::unique_ptr<batch_source> batches_in_order(const unread_input& input, std::size_t stretch, batch_cuts cuts) {
  return std::make_unique<bytes_in_order>(input, stretch, cuts);
}

}  // namespace tornevix::batches
