#include "term/terminal.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/platform.h"
#include "screen/text_view.h"

namespace {

// Guarded by terminal_lock.
struct terminal_state {
  bool open = false;
  bool utf8 = false;
  bool sixteen_colors = false;  // the terminal has the bright colours as colours of their own
  std::array<std::array<short, 16>, 16> pairs{};  // VGA (fg, bg) to colour pair; 0 unmade
  short next_pair = 1;
};
// The mode before ncurses changed it, the restore's fallback; written once before saved.
termios mode_before{};
std::atomic<bool> mode_saved{false};
terminal_state state;
std::atomic<bool> restored{false};

// The terminal colour numbers of the VGA colours: VGA numbers blue 1 and red 4, the ANSI
// colours red 1 and blue 4; the bright eight follow the dark eight in both.
constexpr short ansi_of_vga[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short terminal_color(uint8_t vga) {
  const short dark = ansi_of_vga[vga & 7];
  return (vga & 8) && state.sixteen_colors ? static_cast<short>(dark + 8) : dark;
}

// The colour pair of a VGA (fg, bg), made on first use: terminals offer few pairs (64 for
// some), and the game uses a handful of combinations.
short pair_for(uint8_t fg, uint8_t bg) {
  short& pair = state.pairs[fg & 15][bg & 15];
  if (pair == 0 && state.next_pair < COLOR_PAIRS) {
    pair = state.next_pair++;
    init_pair(pair, terminal_color(fg), terminal_color(bg));
  }
  return pair;
}

wchar_t shown_character(uint8_t ch) {
  if (ch == 0 || ch == 0xFF) return L' ';
  if (state.utf8) return static_cast<wchar_t>(cp437_to_unicode(ch));
  return ch >= 0x20 && ch < 0x7F ? static_cast<wchar_t>(ch) : L'?';
}

void write_cell(int row, int column, uint8_t ch, uint8_t fg, uint8_t bg) {
  // With only eight colours a bright foreground is the dark one in bold, as terminals draw it.
  const attr_t attributes = (fg & 8) && !state.sixteen_colors ? A_BOLD : A_NORMAL;
  const wchar_t text[2] = {shown_character(ch), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, pair_for(fg, bg), nullptr);
  // The bottom-right cell cannot move the cursor on; ncurses writes it and reports ERR.
  mvadd_wch(row, column, &cell);
}

}  // namespace

std::recursive_timed_mutex& terminal_lock() {
  static std::recursive_timed_mutex lock;
  return lock;
}

terminal_refusal open_terminal() {
  std::lock_guard hold(terminal_lock());
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return terminal_refusal::not_a_terminal;
  // The character type alone: it decides how keys and cells are encoded. Numbers are never
  // written in the player's locale (some write decimals with a comma).
  std::setlocale(LC_CTYPE, "");
  state.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (tcgetattr(STDIN_FILENO, &mode_before) == 0) mode_saved = true;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) return terminal_refusal::unknown_type;
  // A type without cursor addressing (TERM=dumb) opens, but nothing could be drawn on it.
  const char* cursor_addressing = tigetstr("cup");
  if (!cursor_addressing || cursor_addressing == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &mode_before);
    return terminal_refusal::no_cursor_addressing;
  }
  state.open = true;
  platform::before_exit(restore_terminal);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) {
    start_color();
    state.sixteen_colors = COLORS >= 16;
  }
  return terminal_refusal::none;
}

void restore_terminal() {
  if (restored.exchange(true)) return;
  // The front end's thread holds the lock only for a moment at a time; should it never let
  // go (a terminal that stopped taking output), the saved mode is put back all the same.
  auto& lock = terminal_lock();
  if (lock.try_lock_for(std::chrono::seconds(1))) {
    if (state.open) {
      endwin();
      state.open = false;
    }
  }
  if (mode_saved.load()) tcsetattr(STDIN_FILENO, TCSADRAIN, &mode_before);
}

void put_cell(int row, int column, const text_cell& cell) {
  write_cell(row, column, cell.ch, cell.fg, cell.bg);
}

void put_text(int row, int column, std::string_view text, uint8_t fg, uint8_t bg) {
  for (const char c : text) write_cell(row, column++, static_cast<uint8_t>(c), fg, bg);
}
