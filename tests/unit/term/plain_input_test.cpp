// The plain line mode's input: bytes cut into lines, and a line into the keys that type it.
#include "term/plain_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each code pressed and released in turn, then Enter.
std::vector<key_event> typed(std::initializer_list<int32_t> codes) {
  std::vector<key_event> events;
  for (const int32_t code : codes) {
    events.push_back({code, true});
    events.push_back({code, false});
  }
  // Each list ends with Enter, code 13, so a case names only the keys before it and typed({}) is
  // one press and release of Enter.
  events.push_back({13, true});
  events.push_back({13, false});
  return events;
}

TEST(PlainInput, ALineIsTheKeysThatTypeItThenEnter) {
  struct Case {
    const char* name;
    std::string line;
    bool utf8;
    std::vector<key_event> keys;
  };
  // A hex escape in a C++ literal takes in every hex digit that follows, so a literal is cut in
  // two before a b or e meant as text: \x13b would be one escape.
  const Case cases[] = {
      {"letters and a space", "go n", true, typed({'g', 'o', ' ', 'n'})},
      {"an empty line is Enter", "", true, typed({})},
      {"Backspace and Tab as keys", "ab\x7f\b\tc", true, typed({'a', 'b', 8, 8, 9, 'c'})},
      {"a cursor key the terminal put in the line", "x\x1b[Ay\x1b[1;5Dz\x1bOPw", true,
       typed({'x', 'y', 'z', 'w'})},
      {"other control characters",
       "a\x01\x03\x13"
       "b",
       true, typed({'a', 'b'})},
      {"Latin-1 in UTF-8", "\xc3\xa9t\xc3\xa9", true, typed({233, 't', 233})},
      {"beyond Latin-1", "\xd0\xb6", true, typed({200013})},
      {"broken UTF-8",
       "a\xc3"
       "b\xff",
       true, typed({'a', 'b'})},
      {"beyond ASCII without UTF-8",
       "\xc3\xa9"
       "e",
       false, typed({'e'})},
  };
  for (const Case& c : cases) EXPECT_EQ(line_keys(c.line, c.utf8), c.keys) << c.name;
}

TEST(PlainInput, LinesComeWholeWhateverThePiecesAndTheLastOneAtTheEnd) {
  line_reader reader;
  reader.add("he");
  EXPECT_FALSE(reader.take());
  // This piece completes "help", and its CR LF counts as one line end. The LF after it makes an
  // empty line, which differs from no line, and n is held because its end has not come.
  reader.add("lp\r\n\nn");
  EXPECT_EQ(reader.take(), "help");
  EXPECT_EQ(reader.take(), "");
  EXPECT_FALSE(reader.take());
  EXPECT_FALSE(reader.finished());
  reader.finish();
  EXPECT_TRUE(reader.finished());
  // The input counts as finished while n can still be taken, so empty() is what tells that nothing
  // is left.
  EXPECT_EQ(reader.take(), "n");
  EXPECT_TRUE(reader.empty());
}

}  // namespace
