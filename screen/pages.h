// The screen's pages: the surface pool, the page table, the three page selectors and the
// master palette. Internal to the screen subsystem (and its tests and test support).
//
// Pages are kept by pool index, never by address: the pool is a growable array and moves
// when it grows, so every access goes through pool_record() and finds the record anew.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/surface.h"

constexpr int32_t pool_block = 4096;     // records the pool starts with and grows by
constexpr int32_t reserved_records = 2;  // records 0 and 1 never hold a surface; 0 means "none"

// ownership bits of a surface
constexpr uint32_t owns_palette = 1u << 0;
constexpr uint32_t screen_page = 1u << 1;
constexpr uint32_t owns_pixels = 1u << 2;

constexpr int text_mode = 0;
constexpr int mode_12 = 12;

struct screen_state {
  // THREADING: every field is written only by the program thread (screen_start before the
  // threads start), and only while it holds page_lock. The program thread reads them freely;
  // other threads (the frame builder, the screen decoder in tests) read them under page_lock.
  std::vector<surface> surface_pool;
  // Freed record indices; the last freed is reused first. Its capacity always matches the
  // pool's size, so returning a record never allocates.
  std::vector<int32_t> free_list;
  int32_t next_unused = reserved_records;  // first record that has never been handed out
  std::vector<int32_t> page_table;         // page number -> pool index, 0 when absent
  // Pool indices of the selected pages; source_page follows write_page.
  int32_t write_page = 0;
  int32_t display_page = 0;
  int32_t source_page = 0;
};

// Never destroyed: the pages stay valid until the process ends, whatever thread still reads
// them, and nothing is released at the end.
extern screen_state& screen;

// The standard VGA default 256-colour palette, 0xAARRGGBB with alpha 0xFF.
extern const std::array<uint32_t, 256> master_palette;

// The record at a pool index (valid until the pool next grows).
surface& pool_record(int32_t index);

// The following run on the program thread with page_lock held.

// Takes a record and fills it as a new page of the mode with its own zeroed pixels and its own
// palette (the first 2^bits_per_pixel entries copied from master_palette). Returns the pool
// index, or 0 when memory ran out; out_error then holds the critical error number to raise
// once page_lock is released.
int32_t create_surface(int width, int height, int mode, int& out_error);
// Frees what the record owns, clears it and puts it on the free list.
void free_surface(int32_t index);
// The pool index of a page (page >= 0), making the page when it does not exist yet; 0 when
// memory ran out (out_error as above).
int32_t page_surface(int32_t page, int& out_error);
// The surface of an existing page, or nullptr.
surface* find_page(int32_t page);
