/*
 * Software drawing into a Picture: colour blending, rectangles, ellipses, rings, lines, polygons,
 * bitmap-font text, copying with transparency, and outlining. Every primitive clips to the
 * picture, so shapes may lie partly or wholly off it. Round and filled shapes test each pixel's
 * centre (x + 0.5, y + 0.5) against the shape, not its corner. Blit and Outline both treat a pixel
 * as opaque when its alpha is at least 128.
 */
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/font.h"

namespace pf::art {

// Blends red, green and blue separately and linearly, rounding to the nearest value: t = 0 gives a
// and t = 1 gives b. For example, channels 0x00 and 0xFF at t = 0.5 give lround(127.5) = 128. The
// alphas of a and b are ignored and the result is always opaque.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto channel = [&](int shift) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The amount is the fraction of the way towards black (here) or white (below).
uint32_t Darker(uint32_t c, double amount) { return Mix(c, kBlack, amount); }
uint32_t Lighter(uint32_t c, double amount) { return Mix(c, kWhite, amount); }

// The size is multiplied in size_t before the pixels are filled.
Picture Blank(int width, int height, uint32_t argb) {
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * height, argb);
  return p;
}

// Points outside the picture are dropped without error; Line and Blit rely on this for their
// clipping.
void Plot(Picture& p, int x, int y, uint32_t argb) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = argb;
}

// The rectangle is clipped to [0, width) by [0, height); a zero or negative w or h leaves x1 <= x0
// or y1 <= y0, so nothing is drawn.
void FillRect(Picture& p, int x, int y, int w, int h, uint32_t argb) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, p.width), y1 = std::min(y + h, p.height);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) p.At(xx, yy) = argb;
}

// The four strips lie inside the rectangle, so its outer size stays w by h; the corners are
// painted twice.
void FrameRect(Picture& p, int x, int y, int w, int h, uint32_t argb, int thickness) {
  FillRect(p, x, y, w, thickness, argb);
  FillRect(p, x, y + h - thickness, w, thickness, argb);
  FillRect(p, x, y, thickness, h, argb);
  FillRect(p, x + w - thickness, y, thickness, h, argb);
}

// One-pixel highlight on the top and left edges and shadow on the bottom and right; the shadow is
// drawn last, so it wins at the top-right and bottom-left corners.
void Bevel(Picture& p, int x, int y, int w, int h, uint32_t face) {
  FillRect(p, x, y, w, h, face);
  FillRect(p, x, y, w, 1, Lighter(face, 0.5));
  FillRect(p, x, y, 1, h, Lighter(face, 0.5));
  FillRect(p, x, y + h - 1, w, 1, Darker(face, 0.5));
  FillRect(p, x + w - 1, y, 1, h, Darker(face, 0.5));
}

// A non-positive radius on either axis draws nothing.
void FillEllipse(Picture& p, double cx, double cy, double rx, double ry, uint32_t argb) {
  if (rx <= 0 || ry <= 0) return;
  const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) p.At(x, y) = argb;
    }
}

void FillCircle(Picture& p, double cx, double cy, double r, uint32_t argb) { FillEllipse(p, cx, cy, r, r, argb); }

// Paints the band whose pixel centres lie at a distance in (r - width, r] from the centre; for
// example, r = 10 and width = 2 paints distances above 8 and up to 10.
void Ring(Picture& p, double cx, double cy, double r, double width, uint32_t argb) {
  const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
  const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
  for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r && d > r - width) p.At(x, y) = argb;
    }
}

// Integer line stepping with a combined error term for both axes; both endpoints are plotted, and
// the loop ends only on reaching (x1, y1).
void Line(Picture& p, int x0, int y0, int x1, int y1, uint32_t argb) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(p, x0, y0, argb);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Paints every pixel whose centre lies within halfWidth of the segment. The pixel is projected
// onto the segment with t clamped to [0, 1], which gives round caps; a zero-length segment gives a
// disc at a. The box is padded by one pixel.
void ThickLine(Picture& p, Point a, Point b, double halfWidth, uint32_t argb) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double len2 = vx * vx + vy * vy;
  const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - halfWidth - 1));
  const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + halfWidth + 1));
  const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - halfWidth - 1));
  const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + halfWidth + 1));
  const double r2 = halfWidth * halfWidth;
  for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x) {
      const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
      const double t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
      const double ex = px - t * vx, ey = py - t * vy;
      if (ex * ex + ey * ey <= r2) p.At(x, y) = argb;
    }
}

// Each point after the first joins the previous one, and the round caps fill the joints; fewer
// than two points draw nothing.
void Polyline(Picture& p, const std::vector<Point>& points, double halfWidth, uint32_t argb) {
  for (size_t i = 1; i < points.size(); ++i) ThickLine(p, points[i - 1], points[i], halfWidth, argb);
}

// Even-odd scanline fill, closed from the last point back to the first. An edge counts when one
// end is at or above the row centre and the other strictly below it, so a vertex on the row counts
// once and horizontal edges never count. Crossings at 2.3 and 5.6 fill x from ceil(1.8) = 2 to
// floor(5.1) = 5.
void FillPolygon(Picture& p, const std::vector<Point>& points, uint32_t argb) {
  if (points.size() < 3) return;
  double top = points[0].y, bottom = points[0].y;
  for (const Point& q : points) {
    top = std::min(top, q.y);
    bottom = std::max(bottom, q.y);
  }
  std::vector<double> crossings;
  for (int y = std::max(0, static_cast<int>(std::floor(top))); y <= std::min(p.height - 1, static_cast<int>(bottom));
       ++y) {
    const double sy = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      for (int x = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
           x <= std::min(p.width - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5))); ++x)
        p.At(x, y) = argb;
  }
}

// Fixed-width font: each byte takes kGlyphWidth * scale pixels.
int TextWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * kGlyphWidth * scale; }

// A character with no glyph still takes its place, because the position comes from i; bit 0x80 is
// a glyph row's leftmost column, and each set bit becomes a scale-by-scale square.
void Text(Picture& p, std::string_view text, int x, int y, uint32_t argb, int scale) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* rows = GlyphRows(static_cast<unsigned char>(text[i]));
    if (!rows) continue;
    const int left = x + static_cast<int>(i) * kGlyphWidth * scale;
    for (int r = 0; r < kGlyphHeight; ++r)
      for (int c = 0; c < kGlyphWidth; ++c)
        if (rows[r] & (0x80 >> c)) FillRect(p, left + c * scale, y + r * scale, scale, scale, argb);
  }
}

// The integer halving puts odd-width text half a pixel left of centre.
void TextCentred(Picture& p, std::string_view text, int centreX, int y, uint32_t argb, int scale) {
  Text(p, text, centreX - TextWidth(text, scale) / 2, y, argb, scale);
}

// The halo is drawn at the eight one-pixel offsets before the text goes on top; the offsets stay
// one pixel at any scale.
void TextHalo(Picture& p, std::string_view text, int x, int y, uint32_t argb, uint32_t halo, int scale) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) Text(p, text, x + dx, y + dy, halo, scale);
  Text(p, text, x, y, argb, scale);
}

// Copies source pixels of alpha 128 or more, forced opaque, and skips the rest without blending.
void Blit(Picture& dst, const Picture& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy)
    for (int sx = 0; sx < src.width; ++sx) {
      const uint32_t c = src.At(sx, sy);
      if ((c >> 24) >= 128) Plot(dst, x + sx, y + sy, c | 0xFF000000u);
    }
}

// Reads from a copy, so the pixels painted here do not count as opaque, and the outline stays one
// pixel wide around the shape's four-neighbour edge.
void Outline(Picture& p, uint32_t argb) {
  const Picture before = p;
  auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < p.width && y < p.height && (before.At(x, y) >> 24) >= 128;
  };
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (!opaque(x, y) && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
        p.At(x, y) = argb;
}

}  // namespace pf::art
