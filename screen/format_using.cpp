// Template number formatting: one number into the next "#" field of a template.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/checkpoint.h"
#include "screen/screen.h"

namespace {

constexpr int significant_digits = 256;  // one before the point, 255 after

// The number in decimal: digits[0] is its first significant digit, and integer_digits is how
// many digits stand before the decimal point (1 for zero; 0 or less below 1).
struct decimal_form {
  bool is_negative = false;
  bool is_zero = false;
  std::string digits;
  int integer_digits = 0;
};

// Writes the value as "% .255E" would (its exact decimal expansion, in scientific form with 255
// digits after the point) and takes it apart; false for infinities and not-a-numbers, whose
// text has another shape. std::to_chars, unlike printf, never writes in the process's locale,
// which may put a comma for the point.
// The text of value in that form, or nullptr when it does not fit.
char* write_scientific(char* buffer, char* end, double value) {
#if __cpp_lib_to_chars >= 201611L
  const auto [written, failure] =
      std::to_chars(buffer, end, value, std::chars_format::scientific, significant_digits - 1);
  return failure == std::errc() ? written : nullptr;
#else
  // A C++ library without the floating-point to_chars (libc++ before 17, the browser's): the
  // browser's C library has the C locale only, so printf writes the point.
  const int length =
      std::snprintf(buffer, static_cast<size_t>(end - buffer), "%.*e", significant_digits - 1, value);
  return length > 0 && length < end - buffer ? buffer + length : nullptr;
#endif
}

bool make_decimal_form(float value, decimal_form& form) {
  char buffer[320];
  const char* written = write_scientific(buffer, buffer + sizeof buffer, static_cast<double>(value));
  if (!written) return false;
  const bool negative = buffer[0] == '-';
  const char* text = buffer + (negative ? 1 : 0);
  const int length = static_cast<int>(written - text);
  constexpr int exponent_at = 1 + significant_digits;  // after digit, point and 255 digits
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  if (length < exponent_at + 3) return false;
  if (!is_digit(text[0]) || text[1] != '.' || text[exponent_at] != 'e' ||
      (text[exponent_at + 1] != '+' && text[exponent_at + 1] != '-'))
    return false;
  for (int i = 2; i < exponent_at; ++i)
    if (!is_digit(text[i])) return false;
  int exponent = 0;
  for (int i = exponent_at + 2; i < length; ++i) {
    if (!is_digit(text[i])) return false;
    exponent = exponent * 10 + (text[i] - '0');
  }
  if (text[exponent_at + 1] == '-') exponent = -exponent;

  form.is_negative = negative;
  form.is_zero = value == 0.0f;
  form.digits.assign(1, text[0]);
  form.digits.append(text + 2, exponent_at - 2);
  // The magnitude is digits x 10^(exponent - 255), so exponent + 1 digits stand before the point.
  form.integer_digits = exponent + 1;
  return true;
}

struct number_field {
  int integer_places = 0;
  int fraction_places = 0;
  bool has_point = false;
  size_t length = 0;
};

// The number field that starts at position p, if one does: "#"s, optionally "." and more "#"s,
// or "." and at least one "#".
bool field_at(std::string_view t, size_t p, number_field& field) {
  auto hashes_from = [&](size_t from) {
    size_t end = from;
    while (end < t.size() && t[end] == '#') ++end;
    return static_cast<int>(end - from);
  };
  field = {};
  if (p >= t.size()) return false;
  if (t[p] == '#') {
    field.integer_places = hashes_from(p);
    size_t q = p + field.integer_places;
    if (q < t.size() && t[q] == '.') {
      field.has_point = true;
      field.fraction_places = hashes_from(q + 1);
      q += 1 + field.fraction_places;
    }
    field.length = q - p;
    return true;
  }
  if (t[p] == '.' && p + 1 < t.size() && t[p + 1] == '#') {
    field.has_point = true;
    field.fraction_places = hashes_from(p + 1);
    field.length = 1 + field.fraction_places;
    return true;
  }
  return false;
}

// The field's text for a digit string; `used` is set to how many digits it shows.
std::string field_text(const number_field& field, const decimal_form& form, const std::string& digits,
                       int integer_digits, size_t& used) {
  int places = field.integer_places - (form.is_negative ? 1 : 0);
  int shown_integer = integer_digits;
  if (places == 0 && form.is_zero) shown_integer = 0;  // no integer digit, and no overflow
  std::string text;
  // Too narrow: mark it and widen it to hold every digit. A minus sign in a field without
  // integer places has no place at all, also when no integer digit is shown.
  if (shown_integer > places || places < 0) {
    text += '%';
    places = std::max(shown_integer, 0);
  }
  const int n = shown_integer > 0 ? shown_integer : 0;
  int pad = places - n;
  const bool leading_zero = n == 0 && pad > 0;
  if (leading_zero) --pad;
  text.append(static_cast<size_t>(pad), ' ');
  if (form.is_negative) text += '-';
  if (leading_zero) text += '0';
  auto digit = [&](size_t i) { return i < digits.size() ? digits[i] : '0'; };
  for (int i = 0; i < n; ++i) text += digit(i);
  if (field.has_point) text += '.';
  const int zeros = shown_integer < 0 ? std::min(field.fraction_places, -shown_integer) : 0;
  text.append(static_cast<size_t>(zeros), '0');
  used = static_cast<size_t>(n);
  for (int i = zeros; i < field.fraction_places; ++i) text += digit(used++);
  return text;
}

// The field's text, rounded once on the first digit it does not show.
std::string format_field(const number_field& field, const decimal_form& form) {
  size_t used = 0;
  std::string text = field_text(field, form, form.digits, form.integer_digits, used);
  if (used >= form.digits.size() || form.digits[used] <= '4') return text;

  // Add 1 to the digits shown, taken as one integer; the rest stay behind the sum.
  std::string digits = form.digits;
  int integer_digits = form.integer_digits;
  size_t i = used;
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i > 0) {
    ++digits[i - 1];
  } else {  // the carry ran past the first digit, or no digit was shown
    digits.insert(digits.begin(), '1');
    ++integer_digits;
  }
  return field_text(field, form, digits, integer_digits, used);
}

}  // namespace

int32_t format_using(std::string_view template_text, float value, int32_t start, std::string& output) {
  if (flags.pending_error.load()) return 0;
  decimal_form form;
  if (!make_decimal_form(value, form) || template_text.empty()) {
    raise_error(error_illegal_function_call);
    return 0;
  }
  const size_t end = template_text.size();
  size_t p = start > 0 && static_cast<size_t>(start) < end ? static_cast<size_t>(start) : 0;
  bool used = false;
  bool walked_from_start = p == 0;
  for (;;) {
    number_field field;
    if (field_at(template_text, p, field)) {
      if (used) return static_cast<int32_t>(p);
      output += format_field(field, form);
      used = true;
      p += field.length;
      if (p >= end) return 0;
      continue;
    }
    output += template_text[p++];
    if (p < end) continue;
    if (used) return 0;
    // The template ended before a field took the number. Walked from its start, it has no
    // field at all; otherwise it is used again from its start.
    if (walked_from_start) {
      raise_error(error_illegal_function_call);
      return 0;
    }
    walked_from_start = true;
    p = 0;
  }
}
