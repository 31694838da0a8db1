#include "web/reader.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/transcript.h"
#include "screen/font.h"
#include "screen/plain_lines.h"
#include "screen/settled_text.h"
#include "screen/text_view.h"
#include "web/screen_rows.h"

namespace {

// How soon the reader looks again while a screen is yet to settle or a row waits.
constexpr int look_again_ms = 50;
// The clock's row while the game takes a command: row 2, counted from 0 here.
constexpr size_t clock_row = 1;

// The page's thread's own.
struct page_reader {
  void (*new_screen)() = nullptr;
  settled_text screens;
  screen_rows shown;
  std::vector<std::string> rows;  // the text of the frame drawn last, a code page 437 character per cell
  int64_t read_number = 0;        // the number of that frame
  bool told_at_key = false;       // the screen screens holds for take was told at a key
  size_t handed = 0;              // the transcript's bytes the page has
  bool look_set = false;          // a look again is set
};
page_reader reader;

game_wait game_now() {
  if (front_end::program_waits_in_paced_loop()) return game_wait::in_paced_loop;
  return front_end::program_waits_for_key() ? game_wait::for_key : game_wait::none;
}

std::string trimmed_right(const std::string& row) {
  const size_t end = row.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : row.substr(0, end + 1);
}

// The rows of the screen whose text changed, into the page's text of it.
void write_rows() {
  std::vector<std::string> trimmed;
  trimmed.reserve(reader.rows.size());
  for (const std::string& row : reader.rows) trimmed.push_back(trimmed_right(row));
  const std::vector<size_t> changed = reader.shown.take(trimmed, platform::monotonic_ms());
  if (changed.empty()) return;
  EM_ASM({ gloamPage.screenRows($0); }, static_cast<int>(trimmed.size()));
  for (const size_t i : changed) {
    EM_ASM({ gloamPage.showRow($0, UTF8ToString($1)); }, static_cast<int>(i),
           readable_text(trimmed[i], true).c_str());
  }
}

// What the transcript has gained since the page last had it.
void hand_transcript() {
  const std::string text = transcript_text(reader.handed);
  if (text.empty()) return;
  reader.handed += text.size();
  EM_ASM({ gloamPage.keepTranscript(UTF8ToString($0, $1)); }, text.data(), text.size());
}

void look_again(void*);

// Looks again soon while a screen is yet to be told or a row waits.
void look_soon() {
  if (reader.look_set || !(reader.screens.settling() || reader.shown.waiting())) return;
  reader.look_set = true;
  emscripten_set_timeout(look_again, look_again_ms, nullptr);
}

void look_again(void*) {
  reader.look_set = false;
  reader_look();
}

}  // namespace

void open_reader(void (*new_screen)()) {
  reader.new_screen = new_screen;
  keep_transcript_in_memory();
  // The program's end runs the exit handlers on the page's thread, once the program thread has
  // stopped: what it wrote last (a box answered just before the end) reaches the page too.
  // Registered after the transcript and the reader were made, so it runs before they go.
  std::atexit(hand_transcript);
}

void read_frame(const front_end::held_frame& frame) {
  if (!frame.indexes || !frame.is_new) return;
  const size_t count = static_cast<size_t>(frame.height / glyph_height);
  const bool whole = reader.rows.size() != count;
  if (whole) reader.rows.assign(count, std::string());
  // After the frame read last, only the rows in which the two differ are new.
  const row_set changed = whole ? row_set::all(frame.height) : frame.rows_since(reader.read_number);
  reader.read_number = frame.number;
  const size_t stride = static_cast<size_t>(frame.width) * glyph_height;
  for (const row_band& band : changed) {
    for (int32_t row = band.first / glyph_height;
         row <= band.last / glyph_height && static_cast<size_t>(row) < count; ++row) {
      const auto at = static_cast<size_t>(row);
      reader.rows[at] = read_page_rows(frame.indexes + at * stride, frame.width, glyph_height).front();
    }
  }
  reader.screens.see(reader.rows, platform::monotonic_ms());
  write_rows();
}

void reader_key_pressed(int32_t code) {
  if (reader.screens.key_pressed(platform::monotonic_ms(), code)) {
    reader.told_at_key = true;
    reader.new_screen();
  }
  look_soon();
}

void reader_look() {
  if (const auto screen = reader.screens.take(platform::monotonic_ms(), game_now())) {
    transcript_write(*screen);
    EM_ASM({ gloamPage.tellScreen(UTF8ToString($0)); }, readable_text(plain_text(*screen), true).c_str());
    if (!reader.told_at_key) reader.new_screen();
    reader.told_at_key = false;
  }
  if (reader.shown.waiting()) write_rows();
  hand_transcript();
  look_soon();
}

std::optional<int64_t> reader_seconds_left() {
  if (clock_row < reader.rows.size()) {
    if (const auto shown = clock_text_seconds(reader.rows[clock_row])) return shown;
  }
  return reader.screens.seconds_left(platform::monotonic_ms());
}
