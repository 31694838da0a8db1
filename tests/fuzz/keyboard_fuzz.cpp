// Fuzzes the keyboard pipeline with random sequences of press_key, release_key (single keys
// and floods of one key), read_key and key_hit, against a small model of the two queues:
// - key_hit_queue: every press that is not swallowed and every release, in order; at most
//   8,191 codes, the oldest dropped when it is full;
// - key_buffer: the pair of each queued press that has one, in order; at most 15 pairs, the
//   newest dropped when it is full;
// - a press is swallowed by Break, by Pause (or Num Lock with Ctrl held), by the press that
//   ends a pause, and by Alt+Enter; held_keys follows presses and releases.
// The pair of a key comes from the key table (key_buffer_pair); the model checks what the
// queues do with it. The buffer's head and tail stay at their PC positions.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "base/flags.h"
#include "input/key_queues.h"
#include "input/key_reads.h"
#include "input/keyboard.h"
#include "tests/support/fake_platform.h"

namespace {

constexpr size_t hit_queue_capacity = 8191;
constexpr size_t key_buffer_capacity = 15;

[[noreturn]] void fail(const char* what, const std::string& operation) {
  std::fprintf(stderr, "after %s: %s\n", operation.c_str(), what);
  std::abort();
}

struct keyboard_model {
  std::vector<int32_t> held;
  bool paused = false;
  std::deque<int32_t> hits;
  std::deque<key_pair> pairs;

  bool is_held(int32_t code) const { return std::find(held.begin(), held.end(), code) != held.end(); }
  key_modifiers modifiers() const {
    return {is_held(key_left_shift) || is_held(key_right_shift),
            is_held(key_left_ctrl) || is_held(key_right_ctrl),
            is_held(key_left_alt) || is_held(key_right_alt)};
  }
  void queue_hit(int32_t code) {
    if (hits.size() == hit_queue_capacity) hits.pop_front();
    hits.push_back(code);
  }

  void press(int32_t code) {
    if (code == 0) code = key_code_zero_char;
    if (!is_held(code)) held.push_back(code);
    if (code == key_break) return;
    if (code == key_pause || (code == key_num_lock && modifiers().ctrl)) {
      paused = true;
      return;
    }
    if (paused) {
      paused = false;
      return;
    }
    if (code == 13 && modifiers().alt) return;
    queue_hit(code);
    if (const auto pair = key_buffer_pair(code, modifiers()); pair && pairs.size() < key_buffer_capacity)
      pairs.push_back(*pair);
  }

  void release(int32_t code) {
    if (code == 0) code = key_code_zero_char;
    held.erase(std::remove(held.begin(), held.end(), code), held.end());
    queue_hit(-code);
  }
};

// Codes with a meaning of their own, and their neighbours.
constexpr int32_t special_codes[] = {0,      8,      9,      13,     27,     32,     49,     65,     97,
                                     122,    127,    255,    256,    18432,  21248,  15104,  34048,  65535,
                                     65536,  100019, 100300, 100301, 100302, 100303, 100304, 100305, 100306,
                                     100307, 100308, 100318, 200013, -1,     -13};

int32_t consume_code(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return in.PickValueInArray(special_codes);
    case 1:
      return in.ConsumeIntegralInRange(0, 255);
    default:  // any code whose release has a negative (no key produces the lowest int32)
      return in.ConsumeIntegralInRange<int32_t>(INT32_MIN + 1, INT32_MAX);
  }
}

std::string as_read_key(const key_pair& pair) {
  if (pair.character == 0 && pair.scan != 0) return std::string{'\0', static_cast<char>(pair.scan)};
  return std::string(1, static_cast<char>(pair.character));
}

void check_buffer_positions(const std::string& operation) {
  const uint8_t head = low_memory_byte(key_buffer_head_address);
  const uint8_t tail = low_memory_byte(key_buffer_tail_address);
  auto valid = [](uint8_t offset) { return offset >= 30 && offset <= 60 && offset % 2 == 0; };
  if (!valid(head) || !valid(tail)) fail("key_buffer head or tail outside 30..60", operation);
  if (low_memory_byte(key_buffer_head_address + 1) != 0 || low_memory_byte(key_buffer_tail_address + 1) != 0)
    fail("the high byte of key_buffer's head or tail is not 0", operation);
}

void check_flags(const keyboard_model& model, int32_t code, const std::string& operation) {
  if ((flags.program_paused.load() != 0) != model.paused)
    fail("program_paused differs from the model", operation);
  if (key_is_held(code == 0 ? key_code_zero_char : code) !=
      model.is_held(code == 0 ? key_code_zero_char : code))
    fail("held_keys differs from the model", operation);
  const key_modifiers real = held_modifiers(), expected = model.modifiers();
  if (real.shift != expected.shift || real.ctrl != expected.ctrl || real.alt != expected.alt)
    fail("the held modifiers differ from the model", operation);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fake::reset();
  fake::use_virtual_clock(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_runtime_flags();
  keyboard_start();
  keyboard_model model;
  FuzzedDataProvider in(data, size);
  while (in.remaining_bytes() > 0) {
    enum { press, release, flood, read, hit, operation_count };
    const int operation = in.ConsumeIntegralInRange(0, operation_count - 1);
    if (operation == press || operation == release || operation == flood) {
      const int32_t code = consume_code(in);
      const int repeats = operation == flood ? in.ConsumeIntegralInRange(1, 9000) : 1;
      const std::string name = std::string(operation == release ? "release_key(" : "press_key(") +
                               std::to_string(code) + ") x" + std::to_string(repeats);
      for (int i = 0; i < repeats; ++i) {
        flags.sleep_wake = 0;
        if (operation == release) {
          release_key(code);
          model.release(code);
        } else {
          press_key(code);
          model.press(code);
          if (flags.sleep_wake.load() == 0) fail("a press did not set sleep_wake", name);
        }
      }
      check_flags(model, code, name);
    } else if (operation == read) {
      const std::string got = read_key();
      std::string expected;
      if (!model.pairs.empty()) {
        expected = as_read_key(model.pairs.front());
        model.pairs.pop_front();
      }
      if (got != expected) fail("read_key gave another pair than the model", "read_key");
    } else {
      const int32_t got = key_hit();
      int32_t expected = 0;
      if (!model.hits.empty()) {
        expected = model.hits.front();
        model.hits.pop_front();
      }
      if (got != expected) fail("key_hit gave another code than the model", "key_hit");
    }
    check_buffer_positions("an operation");
  }
  // Both queues hold exactly what the model holds, in order.
  for (const int32_t expected : model.hits)
    if (key_hit() != expected) fail("key_hit_queue differs from the model", "draining key_hit");
  if (key_hit() != 0) fail("key_hit_queue holds more than the model", "draining key_hit");
  for (const key_pair& expected : model.pairs)
    if (read_key() != as_read_key(expected)) fail("key_buffer differs from the model", "draining read_key");
  if (!read_key().empty()) fail("key_buffer holds more than the model", "draining read_key");
  return 0;
}
