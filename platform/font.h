// The built-in bitmap font for printable ASCII (32 to 126).
#pragma once
#include <cstdint>

namespace murro {

constexpr int kGlyphWidth = 8;   // advance per character, pixels
constexpr int kGlyphHeight = 8;  // line height, pixels

// Row r (0 = top) of the glyph for `c`; bit 7 is the leftmost pixel.
// Characters outside 32..126 give the glyph of '?'.
uint8_t glyphRow(char c, int r);

}  // namespace murro
