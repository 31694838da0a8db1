#include "window/win32/key_message_codes.h"

#include "runtime/front_end.h"

int32_t key_down_code(bool typing_key, typed_characters typed, bool ctrl) {
  if (typed.count < 0) return key_code_zero_char;
  if (typed.count == 0) return typing_key ? key_code_zero_char : 0;
  // Two or more: a dead key's accent that did not combine, and the character; freeglut
  // reports those as they come.
  if (typed.count > 1) return 0;
  const char16_t c = typed.first;
  if (c > 0xFF) return key_code_zero_char;
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return ctrl && c >= ' ' && c <= '~' && !letter ? c : 0;
}
