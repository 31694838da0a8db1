/*
 * Watches screen frames until their text stands still, then turns the settled screen into its new
 * lines, its clock, its prompt and the command that led to it. see() takes a frame and restarts
 * the stillness timer when text changes, leaving digits, trailing spaces and typing aside; take()
 * reports through settle_now() once settle_ms_ has passed. key_pressed() and entered() record the
 * answer to the last prompt, and told_ keeps one stillness from being told twice.
 */
#include "screen/settled_text.h"

#include <algorithm>
#include <utility>

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string trimmed_right(std::string_view row) {
  const size_t end = row.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : row.substr(0, end + 1));
}

std::string trimmed(std::string_view row) {
  const size_t start = row.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : trimmed_right(row.substr(start));
}

// A row as the rule compares it: digits as spaces, trailing spaces trimmed.
std::string shape(std::string_view row) {
  std::string masked(row);
  for (char& c : masked) {
    if (is_digit(c)) c = ' ';
  }
  // Trimming after masking also drops digits at the end: "Score 9" and "Score 10" both become
  // "Score".
  return trimmed_right(masked);
}

// An index past the end reads as a blank row, so screens of different heights can be compared; the
// static string keeps the returned reference valid.
const std::string& row_at(const std::vector<std::string>& rows, size_t index) {
  static const std::string none;
  return index < rows.size() ? rows[index] : none;
}

}  // namespace

void settled_text::see(const std::vector<std::string>& rows, int64_t now_ms) {
  // The rows whose text changed, not counting digits.
  std::vector<size_t> changed;
  for (size_t i = 0; i < std::max(rows.size(), rows_.size()); ++i) {
    if (shape(row_at(rows, i)) != shape(row_at(rows_, i))) changed.push_back(i);
  }
  const bool resized = rows.size() != rows_.size();
  // Typing: one row, the same as before if typing went on, whose text grows or shrinks at its end.
  bool typing = false;
  if (!line_given_ && !resized && changed.size() == 1 &&
      (typing_row_ < 0 || static_cast<size_t>(typing_row_) == changed[0])) {
    // Equal row counts make the index valid in both frames. Empty shapes are ruled out because
    // every string starts with the empty one, so a cleared or newly filled row would pass as
    // typing.
    const std::string before = shape(rows_[changed[0]]), after = shape(rows[changed[0]]);
    typing = !before.empty() && !after.empty() && (after.starts_with(before) || before.starts_with(after));
  }
  if (typing) {
    if (typing_row_ < 0) {
      typing_row_ = static_cast<int>(changed[0]);
      // rows_ still holds the previous frame here, so this keeps the prompt as it stood before the
      // first typed character.
      typing_base_ = trimmed_right(rows_[changed[0]]);
    }
    // The typed row is not a clock's.
    if (changed[0] < at_still_.size()) at_still_[changed[0]] = rows[changed[0]];
  }
  rows_ = rows;
  if ((resized || !changed.empty()) && !typing) {
    // The reference for settle_now(). A change of digits alone leaves it as it was, so a row that
    // later differs from it is taken as ticking.
    at_still_ = rows_;
    still_since_ = now_ms;
    typing_row_ = -1;
    told_ = false;
  }
  if (clock_row_ >= 0) {
    if (const auto seconds = clock_text_seconds(row_at(rows_, static_cast<size_t>(clock_row_)))) {
      clock_seconds_ = static_cast<double>(*seconds);
      clock_seen_at_ = now_ms;
    }
  }
}

void settled_text::entered(std::string_view line, int64_t now_ms) {
  // Keeps see() from taking the output that follows for more typing, until the next screen is
  // told.
  line_given_ = true;
  if (prompt_.row >= 0) {
    entered_ = true;
    command_ = std::string(line);
  }
  // The wait starts afresh, and clearing told_ lets a command be answered even when it changes
  // nothing on the screen.
  at_still_ = rows_;
  still_since_ = now_ms;
  told_ = false;
}

bool settled_text::key_pressed(int64_t now_ms, int32_t code) {
  bool tells = false;
  if (!told_ && !queued_) {
    // Settles without waiting for settle_ms_, and before the key takes effect: settle_now() clears
    // typed_ and command_, so run later it would wipe what this key adds.
    queued_ = settle_now(now_ms, wait_);
    tells = queued_.has_value();
  }
  if (code == 13) {
    entered(typed_, now_ms);
    typed_.clear();
  } else if (code == 8) {
    // The last character, with the UTF-8 bytes that continue it.
    while (!typed_.empty() && (static_cast<uint8_t>(typed_.back()) & 0xC0) == 0x80) typed_.pop_back();
    if (!typed_.empty()) typed_.pop_back();
  } else if (code >= 32 && code < 127) {
    typed_ += static_cast<char>(code);
  } else if (code >= 0xA0 && code < 0x100) {
    // Two UTF-8 bytes: code 0xE9 becomes 0xC3 0xA9.
    typed_ += static_cast<char>(0xC0 | (code >> 6));
    typed_ += static_cast<char>(0x80 | (code & 0x3F));
  }
  return tells;
}

std::optional<settled_screen> settled_text::take(int64_t now_ms, game_wait wait) {
  wait_ = wait;
  // A screen queued by a key goes out first, whatever the wait or the time passed.
  if (queued_) return std::exchange(queued_, std::nullopt);
  if (told_ || wait == game_wait::none || now_ms - still_since_ < settle_ms_) return std::nullopt;
  return settle_now(now_ms, wait);
}

std::optional<settled_screen> settled_text::settle_now(int64_t now_ms, game_wait wait) {
  // Set even if nothing is returned below, so take() does not try again until see() or entered()
  // clears it.
  told_ = true;
  const size_t count = rows_.size();

  // The clock: the rows whose digits changed while the rest stood still; at a prompt, whose
  // clock may not have moved yet where frames come seldom, the row that reads as one.
  const bool at_prompt = wait == game_wait::in_paced_loop;
  std::vector<bool> ticking(count, false);
  int clock_row = -1;
  for (size_t i = 0; i < count; ++i) {
    ticking[i] = rows_[i] != row_at(at_still_, i);
    if (ticking[i] && clock_row < 0) clock_row = static_cast<int>(i);
  }
  for (size_t i = 0; i < count && at_prompt && clock_row < 0; ++i) {
    if (clock_text_seconds(rows_[i])) {
      clock_row = static_cast<int>(i);
      ticking[i] = true;
    }
  }
  settled_screen screen;
  if (clock_row >= 0) {
    const std::string& text = rows_[static_cast<size_t>(clock_row)];
    screen.clock = trimmed(text);
    clock_row_ = clock_row;
    if (const auto seconds = clock_text_seconds(text)) {
      clock_seconds_ = static_cast<double>(*seconds);
      clock_seen_at_ = now_ms;
    }
  }

  // At a prompt, the row typed at, or else the lowest row of text, is the prompt.
  int prompt_row = -1;
  if (at_prompt) {
    for (size_t i = count; i-- > 0 && typing_row_ < 0;) {
      if (!ticking[i] && !trimmed_right(rows_[i]).empty()) {
        prompt_row = static_cast<int>(i);
        break;
      }
    }
    if (typing_row_ >= 0) prompt_row = typing_row_;
  }
  // The test for no prompt comes first because typing_row_ is also -1 when nothing is being typed.
  const std::string prompt_text = prompt_row < 0 ? ""
                                  : prompt_row == typing_row_
                                      ? typing_base_
                                      : trimmed_right(rows_[static_cast<size_t>(prompt_row)]);
  if (prompt_row >= 0) screen.prompt = prompt_text + " ";

  // The new rows, from the first to the last, above the prompt.
  struct told_row {
    size_t index;
    bool blank, is_new;
  };
  std::vector<told_row> considered;
  const size_t end = prompt_row >= 0 ? static_cast<size_t>(prompt_row) : count;
  for (size_t i = 0; i < end; ++i) {
    if (ticking[i]) continue;
    const std::string text = trimmed_right(rows_[i]);
    // The last prompt's row, still starting with the prompt, is that prompt with the typed command
    // after it, not new output.
    const bool echo = static_cast<int>(i) == prompt_.row && text.starts_with(prompt_.text);
    if (echo) continue;
    considered.push_back({i, text.empty(), shape(text) != row_at(told_masked_, i)});
  }
  const auto first_new =
      std::find_if(considered.begin(), considered.end(), [](const told_row& r) { return r.is_new; });
  if (first_new != considered.end()) {
    const auto last_new = std::find_if(considered.rbegin(), considered.rend(), [](const told_row& r) {
                            return r.is_new;
                          }).base();
    bool blank_waits = false;
    // A run of blank rows gives one empty line: new rows "A", blank, blank, "B" give "A", "", "B".
    // Rows already told are skipped.
    for (auto r = first_new; r != last_new; ++r) {
      if (r->blank) {
        blank_waits = true;
      } else if (r->is_new) {
        if (blank_waits) screen.lines.emplace_back();
        blank_waits = false;
        screen.lines.push_back(trimmed_right(rows_[r->index]));
      }
    }
    if (blank_waits) screen.lines.emplace_back();
  }

  // The same prompt again, with only what is typed at it changed: nothing to tell.
  const bool same_prompt = prompt_row >= 0 && prompt_row == prompt_.row && !entered_ &&
                           prompt_text.starts_with(prompt_.text) && screen.lines.empty();
  // Leaves before the told state is replaced, so typed_ keeps the characters collected so far.
  if (same_prompt) return std::nullopt;

  screen.after_command = entered_;
  screen.command = command_;
  told_masked_.clear();
  for (const std::string& row : rows_) told_masked_.push_back(shape(row));
  // Stores the prompt without the text typed after it, so later comparisons see the prompt alone.
  if (prompt_row >= 0) told_masked_[static_cast<size_t>(prompt_row)] = shape(prompt_text);
  prompt_ = {prompt_row, prompt_text};
  typed_.clear();
  line_given_ = false;
  entered_ = false;
  command_.clear();
  return screen;
}

std::optional<int64_t> settled_text::seconds_left(int64_t now_ms) const {
  if (!clock_seconds_) return std::nullopt;
  // Counts on from the last reading: 581 seconds read 1,500 ms ago leave 579.5, returned as 579.
  // Never below 0.
  const double left = *clock_seconds_ - static_cast<double>(now_ms - clock_seen_at_) / 1000.0;
  return static_cast<int64_t>(std::max(0.0, left));
}

// Reads a row that holds nothing but a clock: "9:41" gives 581 and "9: 5" gives 545. The fraction
// must be digits but is not counted, so "9:41.7" is 581 too; "9:60" and ":41" give nothing.
std::optional<int64_t> clock_text_seconds(std::string_view text) {
  const std::string clock = trimmed(text);
  const size_t colon = clock.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  int64_t minutes = 0;
  for (size_t i = 0; i < colon; ++i) {
    if (!is_digit(clock[i])) return std::nullopt;
    minutes = minutes * 10 + (clock[i] - '0');
  }
  // Seconds: one or two places, a leading space for a single digit; then the fraction.
  const size_t point = clock.find('.', colon);
  const size_t seconds_end = point == std::string::npos ? clock.size() : point;
  if (seconds_end - colon - 1 < 1 || seconds_end - colon - 1 > 2) return std::nullopt;
  int64_t seconds = 0;
  bool digit_seen = false;
  for (size_t i = colon + 1; i < seconds_end; ++i) {
    // A space passes only before the first digit; "9:5 .2" is refused.
    if (clock[i] == ' ' && !digit_seen) continue;
    if (!is_digit(clock[i])) return std::nullopt;
    digit_seen = true;
    seconds = seconds * 10 + (clock[i] - '0');
  }
  if (!digit_seen || seconds >= 60) return std::nullopt;
  for (size_t i = seconds_end + 1; i < clock.size(); ++i) {
    if (!is_digit(clock[i])) return std::nullopt;
  }
  return minutes * 60 + seconds;
}
