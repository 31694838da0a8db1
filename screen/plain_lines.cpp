/*
 * Builds the lines for settled screens and message boxes as strings and prints nothing itself.
 * Changing code page 437 bytes into UTF-8 or ASCII is a separate step, readable_text.
 */
#include "screen/plain_lines.h"

#include "screen/text_view.h"

// Minutes are not folded into hours: 3605 seconds give "[60:05 left]".
std::string time_left_text(int64_t seconds) {
  const int64_t rest = seconds % 60;
  return "[" + std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest) + " left]";
}

std::string plain_text(const settled_screen& screen) {
  std::string text;
  for (const std::string& line : screen.lines) text += line + "\n";
  if (!screen.prompt.empty()) {
    // A clock text that does not read as minutes and seconds is left out, and the prompt stands
    // alone.
    if (const auto seconds = clock_text_seconds(screen.clock)) text += time_left_text(*seconds) + " ";
    text += screen.prompt;
  }
  return text;
}

std::string plain_box(std::string_view caption, std::string_view text, front_end::box_buttons buttons) {
  std::string box = std::string(caption) + "\n" + std::string(text);
  if (!text.ends_with('\n')) box += "\n";
  return box + box_question(buttons);
}

std::string box_question(front_end::box_buttons buttons) {
  return buttons == front_end::box_buttons::ok ? "[Enter] " : "[Y or N, then Enter] ";
}

std::string readable_text(std::string_view cp437, bool utf8) {
  std::string out;
  out.reserve(cp437.size());
  for (const char byte : cp437) {
    const auto code = static_cast<uint8_t>(byte);
    if (code == '\n' || (code >= 0x20 && code < 0x7F)) {
      out += byte;
    } else if (!utf8) {
      out += '?';
    } else {
      const char32_t c = cp437_to_unicode(code);
      if (c < 0x80) {
        out += static_cast<char>(c);
        continue;
      }
      if (c < 0x800) {
        // Two bytes below U+0800: 0x82 is U+00E9 and becomes C3 A9. Above that three: 0xC4 is
        // U+2500 and becomes E2 94 80.
        out += static_cast<char>(0xC0 | (c >> 6));
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      }
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
