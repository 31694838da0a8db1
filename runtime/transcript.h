// The transcript that --transcript FILE asks for, as interactive-fiction interpreters keep one:
// the plain line mode's text of the whole game (screen/plain_lines.h), each command after the
// prompt it was typed at, and every message box with its answer, written to the file as the
// game goes (in UTF-8), so that a player can share a game and a bug report carries what was
// on the screen. One per process.
//
// A front end that shows frames (the window, the terminal) hands the transcript each frame it
// takes and each key the player presses, and lets it look on every pass of its loop whether
// the screen has settled (and soon again while transcript_settling); the plain line mode,
// which follows the settled screens itself, hands it each one it printed. The runtime notes
// the boxes.
#pragma once

#include <string>
#include <string_view>

#include "runtime/front_end.h"
#include "screen/settled_text.h"

// Opens the file named by --transcript FILE among the arguments, if any, before the working
// folder changes, so that a relative name is the player's. Ends the process with exit code 1,
// after a one-line reason, when the file cannot be written or the name is missing. Start-up,
// one thread running.
void open_transcript(int argc, char** argv);

// Keeps the transcript in memory rather than in a file, for a front end that hands it to the
// player itself (the page's "Save transcript"). Start-up, one thread running.
void keep_transcript_in_memory();
// The transcript kept in memory so far, in UTF-8, from its byte from on. Any thread.
std::string transcript_text(size_t from = 0);

// Whether a transcript is kept: --transcript was given (and its file is open), or in memory.
bool transcript_open();

// A frame the front end has just taken. Front end's thread.
void transcript_frame(const front_end::held_frame& frame);
// The player pressed a key that went to the game, with its PC key code (Enter ends a command
// typed at a prompt). Front end's thread.
void transcript_key_pressed(int32_t code);
// Writes the screen if it has settled since the last look. Front end's thread.
void transcript_settle();
// Whether a screen is yet to settle (settled_text::settling): a loop that sleeps until an
// event calls transcript_settle again soon. Front end's thread.
bool transcript_settling();

// A settled screen the plain line mode has told. Front end's thread.
void transcript_write(const settled_screen& screen);

// A message box and the answer it got. Any thread.
void transcript_box(std::string_view caption, std::string_view text, front_end::box_buttons buttons,
                    front_end::box_answer answer);
