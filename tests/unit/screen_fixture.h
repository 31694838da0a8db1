// A clean screen in mode 12 for each test, with helpers to read it back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/flags.h"
#include "present/mode_switch.h"
#include "screen/pages.h"
#include "screen/screen.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"
#include "tests/support/screen_decoder.h"

class screen_test : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    set_screen_mode(12, 0, 0, 0, 0, 1);
    ASSERT_EQ(flags.pending_error.load(), 0);
  }

  static surface& page() { return write_surface(); }
  static void locate(int row, int column) { locate_cursor(row, column, 0, 0, 0, 3); }
  static void expect_cursor(int row, int column, const std::string& where) {
    EXPECT_EQ(page().text_row, row) << where;
    EXPECT_EQ(page().text_column, column) << where;
  }
  // Row r of the screen as text, trailing blanks cut.
  static std::string row_text(const screen_grid& grid, int row) {
    std::string text = grid.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  static std::string row_text(int row) { return row_text(decode_screen(), row); }
};
