/*
 * Gives each key's release the code its press recorded.
 */
#include "input/keys_down.h"

bool keys_down::press(uint8_t key, int32_t code, bool modifier) {
  if (modifier && codes_[key] != 0) return false;
  // An ordinary key's repeat overwrites the code, so release returns the latest.
  codes_[key] = code;
  return true;
}

int32_t keys_down::release(uint8_t key) {
  const int32_t code = codes_[key];
  codes_[key] = 0;
  return code;
}
