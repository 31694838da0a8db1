// Windows: clocks, sleeps, process exit, program path and the division fault.
#include <windows.h>
// timeapi.h needs the types of windows.h.
#include <timeapi.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

// 100 ns intervals from 1601-01-01 (FILETIME's origin) to 1970-01-01.
constexpr int64_t filetime_unix_origin = 116444736000000000;
constexpr int64_t filetime_per_second = 10000000;

int64_t counter_frequency() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  return frequency;
}

// Windows sleeps in ticks of the system timer, 15.6 ms unless a program asks for finer
// ones; the waits here are 1 to 16 ms (a 9 ms slice must not become 15.6), so the process
// asks for 1 ms once, for its whole life.
void use_fine_timer() {
  static const bool asked = [] { return timeBeginPeriod(1) == TIMERR_NOERROR; }();
  (void)asked;
}

}  // namespace

int64_t monotonic_ms() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  const int64_t frequency = counter_frequency();
  // Split so that counter * 1000 cannot overflow.
  return counter.QuadPart / frequency * 1000 + counter.QuadPart % frequency * 1000 / frequency;
}

bool calendar_seconds(int64_t& seconds) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const int64_t ticks = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  seconds = (ticks - filetime_unix_origin) / filetime_per_second;
  return true;
}

// The precise system time counts in 100 ns steps (Windows 8 and later), where the plain one
// steps with the system timer.
bool calendar_ms(int64_t& ms) {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const int64_t ticks = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  ms = (ticks - filetime_unix_origin) / (filetime_per_second / 1000);
  return true;
}

bool local_time_of_day(int64_t seconds, int& hour, int& minute, int& second) {
  const uint64_t ticks = static_cast<uint64_t>(seconds * filetime_per_second + filetime_unix_origin);
  const FILETIME utc_file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&utc_file, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return false;
  hour = local.wHour;
  minute = local.wMinute;
  second = local.wSecond;
  return true;
}

void sleep_ms(int ms) {
  use_fine_timer();
  Sleep(ms <= 0 ? 0 : static_cast<DWORD>(ms));
}

namespace {

// Sleeps that other threads cut short wait on the wake count's address (WaitOnAddress): a
// sleeper still holds the mark it read, so a wake that comes between its look and its sleep
// is not lost.
std::atomic<uint32_t> wake_count{0};
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
              std::atomic<uint32_t>::is_always_lock_free);

std::atomic<void (*)()> last_exit_step{nullptr};

}  // namespace

uint32_t wake_mark() {
  return wake_count.load();
}

void sleep_until_woken(uint32_t mark, int ms) {
  use_fine_timer();
  if (ms <= 0) {
    Sleep(0);
    return;
  }
  // Returns at the time-out, on a wake, or at once when the count has moved on; every one of
  // them ends this sleep.
  WaitOnAddress(&wake_count, &mark, sizeof mark, static_cast<DWORD>(ms));
}

void wake_sleepers() {
  ++wake_count;
  WakeByAddressAll(&wake_count);
}

void before_exit(void (*last_step)()) {
  last_exit_step = last_step;
}

void end_on_display_lost(const char* reason) {
  std::fprintf(stderr, "gloamfiend: %s\n", reason);
  exit_process(display_lost_exit_code);
}

void end_on_fault(int code, const char* caption, const char* text) {
  if (auto last_step = last_exit_step.exchange(nullptr)) last_step();
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  for (const char* part : {caption, "\n", text, "\n"}) {
    DWORD written = 0;
    WriteFile(error, part, static_cast<DWORD>(std::strlen(part)), &written, nullptr);
  }
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  for (;;) Sleep(INFINITE);  // the call does not return for the current process
}

void exit_process(int code) {
  if (auto last_step = last_exit_step.exchange(nullptr)) last_step();
  std::fflush(nullptr);
  // TerminateProcess runs nothing of the process on the way out: no atexit handlers and no
  // DLL detach routines (freeglut's, the GL driver's), which could otherwise race with the
  // threads still running.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  for (;;) Sleep(INFINITE);  // the call does not return for the current process
}

namespace {

// Appends argument to the command line at its end (of room bytes in all), quoted as the C
// runtime's parser takes it apart again: backslashes before a quote, and at the end, doubled;
// a quote escaped. False when it does not fit.
bool append_argument(char* line, size_t& end, size_t room, const char* argument) {
  const auto put = [&](char c) {
    if (end + 1 >= room) return false;
    line[end++] = c;
    return true;
  };
  if (end > 0 && !put(' ')) return false;
  if (!put('"')) return false;
  for (const char* c = argument;; ++c) {
    size_t backslashes = 0;
    while (*c == '\\') {
      ++backslashes;
      ++c;
    }
    const size_t doubled = *c == '"' || *c == '\0' ? 2 * backslashes : backslashes;
    for (size_t i = 0; i < doubled; ++i)
      if (!put('\\')) return false;
    if (*c == '\0') break;
    if (*c == '"' && !put('\\')) return false;
    if (!put(*c)) return false;
  }
  if (!put('"')) return false;
  line[end] = '\0';
  return true;
}

}  // namespace

// Windows has no fork: the program starts again through CreateProcess, which takes locks of
// the process (its heap's among them) and would wait for ever on one the faulting thread
// held. A division fault is an instruction of the program's own code, which holds none of
// them while it divides; everything before the call is done on the stack, without the heap.
void end_on_fault_after_running_again(const char* const* arguments, int code, const char* caption,
                                      const char* text) {
  char path[MAX_PATH];
  char line[2048] = "";
  size_t end = 0;
  bool fits = true;
  for (const char* const* argument = arguments; fits && *argument; ++argument)
    fits = append_argument(line, end, sizeof line, *argument);
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (fits && length > 0 && length < sizeof path &&
      CreateProcessA(path, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  end_on_fault(code, caption, text);
}

std::string program_path() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: try again with more room
  }
}

bool change_directory(const std::string& path) {
  return SetCurrentDirectoryA(path.c_str()) != 0;
}

namespace {

std::atomic<void (*)(fault_origin)> fault_handler{nullptr};

LONG CALLBACK on_exception(EXCEPTION_POINTERS* exception) {
  const DWORD code = exception->ExceptionRecord->ExceptionCode;
  if (code != EXCEPTION_INT_DIVIDE_BY_ZERO && code != EXCEPTION_INT_OVERFLOW)
    return EXCEPTION_CONTINUE_SEARCH;
  // An exception is always the faulting thread's own: no other program can send one.
  if (auto handler = fault_handler.load()) handler(fault_origin::this_thread);
  // The handler ends the process; if it ever returns, the faulting instruction would run
  // again, so end here instead.
  exit_process(static_cast<int>(code));
}

}  // namespace

void route_arithmetic_fault(void (*handler)(fault_origin)) {
  // Windows reports an integer division by zero (and INT_MIN / -1) as an exception, not as a
  // signal; a vectored handler sees it first, on the faulting thread.
  static const bool installed = AddVectoredExceptionHandler(1, on_exception) != nullptr;
  (void)installed;
  fault_handler = handler;
}

void use_extended_precision() {
  // Threads on 64-bit Windows start with the x87 unit at 53-bit precision; long double
  // arithmetic needs the full 64-bit significand (precision control bits 8-9 set).
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control |= 0x0300;
  __asm__ volatile("fldcw %0" : : "m"(control));
}

}  // namespace platform
