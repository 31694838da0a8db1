// The key_hit_codes of the window's key events: pure mappings and the record of the keys that
// are down, which the window layer feeds with what the X server reports, so they can be tested
// without a window.
#pragma once

#include <array>
#include <cstdint>

// The code of a key by the keysym the keyboard layout gives it, read without Ctrl (so Ctrl+Space
// is Space and Ctrl+3 is 3, as for every key of the key table's Ctrl column). A character
// outside the code page (a letter of a non-Latin layout, a dead key) is a key that produces
// character code 0. 0: the key reaches neither queue (a lock or modifier keysym, a key the
// game has no code for).
int32_t keysym_key_code(uint32_t keysym);

// The keys of the game window that are down, by key number (0 to 255), each with the code it
// went down with. The window system repeats a held key as presses, and delivers the release
// of a key pressed elsewhere (before the window had the keyboard); this record decides which
// of those the pipeline sees.
class keys_down {
 public:
  // Whether this press is reported: every press of an ordinary key (a held key repeats), but
  // only the first of a modifier key, which goes down once and comes up once.
  bool press(uint8_t key, int32_t code, bool modifier);
  // The code the key went down with, and the key is up again; 0 when it was not down here,
  // and then its release is not reported.
  int32_t release(uint8_t key);
  // Takes every key up (the window lost the keyboard, so their releases go elsewhere), calling
  // report with each code, by key number.
  template <typename Report>
  void release_all(Report report) {
    for (int32_t& code : codes_) {
      if (code == 0) continue;
      const int32_t released = code;
      code = 0;
      report(released);
    }
  }

 private:
  std::array<int32_t, 256> codes_{};
};
