#include "window/glut_key_codes.h"

#include "runtime/front_end.h"

int32_t character_key_code(unsigned char key, bool ctrl, bool shift) {
  int32_t code = key;
  if (ctrl) {
    // Ctrl+Enter arrives as line feed and stays Enter; it is not Ctrl+M.
    if (code == 10)
      code = 13;
    else if (code >= 1 && code <= 26)
      code += shift ? 64 : 96;
  }
  if (code == 127) code = 21248;
  return code;
}

bool shift_for_character(bool reported_shift, bool held_shift, bool caps_lock_on) {
  return held_shift || (reported_shift && !caps_lock_on);
}

int32_t special_key_code(int glut_key) {
  if (glut_key >= 1 && glut_key <= 10) return (0x3B + glut_key - 1) * 256;  // F1 to F10
  switch (glut_key) {
    case 11:
      return 0x8500;  // F11
    case 12:
      return 0x8600;  // F12
    case 100:
      return 0x4B00;  // Left
    case 101:
      return 0x4800;  // Up
    case 102:
      return 0x4D00;  // Right
    case 103:
      return 0x5000;  // Down
    case 104:
      return 0x4900;  // Page Up
    case 105:
      return 0x5100;  // Page Down
    case 106:
      return 0x4700;  // Home
    case 107:
      return 0x4F00;  // End
    case 108:
      return 0x5200;  // Insert
    case 112:
      return key_left_shift;  // GLUT_KEY_SHIFT_L
    case 113:
      return key_right_shift;  // GLUT_KEY_SHIFT_R
    case 114:
      return key_left_ctrl;  // GLUT_KEY_CTRL_L
    case 115:
      return key_right_ctrl;  // GLUT_KEY_CTRL_R
    case 116:
      return key_left_alt;  // GLUT_KEY_ALT_L
    case 117:
      return key_right_alt;  // GLUT_KEY_ALT_R
    default:
      return 0;
  }
}
