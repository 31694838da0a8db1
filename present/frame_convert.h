// Conversion of indexed-colour pixels into 32-bit frame pixels through a palette.
#pragma once

#include <cstddef>
#include <cstdint>

// target[i] = palette[source[i]] for i below count. The palette has 256 entries.
void convert_indexed_pixels(const uint8_t* source, size_t count, const uint32_t* palette, uint32_t* target);
