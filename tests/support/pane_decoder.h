// Reads a terminal pane back as the same grid of (character, foreground, background) that the
// screen decoder makes of a page: the text and SGR colours of `tmux capture-pane -p -e -N`.
#pragma once

#include <string>

#include "tests/support/screen_decoder.h"

// capture: one line per row, UTF-8, with SGR sequences (the state carries from line to line).
// Characters map back to code page 437 (unknown ones to unreadable_char); the 16 terminal
// colours (30-37, 90-97, 40-47, 100-107, 38;5;n and 48;5;n below 16, bold as bright with the
// eight) map back to VGA indices; the terminal's default colours to unknown_color. Rows and
// columns the capture lacks are spaces in unknown_color.
screen_grid decode_pane(const std::string& capture, int rows = 30, int columns = 80);
