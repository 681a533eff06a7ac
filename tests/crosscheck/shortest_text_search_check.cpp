// The shortest number text's search for print-outs' values against the text laid out from
// std::to_chars, which it stands in for: every single the search takes must get that text.
//
//   shortest_text_search_check --sample   every 61st single, and every single from 64 to 128 of either sign
//   shortest_text_search_check --all      every single, 2^32 values
//
// Prints how many singles the search took and how many it left to the library; exit status 0
// when every text agrees.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "numbers/shortest_number_text.hpp"

namespace {

using namespace tornevix;

struct counts {
  std::uint64_t taken = 0;
  std::uint64_t left = 0;
  std::uint64_t mismatches = 0;
};

std::mutex shown_mutex;
int shown = 0;

void check_one(std::uint32_t bits, counts& c) {
  const auto value = std::bit_cast<float>(bits);
  if (!std::isfinite(value)) return;
  shortest_number_chars fast{};
  if (!shortest_number_text_of_print_out_value(value, fast)) {
    ++c.left;
    return;
  }
  ++c.taken;
  const shortest_number_chars library = shortest_number_text_by_library(value);
  const std::string_view expected = library.view();
  if (fast.view() != expected) {
    ++c.mismatches;
    const std::lock_guard<std::mutex> hold(shown_mutex);
    if (shown++ < 20)
      (void)std::printf("mismatch: bits %08x: search %.*s, laid out from to_chars %.*s\n", bits,
                        static_cast<int>(fast.length), fast.chars, static_cast<int>(expected.size()),
                        expected.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
  if (argc != 2 || (!all && std::strcmp(argv[1], "--sample") != 0)) {
    (void)std::fprintf(stderr, "usage: shortest_text_search_check --sample | --all\n");
    return 2;
  }
  const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<counts> per_thread(threads);
  std::vector<std::thread> workers;
  constexpr std::uint64_t all_bits = std::uint64_t{1} << 32;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([t, threads, all, &per_thread] {
      counts& c = per_thread[t];
      if (all) {
        for (std::uint64_t bits = t; bits < all_bits; bits += threads)
          check_one(static_cast<std::uint32_t>(bits), c);
        return;
      }
      for (std::uint64_t bits = 61 * std::uint64_t{t}; bits < all_bits; bits += 61 * std::uint64_t{threads})
        check_one(static_cast<std::uint32_t>(bits), c);
      // A whole binade where print-outs' values lie (64 to 128: 68.02, 102.07), both signs.
      constexpr std::uint32_t binade = 133;
      for (std::uint32_t fraction = t; fraction < (1u << 23); fraction += threads) {
        check_one((binade << 23) | fraction, c);
        check_one(0x80000000u | (binade << 23) | fraction, c);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  counts total;
  for (const counts& c : per_thread) {
    total.taken += c.taken;
    total.left += c.left;
    total.mismatches += c.mismatches;
  }
  (void)std::printf("singles the search took: %llu, left to the library: %llu, texts that differ: %llu\n",
                    static_cast<unsigned long long>(total.taken), static_cast<unsigned long long>(total.left),
                    static_cast<unsigned long long>(total.mismatches));
  return total.mismatches == 0 ? 0 : 1;
}
