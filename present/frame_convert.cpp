#include "present/frame_convert.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GLOAM_HAS_WIDE_SHUFFLE 1
#endif

namespace {

void convert_scalar(const uint8_t* source, size_t count, const uint32_t* palette, uint32_t* target) {
  for (size_t i = 0; i < count; ++i) target[i] = palette[source[i]];
}

#ifdef GLOAM_HAS_WIDE_SHUFFLE

// Pages of this program use 16 colours, so a byte shuffle can look up one channel of many
// pixels at once: four shuffles (blue, green, red, alpha tables) and two rounds of
// interleaving turn 32 indices into 32 frame pixels. The interleave works within 128-bit
// halves, so the indices are first reordered by 4-pixel groups (0, 2, 4, 6 | 1, 3, 5, 7)
// to make the four results come out in pixel order. A run of 32 pixels holding an index
// above 15 takes the scalar path.
__attribute__((target("avx2"))) void convert_shuffled(const uint8_t* source, size_t count,
                                                      const uint32_t* palette, uint32_t* target) {
  alignas(16) uint8_t channels[4][16];
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 4; ++c) channels[c][i] = uint8_t(palette[i] >> (8 * c));
  }
  __m256i tables[4];
  for (int c = 0; c < 4; ++c)
    tables[c] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(channels[c])));
  const __m256i blue = tables[0], green = tables[1], red = tables[2], alpha = tables[3];
  const __m256i highest_index = _mm256_set1_epi8(15);
  const __m256i group_order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);

  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    if (uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(loaded, highest_index), loaded))) !=
        0xFFFFFFFFu) {
      convert_scalar(source + i, 32, palette, target + i);
      continue;
    }
    const __m256i index = _mm256_permutevar8x32_epi32(loaded, group_order);
    const __m256i b = _mm256_shuffle_epi8(blue, index);
    const __m256i g = _mm256_shuffle_epi8(green, index);
    const __m256i r = _mm256_shuffle_epi8(red, index);
    const __m256i a = _mm256_shuffle_epi8(alpha, index);
    const __m256i bg_low = _mm256_unpacklo_epi8(b, g), bg_high = _mm256_unpackhi_epi8(b, g);
    const __m256i ra_low = _mm256_unpacklo_epi8(r, a), ra_high = _mm256_unpackhi_epi8(r, a);
    __m256i* out = reinterpret_cast<__m256i*>(target + i);
    _mm256_storeu_si256(out + 0, _mm256_unpacklo_epi16(bg_low, ra_low));
    _mm256_storeu_si256(out + 1, _mm256_unpackhi_epi16(bg_low, ra_low));
    _mm256_storeu_si256(out + 2, _mm256_unpacklo_epi16(bg_high, ra_high));
    _mm256_storeu_si256(out + 3, _mm256_unpackhi_epi16(bg_high, ra_high));
  }
  convert_scalar(source + i, count - i, palette, target + i);
}

const bool has_wide_shuffle = __builtin_cpu_supports("avx2");

#endif

}  // namespace

void convert_indexed_pixels(const uint8_t* source, size_t count, const uint32_t* palette, uint32_t* target) {
#ifdef GLOAM_HAS_WIDE_SHUFFLE
  if (has_wide_shuffle) {
    convert_shuffled(source, count, palette, target);
    return;
  }
#endif
  convert_scalar(source, count, palette, target);
}
