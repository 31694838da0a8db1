// The page's text of the screen for assistive technology (the page's hidden copy of the screen,
// a row of text per row of the game): which rows to write into it as frames come. Pure, for
// the page's thread.
//
// A row is written when its text changes, trailing spaces trimmed, except that a row whose
// text changed only in its digits in place (same length; a digit and a space count as the
// same), as a running clock's does on every frame, is written at most once each digits_ms:
// a region that assistive technology reads anew at every change would otherwise change 30
// times a second. Such a row waits meanwhile, and is written at the first take after its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class screen_rows {
 public:
  static constexpr int64_t digits_ms = 1000;

  // The rows of the frame seen at now_ms (trimmed: the text to write) whose text is to be
  // written now, by index; every row of a frame of another row count.
  std::vector<size_t> take(const std::vector<std::string>& rows, int64_t now_ms);
  // Whether a row waits to be written (take again within digits_ms, frames or not).
  bool waiting() const { return waiting_; }

 private:
  std::vector<std::string> written_;  // each row as last written
  std::vector<int64_t> written_at_;
  bool waiting_ = false;
};
