#include "web/web_keys.h"

#include "runtime/front_end.h"

namespace {

struct named_key {
  std::string_view name;
  int32_t code;
};

// The modifier keys by their place on the keyboard.
constexpr named_key modifier_keys[] = {
    {"ShiftLeft", key_left_shift},    {"ShiftRight", key_right_shift}, {"ControlLeft", key_left_ctrl},
    {"ControlRight", key_right_ctrl}, {"AltLeft", key_left_alt},       {"AltRight", key_right_alt},
};

// The keys with a name of their own (KeyboardEvent.key), beside the characters. The keypad's
// keys with Num Lock off have the names of the keys they stand for.
constexpr named_key named_keys[] = {
    {"Backspace", 8},
    {"Tab", 9},
    {"Enter", 13},
    {"Escape", 27},
    {"Home", 0x4700},
    {"ArrowUp", 0x4800},
    {"PageUp", 0x4900},
    {"ArrowLeft", 0x4B00},
    {"ArrowRight", 0x4D00},
    {"End", 0x4F00},
    {"ArrowDown", 0x5000},
    {"PageDown", 0x5100},
    {"Insert", 0x5200},
    {"Delete", 0x5300},
    {"F11", 0x8500},
    {"F12", 0x8600},
    {"Dead", key_code_zero_char},
};

// The one character of key in UTF-8, or -1 when key is not a single character (a name).
int32_t single_character(std::string_view key) {
  if (key.empty()) return -1;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(key[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  int32_t value = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return -1;
  }
  if (key.size() != length) return -1;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return -1;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  return value;
}

}  // namespace

int32_t dom_key_code(std::string_view code, std::string_view key, bool ctrl) {
  for (const named_key& modifier : modifier_keys) {
    if (modifier.name == code) return modifier.code;
  }
  // Ctrl+Pause is Break; the browser names it Cancel.
  if (code == "Pause" || key == "Pause" || key == "Cancel")
    return ctrl || key == "Cancel" ? key_break : key_pause;
  if (key.size() >= 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    const std::string_view number = key.substr(1);
    if (number.size() == 1) return (0x3B + (number[0] - '1')) * 256;
    if (number == "10") return 0x4400;
  }
  for (const named_key& named : named_keys) {
    if (named.name == key) return named.code;
  }
  const int32_t character = single_character(key);
  if (character < 0) return 0;
  // The code page of the game's screen is shown only for the characters it shares with
  // Latin-1; every other character still counts as a key.
  if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF)) return character;
  return key_code_zero_char;
}
