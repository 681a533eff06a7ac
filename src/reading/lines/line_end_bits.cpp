// The bits of the bytes that may end a line: 64 bytes compared at once where the processor has
// vectors every build of it can count on, byte after byte elsewhere.
#include "reading/lines/line_end_bits.hpp"

#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TORNEVIX_LINE_END_BITS_SSE2 1
#elif (defined(__aarch64__) || defined(_M_ARM64)) && !defined(__ARM_BIG_ENDIAN)
#include <arm_neon.h>
#define TORNEVIX_LINE_END_BITS_NEON 1
#endif

namespace tornevix {

namespace {

constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char line_feed = 0x0A;

// The second byte looked for: an LF, or under the classic rules the CR again (which adds no bit).
constexpr unsigned char second_byte(bool line_feeds_end_lines) {
  return line_feeds_end_lines ? line_feed : carriage_return;
}

}  // namespace

std::uint64_t line_end_bits_plain(const unsigned char* bytes, bool line_feeds_end_lines) {
  const unsigned char second = second_byte(line_feeds_end_lines);
  std::uint64_t bits = 0;
  for (unsigned i = 0; i < 64; ++i)
    bits |= static_cast<std::uint64_t>(bytes[i] == carriage_return || bytes[i] == second) << i;
  return bits;
}

#if defined(TORNEVIX_LINE_END_BITS_SSE2)

std::uint64_t line_end_bits(const unsigned char* bytes, bool line_feeds_end_lines) {
  const __m128i first = _mm_set1_epi8(static_cast<char>(carriage_return));
  const __m128i second = _mm_set1_epi8(static_cast<char>(second_byte(line_feeds_end_lines)));
  std::uint64_t bits = 0;
  for (std::size_t part = 0; part < 4; ++part) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(sixteen, first), _mm_cmpeq_epi8(sixteen, second));
    bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found))) << (16 * part);
  }
  return bits;
}

#elif defined(TORNEVIX_LINE_END_BITS_NEON)

std::uint64_t line_end_bits(const unsigned char* bytes, bool line_feeds_end_lines) {
  const uint8x16_t first = vdupq_n_u8(carriage_return);
  const uint8x16_t second = vdupq_n_u8(second_byte(line_feeds_end_lines));
  // Each byte's own bit of its group of 8, then the groups added up pairwise into one word.
  static constexpr unsigned char weights[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t weight = vld1q_u8(weights);
  uint8x16_t parts[4];
  for (std::size_t part = 0; part < 4; ++part) {
    const uint8x16_t sixteen = vld1q_u8(bytes + 16 * part);
    const uint8x16_t found = vorrq_u8(vceqq_u8(sixteen, first), vceqq_u8(sixteen, second));
    parts[part] = vandq_u8(found, weight);
  }
  uint8x16_t sums = vpaddq_u8(vpaddq_u8(parts[0], parts[1]), vpaddq_u8(parts[2], parts[3]));
  sums = vpaddq_u8(sums, sums);
  return vgetq_lane_u64(vreinterpretq_u64_u8(sums), 0);
}

#else

std::uint64_t line_end_bits(const unsigned char* bytes, bool line_feeds_end_lines) {
  return line_end_bits_plain(bytes, line_feeds_end_lines);
}

#endif

void line_end_words(const unsigned char* bytes, std::size_t count, bool line_feeds_end_lines,
                    std::uint64_t* words) {
  const std::size_t whole = count / 64;
  for (std::size_t w = 0; w < whole; ++w) words[w] = line_end_bits(bytes + 64 * w, line_feeds_end_lines);
  if (const std::size_t left = count % 64; left != 0) {
    // The last bytes are copied into 64 whose rest is neither a CR nor an LF.
    unsigned char padded[64] = {};
    std::memcpy(padded, bytes + 64 * whole, left);
    words[whole] = line_end_bits(padded, line_feeds_end_lines);
  }
}

// The CRs and LFs as bits, and the CR LF pairs, which are one line end each, counted once.
std::uint64_t line_ends_in(std::string_view bytes) {
  const auto* const at = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 64;
  std::uint64_t ends = 0;
  std::uint64_t cr_last = 0;  // a CR as the last byte of the 64 before
  const auto count = [&](const unsigned char* sixty_four) {
    const std::uint64_t cr = line_end_bits(sixty_four, false);
    const std::uint64_t lf = line_end_bits(sixty_four, true) & ~cr;
    // One popcount a word: the LFs, and the CRs no LF of the word follows.
    ends += static_cast<std::uint64_t>(std::popcount(lf | (cr & ~(lf >> 1))));
    ends -= cr_last & lf;  // a CR LF pair across the words
    cr_last = cr >> 63;
  };
  for (std::size_t w = 0; w < whole; ++w) count(at + 64 * w);
  if (const std::size_t left = bytes.size() % 64; left != 0) {
    unsigned char padded[64] = {};  // neither a CR nor an LF after the bytes
    std::memcpy(padded, at + 64 * whole, left);
    count(padded);
  }
  return ends;
}

}  // namespace tornevix
