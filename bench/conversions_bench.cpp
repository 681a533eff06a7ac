// The two number conversions of the tool, decode_number (field text to single) and number_text
// (single to its 16-digit text), side by side with the standard library's std::from_chars and
// std::to_chars on the same values; and a field's shortest text, searched for after the decoding
// or laid out from the field's own digits (field_shortest_texts: ns_a_number over 4.3 million). Every benchmark
// of ours also reports how many allocations a call made ("allocations" counter): the conversions must make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decoding.hpp"
#include "numbers/short_field_text.hpp"
#include "numbers/shortest_number_text.hpp"
#include "numbers/wide_number_text.hpp"

// Every allocation of the process is counted, so a benchmark can tell whether its calls made any.
namespace {
std::atomic<std::uint64_t> allocation_count{0};
}

// The memory calls stay out of line: inlined, the compiler would pair malloc with delete.
namespace {
[[gnu::noinline]] void* take_memory(std::size_t size) {
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void give_back_memory(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return take_memory(size); }
void* operator new[](std::size_t size) { return take_memory(size); }
void operator delete(void* p) noexcept { give_back_memory(p); }
void operator delete[](void* p) noexcept { give_back_memory(p); }
void operator delete(void* p, std::size_t) noexcept { give_back_memory(p); }
void operator delete[](void* p, std::size_t) noexcept { give_back_memory(p); }

namespace {

using namespace tornevix;

// Values of the kind a print-out holds: amounts, densities, pressures, temperatures, molecular
// weights, ratios, impulses, and a few small ones.
const std::vector<float> realistic_values = {
    3450.12f, -1.234e-2f, 2345.6f, 0.1f,     1.0f,    101.325f, 3562.7f,  24.123f,
    1.2345f,  2890.4f,    0.5f,    12.0f,    1.7e-3f, 65.5f,    0.9876f,  -0.0421f,
    70.0f,    18.0f,      1.8e-5f, 4.56e-4f, 1.0e-1f, 0.2915f,  1542.31f, 6.0869f,
};

// One value per binary exponent, subnormals included, with significands that vary between them.
std::vector<float> values_of_all_exponents() {
  std::vector<float> values;
  for (std::uint32_t biased = 0; biased < 255; ++biased) {
    const std::uint32_t fraction = (biased * 0x9e3779b1u) & 0x7fffffu;
    const std::uint32_t sign = (biased & 1u) << 31;
    values.push_back(std::bit_cast<float>(sign | (biased << 23) | (fraction == 0 ? 1u : fraction)));
  }
  return values;
}

const std::vector<float> all_exponent_values = values_of_all_exponents();

// Whole numbers, as amounts and counts often are: written without any scaling.
const std::vector<float> whole_values = {70.0f, 1000.0f, 12.0f, 2074.0f, 3.0f, 100.0f, -40.0f, 18.0f};

// A results table's worth of values, too many for the branch predictor to learn their order:
// magnitudes from 10^-6 to 10^4 with five significant digits, some negative, one in ten whole.
// And the print-out fields they come from: fixed notation with two or three decimals, or
// exponent notation with four, as the print-out writes them.
std::uint64_t next_pseudo_random(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

std::vector<std::string> varied_field_texts() {
  std::vector<std::string> texts;
  std::uint64_t state = 0x2545f4914f6cdd1du;
  for (int i = 0; i < 4096; ++i) {
    const std::uint64_t r = next_pseudo_random(state);
    const int decade = static_cast<int>(r % 11) - 6;          // 10^-6 .. 10^4
    const std::uint64_t mantissa = 10000 + (r >> 8) % 90000;  // five digits
    const std::string sign = (r >> 40) % 5 == 0 ? "-" : "";
    std::string digits = std::to_string(mantissa);
    if ((r >> 44) % 10 == 0) {  // whole
      texts.push_back(sign + std::to_string(mantissa / 10 % (decade >= 0 ? 10000 : 100)));
    } else if (decade >= -1 && (r >> 48) % 3 != 0) {  // fixed: d.dddd placed by the decade
      const std::size_t point = decade >= 0 ? static_cast<std::size_t>(decade) + 1 : 0;
      texts.push_back(sign + digits.substr(0, point) + "." + digits.substr(point));
    } else {
      const std::string power = std::to_string(decade < 0 ? -decade : decade);
      std::string text = sign;
      ((text += digits.substr(0, 1)) += ".") += digits.substr(1);
      ((text += decade < 0 ? "E-" : "E+") += power.size() < 2 ? "0" : "") += power;
      texts.push_back(text);
    }
  }
  return texts;
}

const std::vector<std::string> varied_fields = varied_field_texts();

// Fields as the readers meet them: the rest of a print-out's result line from each value on, the
// values written as modern print-outs write them (temperatures and pressures with two decimals,
// ratios with four or five, small values with an exponent, whole numbers), in a varying order.
// The lines are one text, as a batch of the print-out is, and too many for the branch predictor
// to learn the fields' order: 32768 lines, 294912 fields, 2 MB.
struct print_out_lines {
  std::string text;
  std::vector<std::string_view> tails;
};

print_out_lines line_tail_texts() {
  print_out_lines lines;
  std::vector<std::size_t> starts;
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  for (int line = 0; line < 32768; ++line) {
    for (int field = 0; field < 9; ++field) {
      const std::uint64_t r = next_pseudo_random(state);
      const double unit = static_cast<double>((r >> 11) % 1000000) / 1000000.0;
      const double small = (1.0 + unit * 9.0) * 1e-5 * static_cast<double>(1u << ((r >> 40) % 12));
      char chars[32];
      int length = 0;
      switch ((r >> 3) % 5) {
        case 0: length = std::snprintf(chars, sizeof chars, "%.2f", 100.0 + unit * 5900.0); break;
        case 1: length = std::snprintf(chars, sizeof chars, "%.4f", 1.0 + unit * 9.0); break;
        case 2: length = std::snprintf(chars, sizeof chars, "%.5f", unit); break;
        case 3: length = std::snprintf(chars, sizeof chars, "%.4E", small); break;
        default: length = std::snprintf(chars, sizeof chars, "%d", static_cast<int>(unit * 3000.0)); break;
      }
      starts.push_back(lines.text.size());
      if (unit < 0.2) lines.text += '-';
      lines.text.append(chars, static_cast<std::size_t>(length));
      lines.text += "   ";
    }
    lines.text += '\n';
  }
  const std::string_view text = lines.text;
  for (const std::size_t start : starts)
    lines.tails.push_back(text.substr(start, text.find('\n', start) - start));
  return lines;
}

const print_out_lines line_tails = line_tail_texts();

std::vector<float> values_of(const std::vector<std::string>& texts) {
  std::vector<float> values;
  values.reserve(texts.size());
  for (const std::string& t : texts) values.push_back(decode_number_checked(t).value);
  return values;
}

const std::vector<float> varied_values = values_of(varied_fields);

// The texts our results file would hold for `values` (what decoding meets when such a file is
// read back), and the same without their leading blank, which std::from_chars does not pass over.
std::vector<std::string> texts_of(const std::vector<float>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (float v : values) texts.emplace_back(number_text_checked(v).text.view());
  return texts;
}
std::vector<std::string> without_leading_blank(std::vector<std::string> texts) {
  for (std::string& t : texts)
    if (!t.empty() && t.front() == ' ') t.erase(0, 1);
  return texts;
}

const std::vector<std::string> short_field = {"3450.12"};
const std::vector<std::string> exponent_field = {"-1.234E-02"};
// Fields as a print-out holds them: amounts, densities, pressures, ratios; and whole numbers.
const std::vector<std::string> print_out_fields = {"3450.12", "-52.31", "3.2145E-02", "1000.00", "68.000"};
const std::vector<std::string> whole_fields = {"70", "1000", "12", "2074", "3"};
const std::vector<std::string> all_exponent_texts = texts_of(all_exponent_values);
const std::vector<std::string> realistic_texts = texts_of(realistic_values);

void count_allocations(benchmark::State& state, std::uint64_t before) {
  const std::uint64_t made = allocation_count.load(std::memory_order_relaxed) - before;
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

// Each text decoded in turn, held as strings or as views into longer lines.
template <class Text>
void decode_each(benchmark::State& state, const std::vector<Text>& texts) {
  std::size_t i = 0;
  const std::uint64_t before = allocation_count.load(std::memory_order_relaxed);
  for (auto _ : state) {
    benchmark::DoNotOptimize(decode_number_checked(texts[i]));
    if (++i == texts.size()) i = 0;
  }
  count_allocations(state, before);
}

void decode_texts(benchmark::State& state, const std::vector<std::string>* texts) { decode_each(state, *texts); }

void decode_views(benchmark::State& state, const std::vector<std::string_view>* texts) {
  decode_each(state, *texts);
}

void from_chars_views(benchmark::State& state, const std::vector<std::string_view>* texts) {
  std::size_t i = 0;
  for (auto _ : state) {
    float value = 0;
    const std::string_view t = (*texts)[i];
    benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), value));
    benchmark::DoNotOptimize(value);
    if (++i == texts->size()) i = 0;
  }
}

void from_chars_texts(benchmark::State& state, const std::vector<std::string>* source) {
  const std::vector<std::string> texts = without_leading_blank(*source);
  std::size_t i = 0;
  for (auto _ : state) {
    float value = 0;
    const std::string& t = texts[i];
    benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), value));
    benchmark::DoNotOptimize(value);
    if (++i == texts.size()) i = 0;
  }
}

void number_text_values(benchmark::State& state, const std::vector<float>* values) {
  std::size_t i = 0;
  const std::uint64_t before = allocation_count.load(std::memory_order_relaxed);
  for (auto _ : state) {
    benchmark::DoNotOptimize(number_text_checked((*values)[i]));
    if (++i == values->size()) i = 0;
  }
  count_allocations(state, before);
}

// std::to_chars: `precision` 0 for the shortest text that reads back, else general notation with
// that many significant digits.
void to_chars_values(benchmark::State& state, const std::vector<float>* values, int precision) {
  std::size_t i = 0;
  char out[64];
  for (auto _ : state) {
    const float v = (*values)[i];
    const std::to_chars_result r =
        precision == 0 ? std::to_chars(out, out + sizeof out, v)
                       : std::to_chars(out, out + sizeof out, v, std::chars_format::general, precision);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(out);
    if (++i == values->size()) i = 0;
  }
}

// --- a field's shortest text: decoded, then searched for, or laid out from the field's digits ----
// A print-out's worth of fields (4.3 million, as the 245 MB sweep holds), written as today's
// print-outs write their values (line_tail_texts' recipe: two, four or five decimals, an exponent,
// whole numbers), each the rest of its line as the readers meet it. Made once, when first used.
struct field_sample {
  std::string text;
  std::vector<std::string_view> fields;
};

const field_sample& sweep_sized_fields() {
  static const field_sample sample = [] {
    constexpr std::size_t field_count = 4'300'000;
    field_sample made;
    std::vector<std::size_t> starts;
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    for (std::size_t i = 0; i < field_count; ++i) {
      const std::uint64_t r = next_pseudo_random(state);
      const double unit = static_cast<double>((r >> 11) % 1000000) / 1000000.0;
      const double small = (1.0 + unit * 9.0) * 1e-5 * static_cast<double>(1u << ((r >> 40) % 12));
      char chars[32];
      int length = 0;
      switch ((r >> 3) % 5) {
        case 0: length = std::snprintf(chars, sizeof chars, "%.2f", 100.0 + unit * 5900.0); break;
        case 1: length = std::snprintf(chars, sizeof chars, "%.4f", 1.0 + unit * 9.0); break;
        case 2: length = std::snprintf(chars, sizeof chars, "%.5f", unit); break;
        case 3: length = std::snprintf(chars, sizeof chars, "%.4E", small); break;
        default: length = std::snprintf(chars, sizeof chars, "%d", static_cast<int>(unit * 3000.0)); break;
      }
      starts.push_back(made.text.size());
      if (unit < 0.2) made.text += '-';
      made.text.append(chars, static_cast<std::size_t>(length));
      made.text += i % 9 == 8 ? "\n" : "   ";
    }
    const std::string_view text = made.text;
    for (const std::size_t start : starts)
      made.fields.push_back(text.substr(start, text.find('\n', start) - start));
    return made;
  }();
  return sample;
}

// The texts go into a batch's buffer of 64 KiB, used again when full, as a reader's output is.
struct text_batch {
  static constexpr std::size_t size = 64 * 1024;
  std::vector<char> bytes = std::vector<char>(size);
  std::vector<char>* all = nullptr;  // when set, every text is kept here too
  std::size_t at = 0;
  std::size_t written = 0;
  void put(const shortest_number_chars& text) {
    if (at + sizeof text.chars > size) at = 0;
    std::memcpy(bytes.data() + at, text.chars, text.length);
    if (all != nullptr) all->insert(all->end(), text.chars, text.chars + text.length);
    at += text.length;
    written += text.length;
  }
};

// The shortest text of each field, the way the file mode takes today: the field decoded, its
// single's text searched for.
void shortest_texts_by_search(const std::vector<std::string_view>& fields, text_batch& out) {
  for (const std::string_view field : fields) out.put(shortest_number_text(decode_number_checked(field).value));
}

// The same from the field's digits where it has at most six and no exponent part, read in the one
// pass that decodes it; the others by the search.
void shortest_texts_by_digits(const std::vector<std::string_view>& fields, text_batch& out) {
  for (const std::string_view field : fields) {
    const decoded_field read = decode_field(field);
    shortest_number_chars text;
    if (!read.has_digits || !shortest_text_of_short_field(read.digits, text))
      text = shortest_number_text(read.number.value);
    out.put(text);
  }
}

// Both ways give the same bytes over the whole sample; checked once, before the first is timed.
bool both_ways_agree() {
  static const bool agree = [] {
    const std::vector<std::string_view>& fields = sweep_sized_fields().fields;
    std::vector<char> by_search, by_digits;
    text_batch searched, laid_out;
    searched.all = &by_search;
    laid_out.all = &by_digits;
    shortest_texts_by_search(fields, searched);
    shortest_texts_by_digits(fields, laid_out);
    return by_search == by_digits;
  }();
  return agree;
}

void field_shortest_texts(benchmark::State& state,
                          void (*way)(const std::vector<std::string_view>&, text_batch&)) {
  if (!both_ways_agree()) {
    state.SkipWithError("the two ways give different texts");
    return;
  }
  const std::vector<std::string_view>& fields = sweep_sized_fields().fields;
  text_batch out;
  const std::uint64_t before = allocation_count.load(std::memory_order_relaxed);
  for (auto _ : state) {
    way(fields, out);
    benchmark::DoNotOptimize(out.written);
  }
  count_allocations(state, before);
  // ns a number: the reciprocal of the numbers a second, in nanoseconds.
  state.counters["ns_a_number"] =
      benchmark::Counter(static_cast<double>(fields.size()) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(field_shortest_texts, decoded_then_searched, &shortest_texts_by_search)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(field_shortest_texts, from_the_fields_digits, &shortest_texts_by_digits)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(decode_texts, short_field, &short_field);
BENCHMARK_CAPTURE(from_chars_texts, short_field, &short_field);
BENCHMARK_CAPTURE(decode_texts, exponent_field, &exponent_field);
BENCHMARK_CAPTURE(from_chars_texts, exponent_field, &exponent_field);
BENCHMARK_CAPTURE(decode_texts, print_out_fields, &print_out_fields);
BENCHMARK_CAPTURE(from_chars_texts, print_out_fields, &print_out_fields);
BENCHMARK_CAPTURE(decode_texts, whole_fields, &whole_fields);
BENCHMARK_CAPTURE(from_chars_texts, whole_fields, &whole_fields);
BENCHMARK_CAPTURE(decode_texts, varied_fields, &varied_fields);
BENCHMARK_CAPTURE(from_chars_texts, varied_fields, &varied_fields);
BENCHMARK_CAPTURE(decode_texts, realistic_texts, &realistic_texts);
BENCHMARK_CAPTURE(decode_views, line_tails, &line_tails.tails);
BENCHMARK_CAPTURE(from_chars_views, line_tails, &line_tails.tails);
BENCHMARK_CAPTURE(from_chars_texts, realistic_texts, &realistic_texts);
BENCHMARK_CAPTURE(decode_texts, all_exponent_texts, &all_exponent_texts);
BENCHMARK_CAPTURE(from_chars_texts, all_exponent_texts, &all_exponent_texts);

BENCHMARK_CAPTURE(number_text_values, realistic, &realistic_values);
BENCHMARK_CAPTURE(to_chars_values, realistic_shortest, &realistic_values, 0);
BENCHMARK_CAPTURE(to_chars_values, realistic_general_16, &realistic_values, 16);
BENCHMARK_CAPTURE(to_chars_values, realistic_general_17, &realistic_values, 17);
BENCHMARK_CAPTURE(number_text_values, varied, &varied_values);
BENCHMARK_CAPTURE(to_chars_values, varied_shortest, &varied_values, 0);
BENCHMARK_CAPTURE(number_text_values, whole, &whole_values);
BENCHMARK_CAPTURE(to_chars_values, whole_shortest, &whole_values, 0);
BENCHMARK_CAPTURE(number_text_values, all_exponents, &all_exponent_values);
BENCHMARK_CAPTURE(to_chars_values, all_exponents_shortest, &all_exponent_values, 0);
BENCHMARK_CAPTURE(to_chars_values, all_exponents_general_16, &all_exponent_values, 16);
BENCHMARK_CAPTURE(to_chars_values, all_exponents_general_17, &all_exponent_values, 17);

}  // namespace
