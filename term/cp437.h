// Code page 437, the font's character set, as Unicode for terminals that speak UTF-8.
#pragma once

#include <cstdint>

// The Unicode character that looks like the font's glyph for code; the blank glyphs 0x00
// and 0xFF are spaces.
char32_t cp437_to_unicode(uint8_t code);
