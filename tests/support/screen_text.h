#pragma once
#include <string>

#include "platform/canvas.h"
#include "platform/font.h"

namespace pf::test {

// Reads n characters of white font text from the screen at x,y (the top-left of the first
// cell), '?' for a cell that is no glyph; trailing spaces are dropped. Only the body rows
// of the cells are compared: the two status lines of the control bar are 12 pixels apart,
// so one line's descenders share rows with the next line's top.
inline std::string TextAt(const Canvas& c, int x, int y, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    char found = '?';
    int best = -1;
    for (int code = 32; code < 127; ++code) {
      const uint8_t* rows = GlyphRows(static_cast<unsigned char>(code));
      int score = 0;
      bool bodySame = true;
      for (int r = 0; r < kGlyphHeight; ++r)
        for (int col = 0; col < kGlyphWidth; ++col) {
          const bool ink = rows[r] & (0x80 >> col);
          const bool same = ink == (c.Pixel(x + i * kGlyphWidth + col, y + r) == 0xFFFFFFFFu);
          score += same;
          if (r >= 3 && r <= 11 && !same) bodySame = false;
        }
      if (bodySame && score > best) {
        best = score;
        found = static_cast<char>(code);
      }
    }
    out += found;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace pf::test
