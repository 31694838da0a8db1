#include "web/field_edit.h"

#include <algorithm>

#include "input/keyboard.h"
#include "web/web_keys.h"

namespace {

// The length in bytes of the UTF-8 character that starts with lead (1 for a stray byte).
size_t character_length(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// The characters of text, each as its UTF-8 bytes.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t at = 0; at < text.size();) {
    const size_t length = std::min(character_length(static_cast<uint8_t>(text[at])), text.size() - at);
    out.push_back(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace

field_edit edit_between(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> old_text = characters(before), new_text = characters(after);
  size_t same = 0;
  while (same < old_text.size() && same < new_text.size() && old_text[same] == new_text[same]) ++same;
  field_edit edit;
  edit.backspaces = static_cast<int32_t>(old_text.size() - same);
  for (size_t i = same; i < new_text.size(); ++i) {
    const std::string_view c = new_text[i];
    if (c == "\r" || c == "\n") {
      edit.keys.push_back(13);
      edit.line_ended = true;
      break;
    }
    if (c == "\t") {
      edit.keys.push_back(9);
      continue;
    }
    // Other control characters type nothing; every other character is what a key event with
    // it for its key gives.
    const auto first = static_cast<uint8_t>(c[0]);
    if (c.size() == 1 && (first < 0x20 || first == 0x7F)) continue;
    if (const int32_t code = dom_key_code("", c, false); code != 0) edit.keys.push_back(code);
  }
  return edit;
}

bool is_one_character(std::string_view key) {
  return !key.empty() && character_length(static_cast<uint8_t>(key[0])) == key.size();
}

void take_back_character(std::string& text) {
  while (!text.empty() && (static_cast<uint8_t>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}
