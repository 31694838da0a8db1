// The plain line mode's input, pure: the bytes of standard input cut into lines, and a line
// turned into the keys that type it, then Enter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "term/term_keys.h"

// Lines as they come in pieces: each ends at a line feed, a carriage return before it dropped.
class line_reader {
 public:
  // Bytes read from the input.
  void add(std::string_view bytes);
  // The input has ended: what came after the last line feed is a line too, when anything did.
  void finish();
  // The oldest whole line; nothing when none has come.
  std::optional<std::string> take();
  bool empty() const { return lines_.empty(); }
  bool finished() const { return finished_; }

 private:
  std::string partial_;
  std::vector<std::string> lines_;  // oldest first
  bool finished_ = false;
};

// The key events that type line and then press Enter. Characters are taken from UTF-8 when
// utf8, else as ASCII (other bytes give nothing). Backspace (8 or 127) and Tab are keys; an
// escape sequence (a cursor key the terminal put into the line) and every other control
// character give nothing.
std::vector<key_event> line_keys(std::string_view line, bool utf8);
