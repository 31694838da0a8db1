// Fuzzes format_using with random templates and values, in chains of calls that go on from
// the position the previous call returned, as the clock does. Each call must:
// - never crash (ASan, UBSan);
// - append the template's literal characters, exactly and in order, around one field's text:
//   those from its start position up to the next number field (going round to the template's
//   start once, when it began inside the template), then those after the field up to the
//   field after it; and return where that next field starts, or 0 at the template's end;
// - make the field's text a number in the field's shape: as wide as the field, or wider and
//   starting with "%" when the integer digits do not fit; spaces, a minus sign exactly when
//   the value is negative, digits, the point when the field has one and exactly as many
//   fraction digits as it has places; and within half a unit of its last place of the value;
// - raise error 5 and append nothing for an infinity or a not-a-number, and raise error 5
//   after appending the template once when a call from position 0 finds no field.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/checkpoint.h"
#include "screen/screen.h"
#include "tests/support/fake_platform.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view template_text, float value, int32_t start,
                       const std::string& appended) {
  std::fprintf(stderr, "format_using(template of %zu bytes \"%.*s\", %.9g, %d) appended \"%s\": %s\n",
               template_text.size(), static_cast<int>(template_text.size()), template_text.data(),
               static_cast<double>(value), start, appended.c_str(), what);
  std::abort();
}

// A number field as the template defines it: "#"s, optionally "." and more "#"s; or "."
// followed by at least one "#".
struct field_shape {
  size_t begin = 0, length = 0;
  int integer_places = 0, fraction_places = 0;
  bool point = false;
};

std::optional<field_shape> field_starting_at(std::string_view t, size_t p) {
  const bool starts = p < t.size() && (t[p] == '#' || (t[p] == '.' && p + 1 < t.size() && t[p + 1] == '#'));
  if (!starts) return std::nullopt;
  field_shape field{p, 0, 0, 0, false};
  size_t q = p;
  while (q < t.size() && t[q] == '#') ++q;
  field.integer_places = static_cast<int>(q - p);
  if (q < t.size() && t[q] == '.') {
    field.point = true;
    const size_t fraction_start = ++q;
    while (q < t.size() && t[q] == '#') ++q;
    field.fraction_places = static_cast<int>(q - fraction_start);
  }
  field.length = q - p;
  return field;
}

std::optional<field_shape> next_field(std::string_view t, size_t from) {
  for (size_t p = from; p < t.size(); ++p)
    if (auto field = field_starting_at(t, p)) return field;
  return std::nullopt;
}

// Checks a field's text against its shape and the value; returns what is wrong, or nullptr.
const char* field_text_fault(const std::string& text, const field_shape& field, float value) {
  const bool overflow = !text.empty() && text[0] == '%';
  const size_t width = field.length;
  if (!overflow && text.size() != width) return "the field's text is not as wide as the field";
  if (overflow && text.size() <= width) return "an overflowing field did not grow";
  size_t i = overflow ? 1 : 0;
  const size_t spaces_start = i;
  while (i < text.size() && text[i] == ' ') ++i;
  if (overflow && i != spaces_start) return "an overflowing field is padded";
  const bool minus = i < text.size() && text[i] == '-';
  if (minus) ++i;
  if (minus != std::signbit(value)) return "the minus sign does not match the value's sign";
  const size_t integer_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const size_t integer_digits = i - integer_start;
  if (overflow && (minus ? 1 : 0) + integer_digits <= static_cast<size_t>(field.integer_places))
    return "a field marked as overflowing had room for its digits";
  if (field.point) {
    if (i >= text.size() || text[i] != '.') return "the point is missing";
    ++i;
  }
  const size_t fraction_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i - fraction_start != static_cast<size_t>(field.fraction_places))
    return "wrong number of fraction digits";
  if (i != text.size()) return "stray characters in the field's text";

  // The shown number (a lone sign reads as zero) within half a unit of the last place.
  std::string number = text.substr(overflow ? 1 : 0);
  number.erase(0, number.find_first_not_of(' '));
  if (integer_digits == 0) number.insert(minus ? 1 : 0, "0");
  if (field.point && field.fraction_places == 0) number.pop_back();
  const double shown = std::strtod(number.c_str(), nullptr);
  const double exact = static_cast<double>(value);
  const double half_unit = 0.5 * std::pow(10.0, -field.fraction_places);
  if (std::fabs(shown - exact) > half_unit * (1 + 1e-9) + std::fabs(exact) * 1e-15 + 1e-300)
    return "the shown number is not the value rounded to the field";
  return nullptr;
}

float consume_value(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: {  // any bit pattern: infinities, not-a-numbers, subnormals, negative zero
      const auto bits = in.ConsumeIntegral<uint32_t>();
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 1:  // the clock's range
      return in.ConsumeFloatingPointInRange<float>(-1100.0f, 1100.0f);
    default:  // near a rounding edge: a whole number of thousandths and a little
      return static_cast<float>(in.ConsumeIntegralInRange(-2'000'000, 2'000'000)) / 1000.0f +
             static_cast<float>(in.ConsumeIntegralInRange(-2, 2)) * 0.0005f;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fake::reset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_runtime_flags();
  FuzzedDataProvider in(data, size);
  const int calls = in.ConsumeIntegralInRange(1, 4);
  const std::string template_text = in.ConsumeRandomLengthString(120);
  int32_t start = 0;
  std::string output = in.ConsumeRandomLengthString(8);
  for (int call = 0; call < calls && in.remaining_bytes() > 0; ++call) {
    const float value = consume_value(in);
    const std::string before = output;
    const int32_t returned = format_using(template_text, value, start, output);
    if (output.compare(0, before.size(), before) != 0)
      fail("the output's start changed", template_text, value, start, output);
    const std::string appended = output.substr(before.size());
    const int32_t error = flags.pending_error.exchange(0);
    flags.checkpoint_pending = 0;
    const std::string_view t = template_text;

    if (!std::isfinite(value) || t.empty()) {
      if (error != error_illegal_function_call || !appended.empty() || returned != 0)
        fail("a value without digits or an empty template must raise error 5 alone", t, value, start,
             appended);
      start = 0;
      continue;
    }
    // The literals before the field, going round once when the call began inside the template.
    std::string expected = std::string(t.substr(static_cast<size_t>(start)));
    auto field = next_field(t, static_cast<size_t>(start));
    if (field) {
      expected = std::string(t.substr(static_cast<size_t>(start), field->begin - static_cast<size_t>(start)));
    } else if (start == 0) {
      if (error != error_illegal_function_call || appended != t || returned != 0)
        fail("a template without a field must be copied once and raise error 5", t, value, start, appended);
      continue;
    } else {
      field = next_field(t, 0);
      expected += std::string(t.substr(0, field->begin));
    }
    if (error != 0) fail("an error was raised", t, value, start, appended);
    if (appended.compare(0, expected.size(), expected) != 0)
      fail("the literals before the field are not the template's", t, value, start, appended);

    const size_t after_field = field->begin + field->length;
    const auto following = next_field(t, after_field);
    const size_t literals_end = following ? following->begin : t.size();
    const std::string trailing(t.substr(after_field, literals_end - after_field));
    if (appended.size() < expected.size() + trailing.size() ||
        appended.compare(appended.size() - trailing.size(), trailing.size(), trailing) != 0)
      fail("the literals after the field are not the template's", t, value, start, appended);
    const std::string text =
        appended.substr(expected.size(), appended.size() - expected.size() - trailing.size());
    if (const char* fault = field_text_fault(text, *field, value)) fail(fault, t, value, start, appended);
    const int32_t expected_return = following ? static_cast<int32_t>(following->begin) : 0;
    if (returned != expected_return)
      fail("the returned position is not the next field's", t, value, start, appended);
    start = returned;
  }
  return 0;
}
