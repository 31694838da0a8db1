// The screen-mode switch: the screen's pages are replaced while the frame builder, which reads
// the display page on the housekeeping thread, is parked.
#pragma once

#include <cstdint>

// Selects the screen mode (only 12 exists here); the unused arguments are accepted and ignored.
// Program thread.
void set_screen_mode(int32_t mode, int32_t unused1, int32_t write_page_number, int32_t display_page_number,
                     int32_t unused2, int32_t given);
