/*
 * Packs a row's extras into a flat string of bytes and reads them back. There are no field names
 * or tags: encode_extras and decode_extras must go through the same fields in the same order and
 * with the same types, so a field added to one has to be added to the other at the same place. The
 * put functions append at the end, and taker consumes from the front, each step reporting whether
 * enough bytes were left.
 */
#include "table/case_extras.hpp"

#include <cstring>
#include <type_traits>

namespace tornevix {

namespace {

template <class T>
void put(std::string& bytes, const T& value) {
  // The raw bytes of a value stand for it only if it is trivially copyable; a string or vector
  // would leave its pointers in the store.
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* raw = reinterpret_cast<const char*>(&value);
  bytes.append(raw, sizeof value);
}

template <class T>
void put_optional(std::string& bytes, const std::optional<T>& value) {
  // A presence byte comes first, so an absent value takes one byte and a present float five.
  put(bytes, static_cast<std::uint8_t>(value.has_value()));
  if (value) put(bytes, *value);
}

void put_text(std::string& bytes, std::string_view text) {
  put(bytes, static_cast<std::uint32_t>(text.size()));
  bytes.append(text);
}

void put_values(std::string& bytes, const std::vector<column_value>& values) {
  put(bytes, static_cast<std::uint32_t>(values.size()));
  for (const column_value& value : values) put(bytes, value);
}

// Takes values from the front of the bytes; false once they run short.
struct taker {
  std::string_view rest;

  template <class T>
  bool take(T& value) {
    if (rest.size() < sizeof value) return false;
    // Values lie back to back without padding, so one may start at any address; memcpy reads it
    // where a cast pointer would need alignment.
    std::memcpy(&value, rest.data(), sizeof value);
    rest.remove_prefix(sizeof value);
    return true;
  }
  template <class T>
  bool take_optional(std::optional<T>& value) {
    std::uint8_t present = 0;
    if (!take(present)) return false;
    // Cleared first, so a value left from an earlier use of the target does not survive an absent
    // one.
    value.reset();
    if (present == 0) return true;
    T held{};
    if (!take(held)) return false;
    value = held;
    return true;
  }
  bool take_text(std::string& text) {
    std::uint32_t size = 0;
    if (!take(size) || rest.size() < size) return false;
    text.assign(rest.substr(0, size));
    rest.remove_prefix(size);
    return true;
  }
  bool take_values(std::vector<column_value>& values) {
    std::uint32_t count = 0;
    // The count is checked before the resize, so a wrong one cannot ask for a huge vector.
    // Dividing avoids the overflow that count times size could have: with 8-byte values, 20 bytes
    // left hold at most 2.
    if (!take(count) || rest.size() / sizeof(column_value) < count) return false;
    values.resize(count);
    for (column_value& value : values)
      if (!take(value)) return false;
    return true;
  }
};

}  // namespace

void encode_extras(const case_extras& extras, std::string& bytes) {
  bytes.clear();
  put_optional(bytes, extras.run);
  put_optional(bytes, extras.total_weight);
  for (const auto& value : extras.heat_of_formation) put_optional(bytes, value);
  for (const auto& value : extras.density) put_optional(bytes, value);
  for (const std::string& text : extras.composition) put_text(bytes, text);
  put_values(bytes, extras.atoms);
  for (const auto& value : extras.heat) put_optional(bytes, value);
  put_values(bytes, extras.species);
  for (const auto& value : extras.motor) put_optional(bytes, value);
  put(bytes, static_cast<std::uint8_t>(extras.details_read));
  put(bytes, extras.motor_flags);
  put(bytes, extras.placeholder_ingredients);
  put(bytes, static_cast<std::uint8_t>(extras.placeholder_density));
}

bool decode_extras(std::string_view bytes, case_extras& extras) {
  taker from{bytes};
  // Once one step fails, && skips all later ones, since the position in the bytes no longer means
  // anything. The target may then be partly filled, so its contents count only when the result is
  // true.
  bool taken = from.take_optional(extras.run) && from.take_optional(extras.total_weight);
  for (auto& value : extras.heat_of_formation) taken = taken && from.take_optional(value);
  for (auto& value : extras.density) taken = taken && from.take_optional(value);
  for (std::string& text : extras.composition) taken = taken && from.take_text(text);
  taken = taken && from.take_values(extras.atoms);
  for (auto& value : extras.heat) taken = taken && from.take_optional(value);
  taken = taken && from.take_values(extras.species);
  for (auto& value : extras.motor) taken = taken && from.take_optional(value);
  std::uint8_t details_read = 0;
  std::uint8_t placeholder_density = 0;
  taken = taken && from.take(details_read) && from.take(extras.motor_flags) &&
          from.take(extras.placeholder_ingredients) && from.take(placeholder_density);
  extras.details_read = details_read != 0;
  extras.placeholder_density = placeholder_density != 0;
  // Bytes left over mean that the layouts differ, and are a failure as much as too few.
  return taken && from.rest.empty();
}

}  // namespace tornevix
