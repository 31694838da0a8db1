// What the page gives a reader who cannot see the canvas: the screen as lines of text in a
// hidden region of the page (written from the frames the canvas draws), each settled screen's
// new text in a polite live region (screen/settled_text: new rows only, never the clock's
// digits nor the echo of each typed letter, once per settled screen), the time left on
// request, and the transcript that the page's "Save transcript" downloads (the plain line
// mode's lines with each command, as --transcript writes them). Page's thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/front_end.h"

// Start-up, one thread running: the transcript is kept in memory, for the page to save.
// new_screen is called (page's thread) as each screen is told: what the page's text field
// holds was typed at the screen before, and the field starts over.
void open_reader(void (*new_screen)());

// A frame the canvas has just drawn: the page's text of the screen follows it.
void read_frame(const front_end::held_frame& frame);

// A key went to the game (its PC key code): a screen not yet told is told first, since the
// key answers it.
void reader_key_pressed(int32_t code);

// Tells the screen if it has settled, and hands the page what the transcript has gained.
// While a screen is yet to settle (time and the game's wait settle it, neither of which
// draws a frame) or a row waits to be written, it looks again soon by itself.
void reader_look();

// The seconds left: the clock's as the screen shows it, or as last seen, counted on since;
// nothing before the clock has run.
std::optional<int64_t> reader_seconds_left();
