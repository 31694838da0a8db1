#include "tests/support/fake_platform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

std::mutex fake_mutex;  // guards the boxes and the key state
std::vector<fake::shown_box> boxes;
front_end::box_answer next_answer = front_end::box_answer::yes;
key_state keys;

std::atomic<bool> virtual_clock{false};
std::atomic<int64_t> virtual_now{0};
std::atomic<int64_t> clock_offset{0};
std::atomic<int64_t> calendar_epoch{1'700'000'000};
std::atomic<bool> calendar_in_ms{true};
std::atomic<bool> ended{false};
std::atomic<int> ended_code{0};
std::atomic<void (*)(platform::fault_origin)> fault_handler{nullptr};
std::atomic<bool> ended_on_fault{false};

// sleep_until_woken: the wake-up count and the sleepers wait on it under wake_mutex. A waker
// takes the mutex only when someone sleeps (see the real platform for why that is safe).
std::mutex wake_mutex;
std::condition_variable woken;
std::atomic<uint32_t> wake_count{0};
std::atomic<int> sleepers{0};
std::atomic<uint64_t> sleeps_begun{0};
std::atomic<bool> wake_only{false};

void wake_all() {
  ++wake_count;
  if (sleepers.load() > 0) {
    { std::lock_guard lock(wake_mutex); }
    woken.notify_all();
  }
}

int64_t real_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace fake {

void reset() {
  // The floors ask the fake front end, as prepare_runtime routes them to the real one.
  route_message_boxes(front_end::message_box);
  read_key_state_from(front_end::query_key_state, front_end::query_lock_state);
  std::lock_guard lock(fake_mutex);
  boxes.clear();
  next_answer = front_end::box_answer::yes;
  keys = {};
  virtual_clock = false;
  virtual_now = 0;
  // The fake calendar's second ends 1 ms after the start, so that timer_start's wait for the
  // next calendar second, where the calendar counts whole seconds, takes a moment instead of
  // up to a second.
  clock_offset = 999 - real_ms();
  calendar_epoch = 1'700'000'000;
  calendar_in_ms = true;
  ended = false;
  ended_code = 0;
  fault_handler = nullptr;
  ended_on_fault = false;
  wake_only = false;
}

void use_virtual_clock(int64_t start_ms) {
  virtual_now = start_ms;
  virtual_clock = true;
}

void advance_ms(int64_t ms) {
  if (virtual_clock.load())
    virtual_now += ms;
  else
    clock_offset += ms;
}

void wake_only_sleeps() {
  wake_only = true;
}

int sleeping_until_woken() {
  return sleepers.load();
}

uint64_t sleeps_until_woken_begun() {
  return sleeps_begun.load();
}

void set_calendar_epoch(int64_t seconds) {
  calendar_epoch = seconds;
}

void calendar_counts_ms(bool counts) {
  calendar_in_ms = counts;
}

std::vector<shown_box> shown_boxes() {
  std::lock_guard lock(fake_mutex);
  return boxes;
}

void set_box_answer(front_end::box_answer answer) {
  std::lock_guard lock(fake_mutex);
  next_answer = answer;
}

void set_key_state(const key_state& state) {
  std::lock_guard lock(fake_mutex);
  keys = state;
}

bool process_ended() {
  return ended.load();
}
int exit_code() {
  return ended_code.load();
}

void end_process() {
  ended = true;
  wake_all();
}

void raise_arithmetic_fault(platform::fault_origin origin) {
  if (auto handler = fault_handler.load()) handler(origin);
}

bool front_end_ended_on_fault() {
  return ended_on_fault.load();
}

}  // namespace fake

namespace platform {

int64_t monotonic_ms() {
  return virtual_clock.load() ? virtual_now.load() : real_ms() + clock_offset.load();
}

bool calendar_seconds(int64_t& seconds) {
  if (virtual_clock.load()) virtual_now += 1;
  const int64_t now = monotonic_ms();
  seconds = calendar_epoch.load() + (now >= 0 ? now / 1000 : -((999 - now) / 1000));
  return true;
}

bool calendar_ms(int64_t& ms) {
  if (!calendar_in_ms.load()) return false;
  ms = calendar_epoch.load() * 1000 + monotonic_ms();
  return true;
}

bool local_time_of_day(int64_t seconds, int& hour, int& minute, int& second) {
  const int64_t of_day = ((seconds % 86400) + 86400) % 86400;
  hour = static_cast<int>(of_day / 3600);
  minute = static_cast<int>(of_day / 60 % 60);
  second = static_cast<int>(of_day % 60);
  return true;
}

void sleep_ms(int ms) {
  if (ended.load()) throw fake::thread_ended{};
  if (virtual_clock.load()) {
    virtual_now += ms;
    std::this_thread::yield();
  } else if (ms <= 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  if (ended.load()) throw fake::thread_ended{};
}

uint32_t wake_mark() {
  return wake_count.load();
}

// On the virtual clock a sleep that no wake cuts short takes its whole length at once, as
// sleep_ms does.
void sleep_until_woken(uint32_t mark, int ms) {
  if (ended.load()) throw fake::thread_ended{};
  if (wake_count.load() != mark) return;
  if (virtual_clock.load() || ms <= 0) {
    sleep_ms(ms);
    return;
  }
  {
    std::unique_lock lock(wake_mutex);
    ++sleepers;
    ++sleeps_begun;
    const auto cut_short = [mark] { return wake_count.load() != mark || ended.load(); };
    if (wake_only.load())
      woken.wait(lock, cut_short);
    else
      woken.wait_for(lock, std::chrono::milliseconds(ms), cut_short);
    --sleepers;
  }
  if (ended.load()) throw fake::thread_ended{};
}

void wake_sleepers() {
  wake_all();
}

void end_on_fault(int code, const char*, const char*) {
  exit_process(code);
}

void exit_process(int code) {
  ended_code = code;
  ended = true;
  wake_all();
  throw fake::process_exit{code};
}

std::string program_path() {
  return {};
}
bool change_directory(const std::string&) {
  return true;
}

void route_arithmetic_fault(void (*handler)(fault_origin)) {
  fault_handler = handler;
}

void end_on_fault_after_running_again(const char* const*, int code, const char* caption, const char* text) {
  end_on_fault(code, caption, text);
}
void use_extended_precision() {}

}  // namespace platform

// The fake front end: boxes and the keyboard's state under the tests' control; it shows nothing.
namespace front_end {

void prepare(int, char**) {}
void run(int, char**) {}
const char* usage() {
  return "";
}

void end_on_fault(int code, const char* caption, const char* text) {
  ended_on_fault = true;
  platform::end_on_fault(code, caption, text);
}

box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons) {
  std::lock_guard lock(fake_mutex);
  boxes.push_back({std::string(caption), std::string(text), buttons});
  return buttons == box_buttons::ok ? box_answer::ok : next_answer;
}

key_state query_key_state() {
  std::lock_guard lock(fake_mutex);
  return keys;
}

lock_state query_lock_state() {
  std::lock_guard lock(fake_mutex);
  return {keys.caps_lock_on, keys.num_lock_on};
}

}  // namespace front_end
