// The look back of a reading that begins inside a batch: the last KiB of the bytes before the
// batch and of the batch's bytes before the reading's start, and whether they are all there is
// from the print-out's first byte.
#include <gtest/gtest.h>

#include <string>

#include "reading/batches/batch_bytes.hpp"

namespace tornevix {
namespace {

TEST(LookBack, TheLastKiBOfTheBytesBeforeAndOfTheBatchsHead) {
  struct known {
    std::size_t before;  // bytes before the batch ('b')
    bool before_from_start;
    std::size_t start;  // the reading's start in the batch, whose bytes are 'o'
    std::string bytes;
    bool from_start;
  };
  const known cases[] = {
      {0, true, 0, "", true},
      {3, true, 2, "bbboo", true},
      {3, false, 2, "bbboo", false},
      {1000, true, 24, std::string(1000, 'b') + std::string(24, 'o'), true},  // a KiB exactly
      {1000, true, 25, std::string(999, 'b') + std::string(25, 'o'), false},
      {1024, true, 2000, std::string(1024, 'o'), false},  // the head alone fills the look back
      {1024, true, 0, std::string(1024, 'b'), true},
  };
  const std::string before_bytes(2000, 'b');
  const std::string own(3000, 'o');
  for (const known& one : cases) {
    const batches::look_back back = batches::look_back_before(
        std::string_view(before_bytes).substr(0, one.before), one.before_from_start, own, one.start);
    EXPECT_EQ(back.bytes, one.bytes) << one.before << " " << one.start;
    EXPECT_EQ(back.from_start, one.from_start) << one.before << " " << one.start;
  }
}

}  // namespace
}  // namespace tornevix
