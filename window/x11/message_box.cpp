// Message boxes on X11: a small window of our own on a connection of its own, so that any
// thread can show one while the window thread keeps running freeglut. The text is drawn with
// the program's 8x16 font, black on white, from a cell-aligned origin, so a capture of the
// box decodes back to its text like a page does. Answers: Y or N keys, Enter (the first
// button), Escape (No, or OK), a click on a button, or closing the box (as Escape).
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/front_end.h"
#include "screen/font.h"
#include "window/x11/connections.h"
#include "window/x11/desktop.h"
#include "window/x11/hooks.h"
#include "window/x11/monitors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace front_end {

namespace {

// Shows a modal text box with one or two buttons and returns the choice as a box_answer.
// message_box takes a lock, opens a display connection and hands it to run_box, which lays out a
// box_window, creates the X window and handles its events until one settles the answer. Drawing
// happens only in reply to Expose, through box_window::draw and draw_text. If no display can be
// opened, the text goes to stderr and fallback_answer supplies the result.
constexpr int cell_width = glyph_width;
constexpr int cell_height = glyph_height;
constexpr int margin = 16;  // text origin: one cell pair in from the top left corner
constexpr int button_width = 80;
constexpr int button_height = 28;
constexpr int button_gap = 16;

// x and y are the top left corner in window pixels. The size is the same for each button, so
// drawing and the click test both take it from button_width and button_height.
struct button {
  const char* label;
  box_answer answer;
  int x, y;
};

// Starts with one empty line, so empty text still takes up a row of the box. Each newline opens
// another line: "a\n\nb" gives three, and a trailing newline leaves an empty last one.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

// Collects the set pixels of all glyphs and sends them in one call. Clear pixels are not painted,
// so whatever fill lies beneath stays as the background.
void draw_text(Display* display, Window window, GC gc, int x0, int y0, std::string_view text) {
  std::vector<XPoint> points;
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast to uint8_t keeps bytes above 127 from becoming negative offsets into the font.
    const uint8_t* glyph = font_8x16.data() + static_cast<uint8_t>(text[i]) * glyph_bytes;
    for (int row = 0; row < cell_height; ++row)
      for (int column = 0; column < cell_width; ++column)
        if (glyph[row * cell_width + column])
          points.push_back({static_cast<short>(x0 + static_cast<int>(i) * cell_width + column),
                            static_cast<short>(y0 + row)});
  }
  if (!points.empty())
    XDrawPoints(display, window, gc, points.data(), static_cast<int>(points.size()), CoordModeOrigin);
}

// The layout and X handles of one box. run_box fills it in and frees the window and GC; the
// display belongs to message_box, which closes it afterwards.
struct box_window {
  Display* display;
  Window window;
  GC gc;
  unsigned long black, white, grey;
  std::vector<std::string> lines;
  std::vector<button> buttons;
  int width, height;

  void draw() {
    XSetForeground(display, gc, white);
    XFillRectangle(display, window, gc, 0, 0, width, height);
    XSetForeground(display, gc, black);
    for (size_t i = 0; i < lines.size(); ++i)
      draw_text(display, window, gc, margin, margin + static_cast<int>(i) * cell_height, lines[i]);
    for (const button& b : buttons) {
      XSetForeground(display, gc, grey);
      XFillRectangle(display, window, gc, b.x, b.y, button_width, button_height);
      XSetForeground(display, gc, black);
      // XDrawRectangle covers one pixel more than the size it is given, so the -1 keeps the
      // outline inside the area that the click test accepts.
      XDrawRectangle(display, window, gc, b.x, b.y, button_width - 1, button_height - 1);
      const int label_width = static_cast<int>(std::string_view(b.label).size()) * cell_width;
      XSetBackground(display, gc, grey);
      // Centres the label: "Yes" is 24 pixels wide, so it starts (80 - 24) / 2 = 28 pixels in and
      // (28 - 16) / 2 = 6 down.
      draw_text(display, window, gc, b.x + (button_width - label_width) / 2,
                b.y + (button_height - cell_height) / 2, b.label);
    }
    XFlush(display);
  }
};

box_answer fallback_answer(box_buttons buttons) {
  return buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
}

box_answer run_box(Display* display, std::string_view caption, std::string_view text, box_buttons buttons) {
  const int screen = DefaultScreen(display);
  box_window box{
      display, None, nullptr, BlackPixel(display, screen), WhitePixel(display, screen), 0, split_lines(text),
      {},      0,    0};
  XColor grey{}, exact{};
  // Without a free colour cell for the grey, the buttons are filled white and still show by their
  // outline.
  box.grey = XAllocNamedColor(display, DefaultColormap(display, screen), "grey80", &grey, &exact) ? grey.pixel
                                                                                                  : box.white;
  size_t longest = 0;
  for (const auto& line : box.lines) longest = std::max(longest, line.size());
  const int button_count = buttons == box_buttons::ok ? 1 : 2;
  const int buttons_width = button_count * button_width + (button_count - 1) * button_gap;
  // The wider of text and button row decides. "Quit?" with Yes and No: text 40, buttons 2 * 80 +
  // 16 = 176, so the width is 208, buttons_y 48 and the height 92; Yes lies at x 16 and No at 112.
  box.width = std::max(static_cast<int>(longest) * cell_width, buttons_width) + 2 * margin;
  const int buttons_y = margin + static_cast<int>(box.lines.size()) * cell_height + margin;
  box.height = buttons_y + button_height + margin;
  int x = (box.width - buttons_width) / 2;
  if (buttons == box_buttons::ok) {
    box.buttons.push_back({"OK", box_answer::ok, x, buttons_y});
  } else {
    box.buttons.push_back({"Yes", box_answer::yes, x, buttons_y});
    x += button_width + button_gap;
    box.buttons.push_back({"No", box_answer::no, x, buttons_y});
  }
  const box_answer cancel = buttons == box_buttons::ok ? box_answer::ok : box_answer::no;

  // Centred on the monitor that holds most of the game window (the primary one before the
  // window exists).
  const std::vector<screen_rect> monitors = x11_desktop::monitors(display);
  const Window game = x11_hooks::watched_window();
  // An empty rectangle overlaps no monitor, which makes monitor_holding_most return index 0, the
  // primary.
  const screen_rect game_rect = game != None ? x11_desktop::window_rect(display, game) : screen_rect{};
  const screen_rect place = centred_in(
      monitors[static_cast<size_t>(monitor_holding_most(monitors, game_rect))], box.width, box.height);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = box.white;
  // StructureNotifyMask brings the MapNotify that the focus step below waits for.
  attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask;
  box.window =
      XCreateWindow(display, RootWindow(display, screen), place.x, place.y, box.width, box.height, 1,
                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  // XStoreName needs a terminated string, which a string_view does not promise.
  const std::string title(caption);
  XStoreName(display, box.window, title.c_str());
  // Ask a window manager, where one runs, for a dialog kept above other windows.
  Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  // With this protocol set, closing the box arrives as a ClientMessage in the loop instead of the
  // window manager cutting the connection.
  XSetWMProtocols(display, box.window, &delete_window, 1);
  Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // Xlib takes format 32 data as an array of longs, which is what an Atom is, so its address can
  // be passed directly.
  XChangeProperty(display, box.window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&dialog), 1);
  Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
  XChangeProperty(display, box.window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&above), 1);
  XSizeHints hints{};
  hints.flags = PPosition | PMinSize | PMaxSize;
  hints.x = place.x;
  hints.y = place.y;
  // Equal minimum and maximum fix the size, as the layout is computed just once.
  hints.min_width = hints.max_width = box.width;
  hints.min_height = hints.max_height = box.height;
  XSetWMNormalHints(display, box.window, &hints);
  box.gc = XCreateGC(display, box.window, 0, nullptr);
  XMapRaised(display, box.window);

  box_answer answer = cancel;
  for (bool done = false; !done;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapNotify:
        // Without a window manager nobody gives the box the keyboard; take it.
        XSetInputFocus(display, box.window, RevertToParent, CurrentTime);
        break;
      case Expose:
        // A count above zero means more Expose events follow; draw repaints everything, so the
        // last one is enough.
        if (event.xexpose.count == 0) box.draw();
        break;
      case KeyPress: {
        // Index 0 gives the unshifted keysym, so Y matches XK_y with Shift or Caps Lock on too.
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Escape) {
          answer = cancel;
          done = true;
        } else if (key == XK_Return || key == XK_KP_Enter) {
          answer = box.buttons.front().answer;
          done = true;
        } else if (buttons == box_buttons::yes_no && (key == XK_y || key == XK_n)) {
          answer = key == XK_y ? box_answer::yes : box_answer::no;
          done = true;
        }
        break;
      }
      case ButtonPress:
        for (const button& b : box.buttons)
          if (event.xbutton.x >= b.x && event.xbutton.x < b.x + button_width && event.xbutton.y >= b.y &&
              event.xbutton.y < b.y + button_height) {
            answer = b.answer;
            done = true;
          }
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == delete_window) {
          answer = cancel;
          done = true;
        }
        break;
      default:
        break;
    }
  }
  XFreeGC(display, box.gc);
  XDestroyWindow(display, box.window);
  XFlush(display);
  return answer;
}

}  // namespace

box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons) {
  // One box at a time: a second caller waits for the first box's answer.
  static std::mutex one_box;
  std::lock_guard lock(one_box);
  watch_x_connections();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    // The precision bounds the output, since neither view need be terminated.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    return fallback_answer(buttons);
  }
  const box_answer answer = run_box(display, caption, text, buttons);
  XCloseDisplay(display);
  return answer;
}

}  // namespace front_end
