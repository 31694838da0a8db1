/*
 * Checks format_using, which appends one number to a string through a template of literals and '#'
 * fields and returns the position at which the next call goes on, or 0 once the template is used
 * up. A template with two fields therefore takes two calls, the second given the first one's
 * result. Failures show in flags.pending_error, which also stops later calls from appending, so
 * the fixture resets the state before each test.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "base/flags.h"
#include "screen/screen.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"

namespace {

class format_using_test : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
};

// Spaces written as '.' so that the expected texts can be read.
std::string shown(std::string text) {
  for (char& c : text)
    if (c == ' ') c = '.';
  return text;
}

TEST_F(format_using_test, TheClock) {
  struct Case {
    float minutes, seconds;
    const char* output;
  };
  // The two fields are rounded apart: 59.9996 seconds become 60.000 and carry nothing into the
  // minutes. A number too wide for its field is written in full behind a '%', as 1000 is in "###";
  // -100 overflows too, since its sign needs a fourth place.
  const Case cases[] = {
      {9, 5.25f, "...9:.5.250"},    {9, 59.999f, "...9:59.999"}, {10, 0, "..10:.0.000"},
      {0, 0.5f, "...0:.0.500"},     {0, 0.0005f, "...0:.0.001"}, {0, -0.2f, "...0:-0.200"},
      {5, 59.9996f, "...5:60.000"}, {-5, 3, "..-5:.3.000"},      {999, 1, ".999:.1.000"},
      {1000, 1, ".%1000:.1.000"},   {-100, 0, ".%-100:.0.000"},
  };
  const std::string clock = " ###:##.###";
  for (const Case& c : cases) {
    std::string output;
    const int32_t next = format_using(clock, c.minutes, 0, output);
    // The first call also appends the ':' and stops at index 5, the first '#' of the seconds.
    EXPECT_EQ(next, 5) << c.output;
    EXPECT_EQ(format_using(clock, c.seconds, next, output), 0) << c.output;
    EXPECT_EQ(shown(output), c.output) << c.minutes << " min " << c.seconds << " s";
    EXPECT_EQ(flags.pending_error.load(), 0) << c.output;
  }
}

// Under a locale that writes decimals with a comma (the build folder's de_DE.UTF-8, or
// Windows' German), the template's point stays a point and the digits parse as before.
TEST_F(format_using_test, TheProcesssLocaleChangesNothing) {
  // putenv keeps the pointer instead of copying the text, so the array must outlive this test.
  static char locale_path[] = "LOCPATH=" GLOAM_COMMA_LOCALE_DIR;
  putenv(locale_path);
  // Copied because a later setlocale call may overwrite the string it returned.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  bool comma = false;
  for (const char* name : {"de_DE.UTF-8", "German_Germany.1252"}) {
    if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
      comma = true;
      break;
    }
  }
  std::string output;
  const int32_t next = format_using(" ###:##.###", 9, 0, output);
  format_using(" ###:##.###", 5.25f, next, output);
  std::string rounded;
  // -0.125 is exact in binary, so this is a true tie, and it rounds away from zero to -.13.
  format_using("#.##", -0.125f, 0, rounded);
  // Restored before the skip and the checks, so that later tests run under the earlier locale
  // whatever happens here.
  std::setlocale(LC_ALL, before.c_str());
  if (!comma) GTEST_SKIP() << "no comma-decimal locale (localedef into " GLOAM_COMMA_LOCALE_DIR ")";
  EXPECT_EQ(shown(output), "...9:.5.250");
  EXPECT_EQ(rounded, "-.13");
  EXPECT_EQ(flags.pending_error.load(), 0);
}

TEST_F(format_using_test, FieldsRoundOnceOnTheWrittenDigits) {
  struct Case {
    const char* field;
    float value;
    const char* output;
  };
  // Ties go away from zero, so 2.5 gives 3, but 1.0005f is stored slightly below 1.0005 and gives
  // 1.000. Rounding comes before the width check: 99.5 becomes 100 and overflows "##". In "#.#"
  // the minus sign of -0.04 uses the only integer place, so the zero before the point is dropped.
  const Case cases[] = {
      {"###", 3.5f, "..4"},   {"###", 2.5f, "..3"},   {"#.##", 9.999f, "%10.00"},  {".##", 0.5f, ".50"},
      {".##", 0, ".00"},      {".##", 5.5f, "%5.50"}, {"#.###", 1.0005f, "1.000"}, {"##", 99.5f, "%100"},
      {"#.#", -0.04f, "-.0"}, {"##.", 7, ".7."},      {"#", -0.0f, "-"},           {"###.#", 0.06f, "..0.1"},
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(format_using(c.field, c.value, 0, output), 0) << c.field << " " << c.value;
    EXPECT_EQ(shown(output), c.output) << c.field << " " << c.value;
  }
}

// The minus sign takes an integer place; a field without one cannot hold it, whether the
// value shows an integer digit or not, so such a field overflows instead of being padded to
// a negative width.
TEST_F(format_using_test, ANegativeValueInAFieldWithoutIntegerPlacesOverflows) {
  struct Case {
    const char* field;
    float value;
    const char* output;
  };
  // Fractions are written without a zero before the point, even when they round to zero as -0.001
  // does, while negative zero itself keeps one.
  const Case cases[] = {
      {".##", -0.04f, "%-.04"}, {".#", -0.001f, "%-.0"},   {".#", -0.06f, "%-.1"},
      {".##", -0.5f, "%-.50"},  {".##", -1.25f, "%-1.25"}, {".##", -0.0f, "%-0.00"},
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(format_using(c.field, c.value, 0, output), 0) << c.field << " " << c.value;
    EXPECT_EQ(shown(output), c.output) << c.field << " " << c.value;
    EXPECT_EQ(flags.pending_error.load(), 0) << c.field << " " << c.value;
  }
}

TEST_F(format_using_test, LiteralsAndTemplateReuse) {
  struct Case {
    const char* name;
    const char* template_text;
    int32_t start;
    const char* output;
    int32_t next;
  };
  // In the last case the call starts at the 'x', reaches the end without a field, wraps to the
  // front for the '#' and then appends the closing 'x' again, giving "x7x".
  const Case cases[] = {
      {"literals around the field", "a#b", 0, "a7b", 0},
      {"a lone point is a literal", ". #", 0, ". 7", 0},
      {"the next field stops the call", "#x#", 0, "7x", 2},
      {"from a later field to the end", "#x#", 2, "7", 0},
      {"past the end the template starts again", "#x", 1, "x7x", 0},
  };
  for (const Case& c : cases) {
    std::string output;
    const int32_t next = format_using(c.template_text, 7, c.start, output);
    EXPECT_EQ(output, c.output) << c.name;
    EXPECT_EQ(next, c.next) << c.name;
  }
}

TEST_F(format_using_test, ATemplateWithoutAFieldFailsAfterAppendingItOnce) {
  std::string output = ">";
  EXPECT_EQ(format_using("a.b", 1, 0, output), 0);
  EXPECT_EQ(output, ">a.b");
  EXPECT_EQ(flags.pending_error.load(), 5);
}

TEST_F(format_using_test, AFieldlessTemplateFromALaterPositionIsWalkedOnlyOnce) {
  std::string output;
  EXPECT_EQ(format_using("abc", 1, 2, output), 0);
  // The 'c' comes from the start position to the end, "abc" from the single restart; without that
  // limit a template with no field would loop forever.
  EXPECT_EQ(output, "cabc");
  EXPECT_EQ(flags.pending_error.load(), 5);
}

TEST_F(format_using_test, NonFiniteValuesFailWithoutOutput) {
  for (float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    // An error left by the previous value would itself suppress the output and satisfy the check
    // for 5, hiding a value that was wrongly accepted.
    flags.pending_error = 0;
    std::string output;
    EXPECT_EQ(format_using("##", value, 0, output), 0) << value;
    EXPECT_EQ(output, "") << value;
    EXPECT_EQ(flags.pending_error.load(), 5) << value;
  }
}

TEST_F(format_using_test, NothingIsAppendedWhileAnErrorIsPending) {
  flags.pending_error = 5;
  std::string output = "x";
  EXPECT_EQ(format_using(" ###:##.###", 3, 0, output), 0);
  EXPECT_EQ(output, "x");
}

}  // namespace
