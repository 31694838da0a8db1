// The record of the game window's keys that are down, which each window system's key source
// feeds: pure, so it can be tested without a window.
#pragma once

#include <array>
#include <cstdint>

// The keys of the game window that are down, by the window system's key number (0 to 255), each with the code
// it went down with. The window system repeats a held key as presses, and delivers the release of a key
// pressed elsewhere (before the window had the keyboard); this record decides which of those the pipeline
// sees.
class keys_down {
 public:
  // Whether this press is reported: every press of an ordinary key (a held key repeats), but
  // only the first of a modifier key, which goes down once and comes up once.
  bool press(uint8_t key, int32_t code, bool modifier);
  // The code the key went down with, and the key is up again; 0 when it was not down here,
  // and then its release is not reported.
  int32_t release(uint8_t key);
  // The window system's own record of a key, where its character comes separately from its key
  // messages (Windows): whether its last key message was a press. A character that comes while
  // its key is up (Windows types Alt+number pad's character as Alt comes up, with Alt's key)
  // is reported as a press and a release at once and not recorded by press, where it would
  // make the key's next press a repeat.
  void key_message(uint8_t key, bool down) { message_down_[key] = down; }
  bool character_without_its_key(uint8_t key) const { return !message_down_[key]; }
  // Takes every key up (the window lost the keyboard, so their releases go elsewhere), calling
  // report with each code, by key number.
  template <typename Report>
  void release_all(Report report) {
    message_down_.fill(false);
    for (int32_t& code : codes_) {
      if (code == 0) continue;
      const int32_t released = code;
      code = 0;
      report(released);
    }
  }

 private:
  std::array<int32_t, 256> codes_{};
  std::array<bool, 256> message_down_{};
};
