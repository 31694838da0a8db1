#include "window/x11/keysym_codes.h"

#include <X11/keysym.h>

#include "runtime/front_end.h"

namespace {

// Keysyms with a code of their own, beside the characters.
struct named_key {
  uint32_t keysym;
  int32_t code;
};

constexpr int32_t delete_code = 0x5300;

constexpr named_key named_keys[] = {
    {XK_BackSpace, 8},        {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},  // Tab under Shift; Shift itself comes from held_keys
    {XK_Return, 13},          {XK_KP_Enter, 13},
    {XK_Escape, 27},          {XK_KP_Space, 32},
    {XK_KP_Tab, 9},           {XK_KP_Multiply, '*'},
    {XK_KP_Add, '+'},         {XK_KP_Separator, ','},
    {XK_KP_Subtract, '-'},    {XK_KP_Decimal, '.'},
    {XK_KP_Divide, '/'},      {XK_KP_Equal, '='},
    {XK_Home, 0x4700},        {XK_KP_Home, 0x4700},
    {XK_Up, 0x4800},          {XK_KP_Up, 0x4800},
    {XK_Prior, 0x4900},       {XK_KP_Prior, 0x4900},
    {XK_Left, 0x4B00},        {XK_KP_Left, 0x4B00},
    {XK_Right, 0x4D00},       {XK_KP_Right, 0x4D00},
    {XK_End, 0x4F00},         {XK_KP_End, 0x4F00},
    {XK_Down, 0x5000},        {XK_KP_Down, 0x5000},
    {XK_Next, 0x5100},        {XK_KP_Next, 0x5100},
    {XK_Insert, 0x5200},      {XK_KP_Insert, 0x5200},
    {XK_Delete, delete_code}, {XK_KP_Delete, delete_code},
    {XK_F11, 0x8500},         {XK_F12, 0x8600},
};

bool is_dead_key(uint32_t keysym) {
  return keysym >= XK_dead_grave && keysym <= XK_dead_greek;
}

// A keysym that stands for a character: Latin-1 directly, the other legacy character sets
// below the function keys, and Unicode keysyms. Returns the character, or -1 for none.
int64_t character_of(uint32_t keysym) {
  constexpr uint32_t unicode = 0x01000000;
  if (keysym >= unicode && keysym <= unicode + 0x10FFFF) return keysym - unicode;
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return keysym;
  if (keysym >= 0x100 && keysym < 0xFE00) return 0x100;  // some character of another script
  return -1;
}

}  // namespace

int32_t keysym_key_code(uint32_t keysym) {
  if (keysym >= XK_F1 && keysym <= XK_F10) return static_cast<int32_t>(0x3B + keysym - XK_F1) * 256;
  for (const named_key& key : named_keys) {
    if (key.keysym == keysym) return key.code;
  }
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<int32_t>('0' + keysym - XK_KP_0);
  // A dead key types nothing of its own, but it is a key press all the same.
  if (is_dead_key(keysym)) return key_code_zero_char;
  const int64_t character = character_of(keysym);
  if (character < 0) return 0;
  // The code page of the game's screen is shown only for the characters the layout gives as
  // single bytes (Latin-1); every other character still counts as a key.
  if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF))
    return static_cast<int32_t>(character);
  return key_code_zero_char;
}
