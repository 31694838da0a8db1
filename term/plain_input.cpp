#include "term/plain_input.h"

#include <algorithm>

void line_reader::add(std::string_view bytes) {
  for (const char byte : bytes) {
    if (byte != '\n') {
      partial_ += byte;
      continue;
    }
    if (partial_.ends_with('\r')) partial_.pop_back();
    lines_.push_back(std::move(partial_));
    partial_.clear();
  }
}

void line_reader::finish() {
  if (!partial_.empty()) add("\n");
  finished_ = true;
}

std::optional<std::string> line_reader::take() {
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.erase(lines_.begin());
  return line;
}

namespace {

// The code point that starts at line[at] and the bytes it takes; 0 bytes at the end. A byte
// that starts no well-formed UTF-8 sequence is a code point of its own that gives no key.
struct decoded {
  char32_t code;
  size_t length;
};
constexpr char32_t no_character = 0xFFFFFFFF;

decoded next_utf8(std::string_view line, size_t at) {
  const auto byte = static_cast<unsigned char>(line[at]);
  if (byte < 0x80) return {byte, 1};
  size_t length = 0;
  if (byte >= 0xC2 && byte < 0xE0) {
    length = 2;
  } else if (byte >= 0xE0 && byte < 0xF0) {
    length = 3;
  } else if (byte >= 0xF0 && byte < 0xF5) {
    length = 4;
  }
  if (length == 0 || at + length > line.size()) return {no_character, 1};
  char32_t code = byte & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(line[at + i]);
    if ((next & 0xC0) != 0x80) return {no_character, 1};
    code = code << 6 | (next & 0x3F);
  }
  return {code, length};
}

// The bytes of the escape sequence that starts at line[at] (an Escape): ESC [ with parameters
// and a final character, ESC O and one character, or ESC and one character.
size_t escape_length(std::string_view line, size_t at) {
  if (at + 1 >= line.size()) return 1;
  if (line[at + 1] == 'O') return std::min<size_t>(3, line.size() - at);
  if (line[at + 1] != '[') return 2;
  size_t end = at + 2;
  while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7E)) ++end;
  return std::min(end + 1, line.size()) - at;
}

}  // namespace

std::vector<key_event> line_keys(std::string_view line, bool utf8) {
  std::vector<key_event> events;
  for (size_t at = 0; at < line.size();) {
    if (line[at] == 27) {
      at += escape_length(line, at);
      continue;
    }
    decoded next = utf8 ? next_utf8(line, at) : decoded{static_cast<unsigned char>(line[at]), 1};
    at += next.length;
    if (next.code == no_character || (!utf8 && next.code >= 0x80)) continue;
    const bool control = next.code < 32 && next.code != 8 && next.code != 9;
    if (control || (next.code >= 0x80 && next.code < 0xA0)) continue;
    const term_key key = translate_key(static_cast<int>(next.code), true, false);
    if (key.kind == term_key_kind::pipeline)
      events.insert(events.end(), key.events.begin(), key.events.end());
  }
  const term_key enter = translate_key('\r', true, false);
  events.insert(events.end(), enter.events.begin(), enter.events.end());
  return events;
}
