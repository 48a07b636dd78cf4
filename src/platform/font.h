#pragma once
#include <cstdint>
namespace pf {
// Glyph bitmap of the built-in 8x16 font: 16 rows, top row first; in each row bit 7 is the leftmost pixel.
// Returns nullptr for bytes outside 32..127, which draw nothing.
const uint8_t* GlyphRows(unsigned char code);
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
}
