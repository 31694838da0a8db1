// Screen pages, colours and text output on the write page (page 0 in this program).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Pages and colours. set_screen_mode, which also parks the frame builder, is present/'s.
void set_color(uint32_t foreground, uint32_t background, uint32_t border, int32_t given);
void clear_screen(int32_t region, uint32_t fill, int32_t given);
void copy_page(int32_t source, int32_t destination);

// Text.
void print_text(std::string_view text, bool end_line);
void ensure_line_fits(std::string_view text);
void locate_cursor(int32_t row, int32_t column, int32_t visible, int32_t start_line, int32_t stop_line,
                   int32_t given);
int32_t cursor_row();
int32_t cursor_column();

// Template number formatting: appends value formatted into the next field of
// template_text from position start to output; returns where the next call goes on, or 0.
int32_t format_using(std::string_view template_text, float value, int32_t start, std::string& output);

// The screen's part of set_screen_mode. Whether the pages must be replaced: false when an error
// is pending, when the arguments raise error 5, or when page 0 is in mode 12 already.
bool screen_mode_switch_needed(int32_t mode, int32_t write_page_number, int32_t display_page_number,
                               int32_t given);
// Frees every page and makes a new black mode 12 page 0 for the three selectors, under
// page_lock; raises the critical error when memory runs out.
void replace_screen_pages();

// Start-up: the working palette and font tables, an empty pool and the initial 80 by 25
// text page (640 by 400, black) as page 0. Also puts all screen state back to its start.
void screen_start();
