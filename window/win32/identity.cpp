// The game window's identity on Windows. The window's class is freeglut's; what a Windows
// desktop shows of the game is its icons, the small one in the title bar and the large one in
// the task switcher.
#include <windows.h>

#include <vector>

#include "window/window_system.h"

namespace {

// A Windows icon of one run of the _NET_WM_ICON layout (width, height, then 0xAARRGGBB
// pixels, which lie in memory as the blue, green, red, alpha bytes a 32-bit icon takes); the
// mask is all clear, so the alpha decides. nullptr when no run has that size.
HICON icon_of_size(const window_system::window_identity& identity, uint32_t side) {
  for (size_t at = 0; at + 2 <= identity.icon_items;) {
    const uint32_t width = identity.icon[at], height = identity.icon[at + 1];
    if (width == side && height == side) {
      // The mask's rows are padded to 16 bits.
      const std::vector<BYTE> mask(((side + 15) / 16) * 2 * side, 0);
      return CreateIcon(nullptr, static_cast<int>(side), static_cast<int>(side), 1, 32, mask.data(),
                        reinterpret_cast<const BYTE*>(identity.icon + at + 2));
    }
    at += 2 + size_t{width} * height;
  }
  return nullptr;
}

}  // namespace

void window_system::name_current_window(const window_identity& identity) {
  const HWND window = WindowFromDC(wglGetCurrentDC());
  if (!window) return;
  if (HICON small_icon = icon_of_size(identity, 16))
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
  if (HICON large_icon = icon_of_size(identity, 32))
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon));
}
