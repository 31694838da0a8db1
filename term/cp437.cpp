#include "term/cp437.h"

#include <string_view>

namespace {

// 0x01 to 0x1F: the pictures the font draws for the control codes.
constexpr std::u32string_view low = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view high =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";
static_assert(low.size() == 32 && high.size() == 128);

}  // namespace

char32_t cp437_to_unicode(uint8_t code) {
  if (code < 0x20) return low[code];
  if (code == 0x7F) return U'⌂';
  if (code >= 0x80) return high[code - 0x80];
  return code;
}
