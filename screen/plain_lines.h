// The plain line mode's text: settled screens (screen/settled_text.h), message boxes and the
// time left as the lines a screen reader, a braille display or a transcript file takes. The
// terminal's plain mode prints it; transcripts write it with each command after its prompt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/message_box.h"
#include "screen/settled_text.h"

// The time left as the plain mode shows it: "[9:41 left]".
std::string time_left_text(int64_t seconds);

// A settled screen's new lines, each with its line end, then its prompt after the time left,
// without a line end, where the command is typed: "[9:41 left] > ". Code page 437.
std::string plain_text(const settled_screen& screen);

// A message box: its caption and its text, line by line, then the question of what to type to
// answer it.
std::string plain_box(std::string_view caption, std::string_view text, front_end::box_buttons buttons);
// What to type to answer a box, without a line end: "[Y or N, then Enter] " or "[Enter] ".
std::string box_question(front_end::box_buttons buttons);

// Code page 437 text in UTF-8, or, where the reader takes ASCII only, with "?" for every
// character beyond it. Line ends stay.
std::string readable_text(std::string_view cp437, bool utf8);
