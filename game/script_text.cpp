/*
 * Carries the script's printing and text handling: put_line is put followed by end_line, so both
 * share the line-fit step, and normalise_command brings typed text to the capital form that
 * whole-string comparison needs.
 */
#include <algorithm>

#include "base/flags.h"
#include "game/script.h"
#include "screen/screen.h"

void put(std::string_view text) {
  // The runtime expects the line-fit step only while no error is pending.
  if (flags.pending_error.load() == 0) ensure_line_fits(text);
  print_text(text, false);
}

void put_line(std::string_view text) {
  put(text);
  end_line();
}

void end_line() {
  print_text("", true);
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> forms) {
  return std::find(forms.begin(), forms.end(), text) != forms.end();
}

std::string upper_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string normalise_command(std::string text) {
  text = upper_case(std::move(text));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Text of spaces only is already empty here, so npos yields an empty string; "  go north "
  // becomes "GO NORTH".
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}
