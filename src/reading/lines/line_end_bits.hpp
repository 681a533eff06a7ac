// Which bytes of a stretch of a print-out may end a line, found 64 bytes at a time: one bit a byte,
// so that a reader walks from line end to line end by counting zero bits instead of looking at
// every byte. Under the classic rules only a CR may end a line (an LF ends one only as part of a
// CR's line end); under the modern rules a CR or an LF. The vector forms (SSE2 on x86-64, NEON on
// ARM64) and the plain one give the same bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tornevix {

// Bit i set when byte i of the 64 at `bytes` is a CR, or (with `line_feeds_end_lines`) an LF.
std::uint64_t line_end_bits(const unsigned char* bytes, bool line_feeds_end_lines);
// The plain form of line_end_bits, byte after byte: the answer the vector forms are held to.
std::uint64_t line_end_bits_plain(const unsigned char* bytes, bool line_feeds_end_lines);
// The bits of `count` bytes at `bytes` into words[0 .. (count + 63) / 64): word w holds the bytes
// from 64 w on; the bits of a last word after the bytes are 0, and no byte after them is read.
void line_end_words(const unsigned char* bytes, std::size_t count, bool line_feeds_end_lines,
                    std::uint64_t* words);

// The line ends of `bytes` by the modern rules: every LF, and every CR that no LF follows (a CR
// last among the bytes too), found 64 bytes at a time as the line reader finds them.
std::uint64_t line_ends_in(std::string_view bytes);

}  // namespace tornevix
