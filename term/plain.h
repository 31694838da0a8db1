// The terminal program's plain line mode (gloamfiend-term --plain): lines of text on standard
// output and lines read from standard input, for screen readers and braille displays, which
// follow a terminal's lines but not a screen repainted cell by cell, and for pipes, serial
// lines, scripts and terminals that cannot place the cursor.
// Supports:
//   - each settled screen's new rows (screen/settled_text.h) as lines; no cursor addressing,
//     colours or alternate screen;
//   - commands read as lines, with the terminal's own echo and editing, each given to the game
//     as the keys that type it and Enter, once the game waits for keys; an empty line is Enter;
//   - the time left with each command prompt ("[9:41 left] > "), and on Ctrl+\ (SIGQUIT) at
//     any moment, the line typed so far kept (NOFLSH);
//   - message boxes as caption and text with the answers to type;
//   - the end of the input, SIGTERM, SIGHUP and an output that went away as a close; Ctrl+C
//     (SIGINT) as Ctrl+Break; the terminal's mode put back at every ending.
// Does not support: Pause (Ctrl+S is the terminal's own flow control), keys that type no
// character (arrows, function keys), the lock and modifier keys, colours.
#pragma once

// Whether the arguments ask for the plain mode (--plain).
bool plain_mode_asked(int argc, char** argv);

// Chooses the plain mode: the locale's character type, the signals it serves, the terminal's
// line mode kept for its echo and editing (and put back at the end). Before other threads.
void prepare_plain_mode();
// Whether prepare_plain_mode chose the plain mode.
bool plain_mode_prepared();

// Serves the game as lines until the process ends. The process's first thread; does not return.
[[noreturn]] void run_plain_mode();
