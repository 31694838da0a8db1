#include "tests/window/harness.h"
#include "tests/support/poll_until.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace e2e {

const uint32_t vga_colors[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                 0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

namespace {

// Xorg's dummy driver with room for two 1920x1080 monitors side by side.
const char* const dummy_xorg_config = R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3840 1080
  EndSubSection
EndSection
)";

// Starts argv with standard output and error to output_path (or /dev/null); it ends with us.
pid_t spawn(const std::vector<std::string>& argv, const std::string& output_path = "/dev/null") {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// The window a root property names, if that window names itself the same way (a live manager).
bool manager_running(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  auto named = [&](Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window value = None;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1)
      value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return value;
  };
  const Window manager = named(DefaultRootWindow(display));
  return manager != None && named(manager) == manager;
}

int ignore_x_errors(Display*, XErrorEvent*) {
  return 0;
}

// The private X server of this test binary, and the window manager on it.
struct server {
  pid_t pid = -1;
  pid_t manager_pid = -1;
  std::string name;
  std::string folder;  // Xorg's config and log, twm's configuration
  Display* display = nullptr;

  explicit server(const server_setup& setup) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    const std::string fd = std::to_string(pipe_fds[1]);
    std::vector<std::string> argv;
    if (setup.two_monitors) {
      char folder_template[] = "/tmp/gloam_xorg_XXXXXX";
      if (!mkdtemp(folder_template)) throw std::runtime_error("mkdtemp failed");
      folder = folder_template;
      std::ofstream(folder + "/xorg.conf") << dummy_xorg_config;
      argv = {"Xorg",     "-displayfd",         fd,         "-config",   folder + "/xorg.conf",
              "-logfile", folder + "/Xorg.log", "-noreset", "-nolisten", "tcp"};
    } else {
      argv = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "-noreset", "-nolisten", "tcp"};
      argv.insert(argv.end(), setup.xvfb_arguments.begin(), setup.xvfb_arguments.end());
    }
    // -displayfd makes the server pick a free display itself and write its number to the pipe.
    pid = spawn(argv);
    close(pipe_fds[1]);
    std::string number;
    char c;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) {
      stop(pid);
      throw std::runtime_error(argv[0] + " did not start" +
                               (folder.empty() ? " (is it installed?)" : " (see its log in " + folder + ")"));
    }
    name = ":" + number;
    setenv("DISPLAY", name.c_str(), 1);
    for (int tries = 0; tries < 1000 && !display; ++tries) {
      display = XOpenDisplay(name.c_str());
      if (!display) usleep(10'000);
    }
    if (!display) throw std::runtime_error("cannot connect to " + argv[0] + " " + name);
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor))
      throw std::runtime_error(argv[0] + " has no XTEST extension");
    if (setup.two_monitors) split_into_two_monitors();
    if (!setup.window_manager.empty()) start_manager(setup.window_manager);
  }

  void split_into_two_monitors() {
    const char* const steps[] = {
        "xrandr --setmonitor left 1920/508x1080/286+0+0 none",
        "xrandr --setmonitor right 1920/508x1080/286+1920+0 none",
        "xrandr --output DUMMY0 --off",
        "xrandr --fb 3840x1080",
    };
    for (const char* step : steps)
      if (std::system((std::string(step) + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error(std::string("failed: ") + step);
  }

  void start_manager(const std::string& manager) {
    std::vector<std::string> argv = {manager};
    if (manager == "metacity") argv.push_back("--replace");
    if (manager == "twm") {
      // Without it, twm waits for a click to place each new window.
      if (folder.empty()) {
        char folder_template[] = "/tmp/gloam_twm_XXXXXX";
        if (!mkdtemp(folder_template)) throw std::runtime_error("mkdtemp failed");
        folder = folder_template;
      }
      std::ofstream(folder + "/twmrc") << "RandomPlacement\n";
      argv.insert(argv.end(), {"-f", folder + "/twmrc"});
    }
    manager_pid = spawn(argv);
    // twm declares nothing of EWMH: it is running once it redirects the root's children.
    const auto running = [&] {
      if (manager != "twm") return manager_running(display);
      XWindowAttributes root;
      return XGetWindowAttributes(display, DefaultRootWindow(display), &root) &&
             (root.all_event_masks & SubstructureRedirectMask) != 0;
    };
    if (!poll_until(running, 15000)) throw std::runtime_error(manager + " did not start");
    // A manager names itself (or redirects the root) before it is done starting, and a map
    // request that comes meanwhile may be lost (openbox drops it: the window stays unmapped
    // for ever), which a game that starts at once on a loaded machine meets. The manager is
    // ready once it has taken a window of ours into a frame.
    if (!manages_a_window()) throw std::runtime_error(manager + " started but takes no window into a frame");
  }

  // Maps a window, asking again every half second while the manager has not taken it, and
  // waits until the manager has put it in a frame of its own and shown it; then destroys it.
  bool manages_a_window() {
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 64, 64, 0, 0, 0);
    XStoreName(display, probe, "manager probe");
    auto next_map = std::chrono::steady_clock::now();
    const bool framed = poll_until(
        [&] {
          if (std::chrono::steady_clock::now() >= next_map) {
            XMapWindow(display, probe);
            XSync(display, False);
            next_map = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
          }
          Window root_return = None, parent = None, *children = nullptr;
          unsigned int count = 0;
          if (!XQueryTree(display, probe, &root_return, &parent, &children, &count)) return false;
          if (children) XFree(children);
          XWindowAttributes attributes;
          return parent != root && XGetWindowAttributes(display, probe, &attributes) &&
                 attributes.map_state == IsViewable;
        },
        30000);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return framed;
  }

  ~server() {
    stop(manager_pid);
    if (display) XCloseDisplay(display);
    stop(pid);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
};

struct server_slot {
  std::unique_ptr<server> running;
  server_setup setup;
};

server_slot& slot() {
  static server_slot instance;
  return instance;
}

server& the_server() {
  if (!slot().running) slot().running = std::make_unique<server>(slot().setup);
  return *slot().running;
}

// The file's text without carriage returns: a Windows program under wine ends its lines with
// CR LF.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  content.erase(std::remove(content.begin(), content.end(), '\r'), content.end());
  return content;
}

// An environment variable's value, empty when it is not set.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string window_title(Display* display, Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// Where the window lies on the screen and its size, as X has it.
geometry x_geometry(Window window) {
  Display* display = client();
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

// The X window that holds the program's picture: the window itself, or, for a Windows program
// under wine, the largest mapped child: wine draws the window's frame and title bar itself,
// around a child window that the GL draws in.
Window inside(Window window) {
  if (!testing_windows_build()) return window;
  Display* display = client();
  Window root_return, parent_return, *children = nullptr;
  unsigned int count = 0;
  Window largest = window;
  long largest_area = 0;
  auto previous = XSetErrorHandler(ignore_x_errors);
  if (XQueryTree(display, window, &root_return, &parent_return, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
          long(attributes.width) * attributes.height > largest_area) {
        largest = children[i];
        largest_area = long(attributes.width) * attributes.height;
      }
    }
    if (children) XFree(children);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  return largest;
}

}  // namespace

Display* client() {
  return the_server().display;
}
const std::string& display_name() {
  return the_server().name;
}

void kill_server() {
  server_slot& s = slot();
  if (!s.running) return;
  // Our own connection goes first: Xlib would end the test binary when the server vanished.
  XCloseDisplay(s.running->display);
  s.running->display = nullptr;
  stop(s.running->manager_pid);
  kill(s.running->pid, SIGKILL);
  waitpid(s.running->pid, nullptr, 0);
  s.running->pid = -1;
  s.running.reset();
}

std::string use_server(const server_setup& setup) {
  server_slot& s = slot();
  if (s.setup != setup) {
    s.running.reset();
    s.setup = setup;
  }
  try {
    the_server();
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return {};
}

bool window_manager_running() {
  return !slot().setup.window_manager.empty();
}

std::string binary_path(const std::string& name) {
  const std::string windows_programs = environment("GLOAM_E2E_WINDOWS_PROGRAMS");
  if (!windows_programs.empty()) return windows_programs + "/" + name + ".exe";
  return std::string(GLOAM_BINARY_DIR) + "/" + name;
}

bool testing_windows_build() {
  return !environment("GLOAM_E2E_WINDOWS_PROGRAMS").empty();
}

int close_hang_ms() {
  // Far beyond any latency seen even on a loaded machine (the latencies themselves are
  // measured and printed, never asserted): only a hang takes this long.
  return 10000;
}

program::program(const std::string& path, const std::vector<std::string>& args,
                 const std::vector<std::string>& extra_environment) {
  client();  // the server runs before the program starts
  static int serial = 0;
  const std::string stem = "/tmp/gloam_e2e_" + std::to_string(getpid()) + "_" + std::to_string(++serial);
  out_path_ = stem + ".out";
  err_path_ = stem + ".err";
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const std::string& entry : extra_environment) putenv(const_cast<char*>(entry.c_str()));
    // A Windows program starts through the launcher, which becomes the program in place.
    const std::string launcher = environment("GLOAM_E2E_LAUNCHER");
    std::vector<char*> argv;
    if (!launcher.empty()) argv.push_back(const_cast<char*>(launcher.c_str()));
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
}

program::~program() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(out_path_.c_str());
  unlink(err_path_.c_str());
}

bool program::running() {
  return !wait_exit(0).has_value();
}

std::optional<int> program::wait_exit(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!exit_code_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return exit_code_;
}

std::string program::standard_output() const {
  return read_file(out_path_);
}
std::string program::standard_error() const {
  const std::string text = read_file(err_path_);
  if (!testing_windows_build()) return text;
  // freeglut for Windows takes the X display's name from DISPLAY, which wine passes on, as
  // the name of a Windows display device, and warns that there is none: a two-line warning
  // that only running under wine gives.
  std::istringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.find("CreateDC failed") == std::string::npos &&
        line.find("bad '-display' parameter") == std::string::npos)
      kept += line + "\n";
  return kept;
}

namespace {

// Searches parent's children, and (under a window manager) the frames it puts around top-level
// windows, newest first.
Window find_below(Display* display, Window parent, const std::string& title, bool any_state, int depth) {
  Window root_return, parent_return, *children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) return None;
  for (unsigned int i = count; i-- > 0 && found == None;) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if ((any_state || attributes.map_state == IsViewable) && window_title(display, children[i]) == title)
      found = children[i];
    else if (depth > 0 && attributes.map_state == IsViewable)
      found = find_below(display, children[i], title, any_state, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

// What a test that found no window needs to tell why: whether the program still runs, what it
// wrote to standard error, and the windows the display holds (under a manager, inside its
// frames too), each with its title and whether it is mapped.
void tell_why_no_window(program& game, const std::string& title) {
  Display* display = client();
  std::ostringstream why;
  why << "no mapped window titled \"" << title << "\"; the program ";
  if (const std::optional<int> code = game.wait_exit(0))
    why << "ended with " << *code;
  else
    why << "runs";
  why << "; its standard error: \"" << game.standard_error() << "\"; the windows:";
  auto previous = XSetErrorHandler(ignore_x_errors);
  const std::function<void(Window, int)> list = [&](Window parent, int depth) {
    Window root_return, parent_return, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
      why << "\n  " << std::string(size_t(2 * (2 - depth)), ' ') << std::hex << "0x" << children[i]
          << std::dec << " \"" << window_title(display, children[i]) << "\" "
          << (attributes.map_state == IsViewable   ? "viewable"
              : attributes.map_state == IsUnmapped ? "unmapped"
                                                   : "unviewable");
      if (depth > 0) list(children[i], depth - 1);
    }
    if (children) XFree(children);
  };
  list(DefaultRootWindow(display), 2);
  XSync(display, False);
  XSetErrorHandler(previous);
  std::fprintf(stderr, "%s\n", why.str().c_str());
}

}  // namespace

Window find_window(const std::string& title, bool any_state) {
  Display* display = client();
  auto previous = XSetErrorHandler(ignore_x_errors);  // a window may vanish while we look
  const Window found = find_below(display, DefaultRootWindow(display), title, any_state, 2);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

Window wait_for_window_titled(const std::string& title, int timeout_ms) {
  Window window = None;
  poll_until([&] { return (window = find_window(title)) != None; }, timeout_ms);
  return window;
}

Window program::wait_for_window(const std::string& title, int timeout_ms) {
  Window window = None;
  // Under wine the first X window can be replaced when the GL sets its pixel format; the
  // window is ready once it holds the child the GL draws in.
  const auto ready = [&](Window found) {
    return found != None && (!testing_windows_build() || inside(found) != found);
  };
  poll_until([&] { return !running() || ready(window = find_window(title)); }, timeout_ms);
  if (!ready(window)) {
    tell_why_no_window(*this, title);
    return None;
  }
  // A window manager places the window, and gives it the focus, itself.
  if (window_manager_running()) return window;
  XMoveWindow(client(), window, 0, 0);
  XSync(client(), False);
  poll_until(
      [&] {
        const geometry g = x_geometry(window);
        return g.x == 0 && g.y == 0;
      },
      2000);
  focus(window);
  return window;
}

void focus(Window window) {
  XSetInputFocus(client(), window, RevertToPointerRoot, CurrentTime);
  XSync(client(), False);
}

void key_down(KeySym key) {
  XTestFakeKeyEvent(client(), XKeysymToKeycode(client(), key), True, CurrentTime);
  XSync(client(), False);
}

void key_up(KeySym key) {
  XTestFakeKeyEvent(client(), XKeysymToKeycode(client(), key), False, CurrentTime);
  XSync(client(), False);
}

KeyCode us_key(KeySym key_on_us_layout) {
  // Key numbers of the US layout on the X server's default keymap, fixed here so that they
  // still name the same keys while another layout is set.
  static Display* const us_display = [] {
    Display* display = XOpenDisplay(display_name().c_str());
    if (!display) throw std::runtime_error("cannot connect to Xvfb " + display_name());
    return display;
  }();
  return XKeysymToKeycode(us_display, key_on_us_layout);
}

void key_code_down(KeyCode code) {
  XTestFakeKeyEvent(client(), code, True, CurrentTime);
  XSync(client(), False);
}

void key_code_up(KeyCode code) {
  XTestFakeKeyEvent(client(), code, False, CurrentTime);
  XSync(client(), False);
}

bool set_layout(const std::string& layout) {
  const std::string command = "setxkbmap -display " + display_name() + " " + layout + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void tap(KeySym key) {
  key_down(key);
  key_up(key);
}

void type_text(const std::string& text) {
  Display* display = client();
  for (char c : text) {
    const KeySym key = c == '\n'  ? XK_Return
                       : c == ' ' ? XK_space
                                  : static_cast<KeySym>(static_cast<uint8_t>(c));
    const KeyCode code = XKeysymToKeycode(display, key);
    // A character on the second level of its key needs Shift.
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != key;
    if (shifted) key_down(XK_Shift_L);
    tap(key);
    if (shifted) key_up(XK_Shift_L);
  }
}

void send_close_request(Window window) {
  Display* display = client();
  XEvent event{};
  if (window_manager_running()) {
    // As a pager or task bar asks: the manager sends the window its WM_DELETE_WINDOW.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from a pager: obeyed as the user's own request
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
    return;
  }
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  auto previous = XSetErrorHandler(ignore_x_errors);  // the window may have gone away
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XSetErrorHandler(previous);
}

geometry window_geometry(Window window) {
  return x_geometry(inside(window));
}

std::vector<uint8_t> capture_screen(int x, int y, int width, int height) {
  Display* display = client();
  std::vector<uint8_t> rgb;
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return rgb;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      uint8_t* out = &rgb[(static_cast<size_t>(row) * width + column) * 3];
      out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> 16);
      out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> 8);
      out[2] = static_cast<uint8_t>(pixel & image->blue_mask);
    }
  XDestroyImage(image);
  return rgb;
}

std::vector<uint8_t> capture(Window window, int& width, int& height) {
  const geometry g = window_geometry(window);
  const int screen_width = DisplayWidth(client(), DefaultScreen(client()));
  const int screen_height = DisplayHeight(client(), DefaultScreen(client()));
  const int x0 = std::max(g.x, 0), y0 = std::max(g.y, 0);
  width = std::min(g.x + g.width, screen_width) - x0;
  height = std::min(g.y + g.height, screen_height) - y0;
  if (width <= 0 || height <= 0) return {};
  return capture_screen(x0, y0, width, height);
}

}  // namespace e2e
