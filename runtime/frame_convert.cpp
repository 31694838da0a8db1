/*
 * Turns colour indexes into 32-bit pixels through a palette. Each call takes the 16-at-a-time
 * shuffle path where the processor has SSSE3, otherwise a plain lookup loop, which also serves the
 * shuffle path's high indexes and leftovers; both give the same pixels.
 */
#include "runtime/frame_convert.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GLOAM_HAS_BYTE_SHUFFLE 1
#endif

namespace {

void convert_scalar(const uint8_t* source, size_t count, const uint32_t* palette, uint32_t* target) {
  for (size_t i = 0; i < count; ++i) target[i] = palette[source[i]];
}

#ifdef GLOAM_HAS_BYTE_SHUFFLE

// Pages of this program use 16 colours, so a byte shuffle can look up one channel of 16
// pixels at once: four shuffles (blue, green, red, alpha tables) and an interleave give 16
// frame pixels. A run of 16 pixels holding an index above 15 takes the scalar path.
__attribute__((target("ssse3"))) void convert_shuffled(const uint8_t* source, size_t count,
                                                       const uint32_t* palette, uint32_t* target) {
  // One table per colour byte, lowest byte first. All 16 palette entries are read even when count
  // is smaller, so the palette must hold at least 16.
  alignas(16) uint8_t channels[4][16];
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 4; ++c) channels[c][i] = uint8_t(palette[i] >> (8 * c));
  }
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[2]));
  const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[3]));
  const __m128i highest_index = _mm_set1_epi8(15);

  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    // An unsigned minimum with 15 leaves a byte unchanged only when it is 15 or less. The shuffle
    // would misread larger ones: it looks only at the low four bits, so 16 would give entry 0, and
    // a set top bit gives zero.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(index, highest_index), index)) != 0xFFFF) {
      convert_scalar(source + i, 16, palette, target + i);
      continue;
    }
    const __m128i b = _mm_shuffle_epi8(blue, index);
    const __m128i g = _mm_shuffle_epi8(green, index);
    const __m128i r = _mm_shuffle_epi8(red, index);
    const __m128i a = _mm_shuffle_epi8(alpha, index);
    // Bytes pair up as blue-green and red-alpha, then the pairs join as blue, green, red, alpha in
    // memory, which is 0xAARRGGBB read little-endian.
    const __m128i bg_low = _mm_unpacklo_epi8(b, g), bg_high = _mm_unpackhi_epi8(b, g);
    const __m128i ra_low = _mm_unpacklo_epi8(r, a), ra_high = _mm_unpackhi_epi8(r, a);
    __m128i* out = reinterpret_cast<__m128i*>(target + i);
    _mm_storeu_si128(out + 0, _mm_unpacklo_epi16(bg_low, ra_low));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bg_low, ra_low));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bg_high, ra_high));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bg_high, ra_high));
  }
  // The last count % 16 pixels: of 37, two blocks take 32 and 5 are left.
  convert_scalar(source + i, count - i, palette, target + i);
}

const bool has_byte_shuffle = __builtin_cpu_supports("ssse3");

#endif

}  // namespace

void convert_indexed_pixels(const uint8_t* source, size_t count, const uint32_t* palette, uint32_t* target) {
#ifdef GLOAM_HAS_BYTE_SHUFFLE
  // The check must come first: SSSE3 instructions fault on a processor without them.
  if (has_byte_shuffle) {
    convert_shuffled(source, count, palette, target);
    return;
  }
#endif
  convert_scalar(source, count, palette, target);
}
