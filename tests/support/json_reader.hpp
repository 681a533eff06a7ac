// A small strict JSON reader (RFC 8259) for tests: it validates a text and reads it into plain
// values, so a test can check every key and value the tool wrote.
//
// Strict where the tool's output must be: only the four whitespace bytes; no leading zeros, no
// lone point, no "+" before a number; only the nine escapes; no raw control character in a
// string; the raw bytes well-formed UTF-8; \u escapes of surrogates only in pairs; no key twice
// in one object. A number keeps the text it was written with.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tornevix::testing {

struct json_member;

struct json_value {
  enum class kind : std::uint8_t { null, boolean, number, string, array, object };
  kind type = kind::null;
  bool boolean = false;
  std::string text;  // a number's text as written, or a string's code points in UTF-8
  std::vector<json_value> items;
  std::vector<json_member> members;  // in the order written

  bool is(kind wanted) const { return type == wanted; }
  // The member named `key`, or nothing.
  const json_value* find(std::string_view key) const;
  // The member named `key`; a std::out_of_range when there is none.
  const json_value& at(std::string_view key) const;
  // The keys in the order written.
  std::vector<std::string> keys() const;
  // A number's text read as a single, as a program reading the table would (std::from_chars).
  float as_float() const;
  // A number's text read as a whole number; throws when it is not one.
  std::int64_t as_integer() const;
};

struct json_member {
  std::string key;
  json_value value;
};

struct json_error : std::runtime_error {
  json_error(const std::string& why, std::size_t at)
      : std::runtime_error(why + " at byte " + std::to_string(at)), reason(why), offset(at) {}
  std::string reason;  // what was wrong, without the place
  std::size_t offset;  // the byte it was found at
};

namespace json_detail {

class reader {
 public:
  explicit reader(std::string_view text) : text_(text) {}

  json_value whole_text() {
    skip_whitespace();
    json_value value = read_value(0);
    skip_whitespace();
    if (at_ != text_.size()) fail("text after the value");
    return value;
  }

 private:
  static constexpr int deepest_nesting = 64;

  [[noreturn]] void fail(const std::string& what) const { throw json_error(what, at_); }
  bool at_end() const { return at_ == text_.size(); }
  unsigned char peek() const { return at_end() ? 0 : static_cast<unsigned char>(text_[at_]); }
  void expect(char wanted) {
    if (at_end() || text_[at_] != wanted) fail(std::string("'") + wanted + "' expected");
    ++at_;
  }
  void skip_whitespace() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
  }

  json_value read_value(int depth) {
    if (depth > deepest_nesting) fail("nested too deep");
    json_value value;
    switch (peek()) {
      case '{': read_object(value, depth); break;
      case '[': read_array(value, depth); break;
      case '"':
        value.type = json_value::kind::string;
        value.text = read_string();
        break;
      case 't': read_word("true", value, json_value::kind::boolean, true); break;
      case 'f': read_word("false", value, json_value::kind::boolean, false); break;
      case 'n': read_word("null", value, json_value::kind::null, false); break;
      default:
        value.type = json_value::kind::number;
        value.text = read_number();
        break;
    }
    return value;
  }

  void read_word(std::string_view word, json_value& value, json_value::kind type, bool boolean) {
    if (text_.substr(at_, word.size()) != word) fail("a value expected");
    at_ += word.size();
    value.type = type;
    value.boolean = boolean;
  }

  void read_object(json_value& value, int depth) {
    value.type = json_value::kind::object;
    expect('{');
    skip_whitespace();
    if (peek() == '}') {
      ++at_;
      return;
    }
    for (;;) {
      skip_whitespace();
      if (peek() != '"') fail("a key expected");
      std::string key = read_string();
      if (value.find(key) != nullptr) fail("the key \"" + key + "\" a second time");
      skip_whitespace();
      expect(':');
      skip_whitespace();
      value.members.push_back({std::move(key), read_value(depth + 1)});
      skip_whitespace();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      expect('}');
      return;
    }
  }

  void read_array(json_value& value, int depth) {
    value.type = json_value::kind::array;
    expect('[');
    skip_whitespace();
    if (peek() == ']') {
      ++at_;
      return;
    }
    for (;;) {
      skip_whitespace();
      value.items.push_back(read_value(depth + 1));
      skip_whitespace();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      expect(']');
      return;
    }
  }

  static bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

  std::string read_number() {
    const std::size_t start = at_;
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
    } else if (is_digit(peek())) {
      while (is_digit(peek())) ++at_;
    } else {
      fail("a value expected");
    }
    if (peek() == '.') {
      ++at_;
      if (!is_digit(peek())) fail("a digit after the point expected");
      while (is_digit(peek())) ++at_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!is_digit(peek())) fail("a digit of the exponent expected");
      while (is_digit(peek())) ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  unsigned hex_quad() {
    unsigned value = 0;
    for (int k = 0; k < 4; ++k) {
      const unsigned char c = peek();
      unsigned digit = 0;
      if (is_digit(c)) digit = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
      else fail("four hex digits expected");
      value = value * 16u + digit;
      ++at_;
    }
    return value;
  }

  static void append_utf8(std::string& out, unsigned code_point) {
    auto byte = [&out](unsigned b) { out += static_cast<char>(static_cast<unsigned char>(b)); };
    if (code_point < 0x80u) {
      byte(code_point);
    } else if (code_point < 0x800u) {
      byte(0xC0u | (code_point >> 6));
      byte(0x80u | (code_point & 0x3Fu));
    } else if (code_point < 0x10000u) {
      byte(0xE0u | (code_point >> 12));
      byte(0x80u | ((code_point >> 6) & 0x3Fu));
      byte(0x80u | (code_point & 0x3Fu));
    } else {
      byte(0xF0u | (code_point >> 18));
      byte(0x80u | ((code_point >> 12) & 0x3Fu));
      byte(0x80u | ((code_point >> 6) & 0x3Fu));
      byte(0x80u | (code_point & 0x3Fu));
    }
  }

  void read_escape(std::string& out) {
    const unsigned char c = peek();
    ++at_;
    switch (c) {
      case '"': out += '"'; return;
      case '\\': out += '\\'; return;
      case '/': out += '/'; return;
      case 'b': out += '\b'; return;
      case 'f': out += '\f'; return;
      case 'n': out += '\n'; return;
      case 'r': out += '\r'; return;
      case 't': out += '\t'; return;
      case 'u': break;
      default: --at_; fail("an unknown escape");
    }
    unsigned code_point = hex_quad();
    if (code_point >= 0xDC00u && code_point <= 0xDFFFu) fail("a low surrogate without its high one");
    if (code_point >= 0xD800u && code_point <= 0xDBFFu) {
      if (text_.substr(at_, 2) != "\\u") fail("a high surrogate without its low one");
      at_ += 2;
      const unsigned low = hex_quad();
      if (low < 0xDC00u || low > 0xDFFFu) fail("a high surrogate without its low one");
      code_point = 0x10000u + ((code_point - 0xD800u) << 10) + (low - 0xDC00u);
    }
    append_utf8(out, code_point);
  }

  // The well-formed UTF-8 sequence at the current byte (RFC 3629), copied to `out`.
  void read_utf8_sequence(std::string& out) {
    const unsigned char lead = peek();
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      fail("a byte that is not UTF-8");
    }
    if (text_.size() - at_ < length) fail("a UTF-8 sequence cut short");
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text_[at_ + k]);
      const bool fits = k == 1 ? (next >= low && next <= high) : (next & 0xC0u) == 0x80u;
      if (!fits) fail("a malformed UTF-8 sequence");
    }
    out.append(text_.substr(at_, length));
    at_ += length;
  }

  std::string read_string() {
    expect('"');
    std::string out;
    for (;;) {
      if (at_end()) fail("a string without its closing quote");
      const unsigned char c = peek();
      if (c == '"') {
        ++at_;
        return out;
      }
      if (c < 0x20) fail("a control character not escaped");
      if (c == '\\') {
        ++at_;
        read_escape(out);
      } else if (c < 0x80) {
        out += static_cast<char>(c);
        ++at_;
      } else {
        read_utf8_sequence(out);
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace json_detail

inline const json_value* json_value::find(std::string_view key) const {
  for (const json_member& member : members)
    if (member.key == key) return &member.value;
  return nullptr;
}

inline const json_value& json_value::at(std::string_view key) const {
  const json_value* value = find(key);
  if (value == nullptr) throw std::out_of_range("no key \"" + std::string(key) + "\"");
  return *value;
}

inline std::vector<std::string> json_value::keys() const {
  std::vector<std::string> names;
  for (const json_member& member : members) names.push_back(member.key);
  return names;
}

inline float json_value::as_float() const {
  if (type != kind::number) throw std::invalid_argument("not a number");
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size())
    throw std::invalid_argument("not a single: " + text);
  return value;
}

inline std::int64_t json_value::as_integer() const {
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (type != kind::number || result.ec != std::errc{} || result.ptr != text.data() + text.size())
    throw std::invalid_argument("not a whole number: " + text);
  return value;
}

// Reads a whole JSON text; a json_error says where it is not valid.
inline json_value read_json(std::string_view text) { return json_detail::reader(text).whole_text(); }

// Reads JSON Lines as the tool writes them: every line one JSON text ended by LF (no CR, no blank
// line, nothing after the last LF). A json_error's offset counts from the start of `text`.
inline std::vector<json_value> read_json_lines(std::string_view text) {
  std::vector<json_value> values;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) throw json_error("a last line without its LF", text.size());
    const std::string_view line = text.substr(start, end - start);
    if (line.empty()) throw json_error("a blank line", start);
    if (const std::size_t cr = line.find('\r'); cr != std::string_view::npos)
      throw json_error("a CR", start + cr);
    try {
      values.push_back(read_json(line));
    } catch (const json_error& error) {
      throw json_error("line " + std::to_string(values.size() + 1) + ": " + error.reason, start + error.offset);
    }
    start = end + 1;
  }
  return values;
}

}  // namespace tornevix::testing
