/*
 * Carries out the drawing calls of the software screen, each writing 0xAARRGGBB pixels into one
 * row-major 800 by 600 buffer. Rectangle calls clip their bounds to the screen first, while labels
 * and lines go through Plot, which drops each point that falls off it. Pictures are copied row by
 * row, labels plotted bit by bit from glyph rows, lines stepped with Bresenham, and rectangles
 * either filled or blended by the colour's alpha.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font.h"
#include "platform/picture.h"

namespace pf {

// Starts as opaque black, the same colour Clear uses by default.
Canvas::Canvas() : pixels_(kScreenWidth * kScreenHeight, 0xFF000000u) {}

uint32_t Canvas::Pixel(int x, int y) const {
  // A read off the screen gives 0 instead of touching the buffer.
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return pixels_[y * kScreenWidth + x];
}

void Canvas::Clear(uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

void Canvas::DrawPicture(const Picture* picture, int x, int y) {
  if (!picture) return;
  const int x0 = std::max(0, x), x1 = std::min(kScreenWidth, x + picture->width);
  const int y0 = std::max(0, y), y1 = std::min(kScreenHeight, y + picture->height);
  // A picture wholly left or right of the screen, or of zero width, draws nothing; rows outside
  // simply leave the loop empty.
  if (x0 >= x1) return;
  for (int py = y0; py < y1; ++py) {
    // Starts at the picture column the clipped edge lands on: for x = -5, x0 is 0 and the copy
    // starts at column 5.
    const uint32_t* src = &picture->pixels[(py - y) * picture->width + (x0 - x)];
    uint32_t* dst = &pixels_[py * kScreenWidth + x0];
    if (picture->solid) {
      std::copy(src, src + (x1 - x0), dst);
      continue;
    }
    for (int px = x0; px < x1; ++px, ++src, ++dst) {
      // Half-transparent or clearer pixels are holes; everything else is drawn solid.
      if ((*src >> 24) >= 128) *dst = *src | 0xFF000000u;
    }
  }
}

void Canvas::DrawLabel(std::string_view text, int x, int y, uint32_t argb) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* rows = GlyphRows(static_cast<unsigned char>(text[i]));
    const int cx = x + static_cast<int>(i) * kGlyphWidth;
    // A character without a glyph still takes up its width, since cx is counted from i.
    if (!rows) continue;
    for (int r = 0; r < kGlyphHeight; ++r)
      for (int c = 0; c < kGlyphWidth; ++c)
        if (rows[r] & (0x80 >> c)) Plot(cx + c, y + r, argb);
  }
}

void Canvas::DrawSegment(int x1, int y1, int x2, int y2, uint32_t argb) { DrawDashedSegment(x1, y1, x2, y2, argb, 0); }

void Canvas::DrawDashedSegment(int x1, int y1, int x2, int y2, uint32_t argb, int dash) {
  // Bresenham with 64-bit error terms so far-off end points cannot overflow.
  long long step = 0;
  long long dx = std::llabs(static_cast<long long>(x2) - x1), dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long long err = dx + dy;
  long long x = x1, y = y1;
  for (;;) {
    // Every pixel stepped over counts: with dash 3, pixels 0 to 2 are drawn, 3 to 5 skipped, 6 to
    // 8 drawn; dash 0 draws them all.
    const bool gap = dash > 0 && (step++ / dash) % 2 == 1;
    if (!gap) Plot(static_cast<int>(x), static_cast<int>(y), argb);
    // Checked after plotting, so the end point is drawn too, and a line from a point to itself is
    // one pixel.
    if (x == x2 && y == y2) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t argb) {
  const int x0 = std::max(0, x), x1 = std::min(kScreenWidth, x + w);
  const int y0 = std::max(0, y), y1 = std::min(kScreenHeight, y + h);
  for (int py = y0; py < y1; ++py)
    std::fill(&pixels_[py * kScreenWidth + x0], &pixels_[py * kScreenWidth + x0] + std::max(0, x1 - x0), argb);
}

void Canvas::ShadeRect(int x, int y, int w, int h, uint32_t argb) {
  // The result is always opaque; for alpha 128, red 200 over 0 gives (200 * 128 + 127) / 255 =
  // 100.
  const uint32_t a = argb >> 24, keep = 255 - a;
  const int x0 = std::max(0, x), x1 = std::min(kScreenWidth, x + w);
  const int y0 = std::max(0, y), y1 = std::min(kScreenHeight, y + h);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      uint32_t& p = pixels_[py * kScreenWidth + px];
      uint32_t mixed = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t over = (argb >> shift) & 0xFF, under = (p >> shift) & 0xFF;
        mixed |= ((over * a + under * keep + 127) / 255) << shift;
      }
      p = mixed;
    }
}

}  // namespace pf
