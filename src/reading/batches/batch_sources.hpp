// Where the batches' bytes come from: the print-out from where a reader stands (the rest of its
// current block, the rest of its bytes in memory, then its file or its UTF-16 text). Both sources
// cut the same batches (reading/batches/batch_bytes.hpp); they differ in how the bytes arrive.
//
// Where every byte can be taken where it lies (bytes in memory, a regular file read at offsets),
// each batch's reading takes its own bytes on its own thread, so that reading the file is shared
// out among the threads as the cases are. Bytes that can only be read in order (a pipe, a device,
// the UTF-16 text made as it is read) are framed batch after batch on the thread that takes the
// batches, a few ahead of the one taken.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reading/batches/batch_bytes.hpp"
#include "reading/lines/line_reader.hpp"

namespace tornevix::batches {

class batch_source {
 public:
  batch_source() = default;
  virtual ~batch_source() = default;
  batch_source(const batch_source&) = delete;
  batch_source& operator=(const batch_source&) = delete;

  // Whether each batch's bytes are taken by the thread that reads it (batch() may be called on
  // any thread, for any k); else they are framed in order on the thread that takes the batches.
  virtual bool taken_by_the_readers() const = 0;
  // Batch k's bytes. Framed in order, k counts on from 0, and none comes once the data ended
  // (nullptr); taken where they lie, every k below batch_count() has its batch.
  virtual std::shared_ptr<const batch_bytes> batch(std::uint64_t k) = 0;
  // How many batches there are, where that is known before they are framed.
  virtual std::optional<std::uint64_t> batch_count() const = 0;
  // The batches before k are taken: their bytes are no longer needed.
  virtual void taken_before(std::uint64_t k) = 0;
  // The bytes from `offset` (in a batch not yet taken) on, for a reader that takes them in order:
  // what is held of them in `held` (which the reader's bytes then point into), then what the
  // print-out still holds. No batch is framed after. nullopt when the file's next read cannot be
  // put there.
  virtual std::optional<unread_input> rest_from(std::uint64_t offset, std::string& held) = 0;
  // The 1Ah byte that ended the data, where the reading got to the data's end: met by a batch's
  // window or by the reading of the rest at `met_at` (from the first byte), or by that reading's
  // reader (`rest_mark`); and whether its bytes after it are counted to the data's end (none is
  // then left in the file to add).
  virtual data_end_mark end_mark(std::optional<std::uint64_t> met_at, const data_end_mark& rest_mark) const = 0;
  virtual bool counts_to_the_end() const = 0;
};

// The source of the batches of what `input` still holds, cut by `cuts` every `stretch` bytes: taken
// where they lie when the bytes allow it, framed in order otherwise.
std::unique_ptr<batch_source> batch_source_of(const unread_input& input, std::size_t stretch, batch_cuts cuts);
// The same, framed in order whatever the bytes (as a pipe's are).
std::unique_ptr<batch_source> batches_in_order(const unread_input& input, std::size_t stretch, batch_cuts cuts);

}  // namespace tornevix::batches
