/*
 * Compares each frame's rows with the text last written, not last seen, so a held-back row still
 * differs at later takes.
 */
#include "web/screen_rows.h"

namespace {

bool is_digit_or_space(char c) {
  return c == ' ' || (c >= '0' && c <= '9');
}

// Whether before and after differ only in digits in place.
bool only_digits_changed(const std::string& before, const std::string& after) {
  if (before.size() != after.size()) return false;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i] && !(is_digit_or_space(before[i]) && is_digit_or_space(after[i]))) return false;
  }
  return true;
}

}  // namespace

std::vector<size_t> screen_rows::take(const std::vector<std::string>& rows, int64_t now_ms) {
  if (rows.size() != written_.size()) {
    // A newline is neither digit nor space, so even an empty or one-digit row counts as changed
    // and is written now.
    written_.assign(rows.size(), std::string(1, '\n'));
    written_at_.assign(rows.size(), now_ms);
  }
  std::vector<size_t> changed;
  waiting_ = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == written_[i]) continue;
    // With 9:58 written at 5000, 9:57 at 5033 waits; from 6000 on it is written.
    if (only_digits_changed(written_[i], rows[i]) && now_ms - written_at_[i] < digits_ms) {
      waiting_ = true;
      continue;
    }
    written_[i] = rows[i];
    written_at_[i] = now_ms;
    changed.push_back(i);
  }
  return changed;
}
