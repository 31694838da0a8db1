// The key watch on the game window on Windows. Keys come from freeglut's keyboard callbacks,
// mended by the key messages of the game window, which the window procedure's subclass
// (hooks.cpp) hands here first; all on the window thread:
// - VK_PAUSE and VK_CANCEL (Ctrl+Break): freeglut has no callback for them.
// - Keys down, by the key (scan code) of the message freeglut reports them from: a modifier
//   goes down once however long Windows repeats it; a release of a key that did not go down
//   here is dropped (a key pressed before the window had the keyboard, or one freeglut
//   misreports: for a key up that is not one of its special keys and has no character, it
//   calls the character callback with the virtual-key code, so Caps Lock's release would
//   arrive as character 20; the lock keys reach the pipeline from their state instead); and
//   the keys held when the window loses the keyboard (WM_KILLFOCUS) come up, since their
//   releases go to another window.
// - Ctrl with a key whose character is not a letter (Ctrl+Space, Ctrl+digit, Ctrl+[, ...):
//   Windows types a control character for some (Ctrl+[ as 27), none for others (Ctrl+1), so
//   freeglut would report the wrong key or a release without a press. The key is reported
//   from the key, press and release, with the character it types without Ctrl, as for every
//   key of the key table's Ctrl column; the character Windows types is dropped.
// - A key whose character the game cannot show (a Cyrillic letter, which in the POSIX locale
//   wine does not type at all) or that types nothing (a dead key): reported from the key with
//   character code 0, as on X11. What a key types is read with ToUnicode's flag that leaves the
//   layout's dead-key state alone, so reading it does not change the next key's character.
// - A character that comes after its key went up (Alt+number pad: the character comes with
//   Alt's release): a press and a release of the character, kept out of the record of the
//   keys held, where it would sit under Alt's key and make the next Alt press a repeat.
// - Backspace: with Ctrl, Windows types character 127 (which the pipeline takes for Delete)
//   and wine types 8 (which it takes for Ctrl+H). Backspace is reported from its key as 8, so
//   Ctrl shows only in the pair, as everywhere else; the character it types is dropped.
#include <windows.h>
// freeglut.h needs the types of windows.h.
#include <GL/freeglut.h>

#include <array>

#include "runtime/front_end.h"
#include "window/glut_key_codes.h"
#include "window/win32/hooks.h"
#include "window/win32/key_message_codes.h"

namespace win32_hooks {

namespace {

// Written once on the window thread before the key watch is installed; read by it there.
window_reports reports{};
// The codes of the keys now down that were reported from the key, by scan code: their
// releases are reported with the same code, and the characters they type are dropped.
std::array<int32_t, 256> down_from_the_key{};
keys_down keys_held;
// The key of the message being handled, for the reports freeglut makes from it.
uint8_t current_key = 0;
// Set while freeglut handles a character message whose key is up.
bool character_after_its_key = false;

constexpr int32_t code_backspace = 8;

UINT scan_code(LPARAM details) {
  return (static_cast<UINT>(details) >> 16) & 0xFF;
}

// The key of a key or character message: its scan code, with the top bit for the extended
// keys (right Ctrl and left Ctrl share a scan code).
uint8_t key_number(LPARAM details) {
  const bool extended = (static_cast<UINT>(details) >> 24) & 1;
  return static_cast<uint8_t>((scan_code(details) & 0x7F) | (extended ? 0x80 : 0));
}

bool is_modifier(int32_t code) {
  return code == key_left_shift || code == key_right_shift || code == key_left_ctrl ||
         code == key_right_ctrl || code == key_left_alt || code == key_right_alt;
}

bool held(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

// ToUnicode's flag that leaves the keyboard's state, and with it a pending dead key, as it was.
constexpr UINT leave_keyboard_state = 0x4;

// A key of the typing area, whose characters come from the layout: a letter or digit key, or
// a punctuation or OEM-specific key (wine gives a letter of a layout it does not know, such as
// a Cyrillic one in the POSIX locale, one of the OEM-specific keys). Not the IME's and
// VK_PACKET's keys, which stand for no key of the keyboard.
bool is_typing_key(WPARAM key) {
  constexpr WPARAM oem_specific_last = 0xF5;
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= VK_OEM_1 && key <= VK_OEM_3) ||
         (key >= VK_OEM_4 && key <= oem_specific_last && key != VK_PROCESSKEY && key != VK_PACKET);
}

// The code a key is reported with from the key itself rather than through freeglut, or 0 for
// a key freeglut reports: Backspace, and what key_down_code takes from the key, with the
// characters it types (without Ctrl when Ctrl is held without AltGr, which is Ctrl with right
// Alt).
int32_t code_from_the_key(WPARAM key, LPARAM details) {
  if (key == VK_BACK) return code_backspace;
  const bool ctrl = held(VK_CONTROL) && !held(VK_MENU);
  BYTE state[256];
  if (!GetKeyboardState(state)) return 0;
  if (ctrl) state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_RCONTROL] = 0;
  WCHAR characters[4] = {};
  const int count =
      ToUnicode(static_cast<UINT>(key), scan_code(details), state, characters, 4, leave_keyboard_state);
  return key_down_code(is_typing_key(key), {count, static_cast<char16_t>(characters[0])}, ctrl);
}

// A release comes up with the code the key gives now (a letter after Shift came up is small
// again), as on X11.
void report(int32_t code, bool is_down) {
  if (character_after_its_key) {
    if (!is_down) return;
    reports.key_down(code);
    reports.key_up(code);
  } else if (is_down) {
    if (keys_held.press(current_key, code, is_modifier(code))) reports.key_down(code);
  } else if (keys_held.release(current_key) != 0) {
    reports.key_up(code);
  }
}

void on_character_key(unsigned char key, bool down) {
  const int reported = glutGetModifiers();
  const bool ctrl = (reported & GLUT_ACTIVE_CTRL) != 0;
  const bool shift = shift_for_character((reported & GLUT_ACTIVE_SHIFT) != 0, held_modifiers().shift,
                                         key_is_held(key_caps_lock));
  report(character_key_code(key, ctrl, shift), down);
}

void on_special_key(int key, bool down) {
  const int32_t code = special_key_code(key);
  if (code != 0) report(code, down);
}

}  // namespace

bool take_key_message(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP ||
      message == WM_CHAR || message == WM_SYSCHAR)
    current_key = key_number(l);
  result = 0;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      keys_held.key_message(current_key, down);
      if (w == VK_PAUSE || w == VK_CANCEL) {
        report(w == VK_PAUSE ? key_pause : key_break, down);
        return true;
      }
      int32_t& from_the_key = down_from_the_key[current_key];
      if (down && from_the_key == 0) from_the_key = code_from_the_key(w, l);
      if (from_the_key != 0) {
        report(from_the_key, down);
        if (!down) from_the_key = 0;
        return true;
      }
      return false;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      if (down_from_the_key[current_key] != 0) return true;
      character_after_its_key = keys_held.character_without_its_key(current_key);
      result = call_freeglut(window, message, w, l);
      character_after_its_key = false;
      return true;
    }
    case WM_KILLFOCUS:
      keys_held.release_all(reports.key_up);
      down_from_the_key.fill(0);
      return false;
    default:
      return false;
  }
}

void install_key_watch(const window_reports& window_reports) {
  reports = window_reports;
  glutKeyboardFunc([](unsigned char key, int, int) { on_character_key(key, true); });
  glutKeyboardUpFunc([](unsigned char key, int, int) { on_character_key(key, false); });
  glutSpecialFunc([](int key, int, int) { on_special_key(key, true); });
  glutSpecialUpFunc([](int key, int, int) { on_special_key(key, false); });
}

}  // namespace win32_hooks
