// End-to-end harness: a private Xvfb, the real program in a real window, real key events
// through XTest, captures of the window's pixels, the close request and the exit code.
// By default no window manager runs, so the harness places windows itself and sends
// WM_DELETE_WINDOW; a setup can run a window manager or two monitors instead (use_server).
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/poll_until.h"

namespace e2e {

// The Xvfb of this test binary (1920x1080, 24 bit, -noreset), started on first use on a free
// display and stopped when the binary ends. client() is the harness's own connection.
Display* client();
const std::string& display_name();

// Ends the X server at once with SIGKILL, as the end of a desktop session would; the next use
// of the harness starts a new one (on another display).
void kill_server();

// The X server the harness runs, and what runs on it.
struct server_setup {
  std::vector<std::string> xvfb_arguments;  // more arguments for Xvfb
  std::string window_manager;               // run on the server ("openbox", "metacity"); none if empty
  bool two_monitors = false;  // Xorg's dummy driver, two 1920x1080 monitors side by side, not Xvfb
  bool operator==(const server_setup&) const = default;
};
// Servers from now on follow setup: a running server of another setup is stopped and one of
// this setup started. Returns why it could not start, or an empty string.
std::string use_server(const server_setup& setup);
// Whether the setup in force runs a window manager.
bool window_manager_running();

// Where a built binary lies: GLOAM_BINARY_DIR/name, or, to test the Windows build,
// $GLOAM_E2E_WINDOWS_PROGRAMS/name.exe.
std::string binary_path(const std::string& name);
// Whether the programs under test are the Windows build's, run under wine.
bool testing_windows_build();
// Beyond this many milliseconds from a close request (or the display's loss) to the end of
// the process, the ending counts as a hang. A Windows program under wine ends through wine's
// teardown of the process, and any program on a loaded machine can take seconds.
int close_hang_ms();

struct geometry {
  int x, y, width, height;
};

class program {
 public:
  // Starts path with args on the harness's display, with the environment's NAME=value entries
  // of extra_environment added; standard output and error go to files. With
  // $GLOAM_E2E_LAUNCHER set (the Windows build's wine-run), the launcher runs path.
  explicit program(const std::string& path, const std::vector<std::string>& args = {},
                   const std::vector<std::string>& extra_environment = {});
  ~program();  // kills the process if it still runs
  program(const program&) = delete;
  program& operator=(const program&) = delete;

  // Waits for the program's mapped top-level window with this title; without a window manager
  // moves it to 0,0 and gives it the keyboard focus, as a manager would. None after timeout_ms.
  Window wait_for_window(const std::string& title = "Untitled", int timeout_ms = 30000);

  // The exit code (128 + signal number for a signal) once the process has ended; nullopt if
  // it still runs after timeout_ms.
  std::optional<int> wait_exit(int timeout_ms);
  bool running();

  std::string standard_output() const;
  std::string standard_error() const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
  std::string out_path_, err_path_;
};

// A top-level window with this title (only a mapped one unless any_state), or None.
Window find_window(const std::string& title, bool any_state = false);
// Waits for find_window to succeed; None after timeout_ms.
Window wait_for_window_titled(const std::string& title, int timeout_ms);

void focus(Window window);
// Real key events from the X server's XTest device. Keysyms from <X11/keysym.h>.
void key_down(KeySym key);
void key_up(KeySym key);
void tap(KeySym key);
// A physical key by its key number (as the US layout numbers them, found with us_key), for
// layouts on which the keysym names another key or none.
KeyCode us_key(KeySym key_on_us_layout);
void key_code_down(KeyCode code);
void key_code_up(KeyCode code);
// Sets the keyboard layout of the harness's X server with setxkbmap; false when it fails.
bool set_layout(const std::string& layout);
// Types text: each character pressed and released; capitals and shifted symbols with Shift_L.
void type_text(const std::string& text);

// The window manager's close request (WM_PROTOCOLS / WM_DELETE_WINDOW), sent to the window;
// under a window manager asked of the manager (_NET_CLOSE_WINDOW), which sends it. A window
// that has gone away gets nothing.
void send_close_request(Window window);

// Position on the screen and size of the window's inside.
geometry window_geometry(Window window);
// The window's pixels as on the screen, RGB 3 bytes per pixel, clipped to the screen.
std::vector<uint8_t> capture(Window window, int& width, int& height);
// A rectangle of the screen, RGB.
std::vector<uint8_t> capture_screen(int x, int y, int width, int height);

// The 16 standard VGA colours, 0xAARRGGBB, as the player sees them: the test's own oracle.
extern const uint32_t vga_colors[16];

using ::poll_until;

}  // namespace e2e
