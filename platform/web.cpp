// The browser's own services (emscripten, WebAssembly with threads), beside the POSIX ones of
// posix.cpp: the page's clock, the futex calls of the wasm atomics, and the end of the process
// through emscripten_force_exit, since _exit on a worker ends that worker alone. There is no program file,
// and no extended precision to ask for. An integer division by zero traps rather than raising a signal: the
// page reports the trap (web/page.js).
#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>

#include "platform/futex.h"
#include "platform/platform.h"

namespace platform {

// performance.now() of the page, which every worker reads against the same origin.
int64_t monotonic_ms() {
  return static_cast<int64_t>(emscripten_get_now());
}

// The futex calls of the wasm atomics. (libc++'s atomic wait polls in steps of milliseconds;
// these wake within microseconds.)
void futex_wait(std::atomic<uint32_t>& word, uint32_t expected, int ms) {
  emscripten_futex_wait(&word, expected, static_cast<double>(ms));
}

void futex_wake_all(std::atomic<uint32_t>& word) {
  emscripten_futex_wake(&word, INT_MAX);
}

namespace {
std::atomic<void (*)()> last_exit_step{nullptr};

// Ends every thread of the page at once; the page's onExit shows the end with the code.
[[noreturn]] void force_exit(int code) {
  emscripten_force_exit(code);
  // A worker's force_exit hands the exit to the page's thread and comes back; the worker
  // ends with the others.
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}
}  // namespace

void before_exit(void (*last_step)()) {
  last_exit_step = last_step;
}

void end_on_display_lost(const char* reason) {
  std::fprintf(stderr, "gloamfiend: %s\n", reason);
  force_exit(display_lost_exit_code);
}

// A fault does not reach here in the browser (a wasm trap ends the whole program and the page
// reports it); kept for the contract.
void end_on_fault(int code, const char* caption, const char* text) {
  if (auto last_step = last_exit_step.exchange(nullptr)) last_step();
  std::fprintf(stderr, "%s\n%s\n", caption, text);
  force_exit(code);
}

// A page cannot start a process; like end_on_fault, kept for the contract.
void end_on_fault_after_running_again(const char* const*, int code, const char* caption, const char* text) {
  end_on_fault(code, caption, text);
}

void exit_process(int code) {
  if (auto last_step = last_exit_step.exchange(nullptr)) last_step();
  std::fflush(nullptr);
  force_exit(code);
}

// The page has no program file.
std::string program_path() {
  return {};
}

// WebAssembly has doubles only; long double is a software float of 128 bits already.
void use_extended_precision() {}

}  // namespace platform
