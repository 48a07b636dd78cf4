#pragma once
// Small raster kit for drawing the game's pictures in code: fills, lines, shapes and
// text in the game's own 8x16 font, all clipped at the picture's edges.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/picture.h"

namespace pf::art {

constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }
// Blends two opaque colours; t = 0 gives a, t = 1 gives b.
uint32_t Mix(uint32_t a, uint32_t b, double t);
uint32_t Darker(uint32_t c, double amount = 0.35);
uint32_t Lighter(uint32_t c, double amount = 0.35);

// A small deterministic generator (xorshift), so every picture and map comes out the
// same on every build.
class Dice {
 public:
  explicit Dice(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (s_ == 0) s_ = 1;
    for (int i = 0; i < 4; ++i) Next();
  }
  uint64_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  // Uniform integer in lo..hi inclusive.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  // Uniform real in [lo, hi).
  double Real(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  bool Chance(int percent) { return Range(1, 100) <= percent; }

 private:
  uint64_t s_;
};

struct Point {
  double x = 0;
  double y = 0;
};

Picture Blank(int width, int height, uint32_t argb = kClear);
void Plot(Picture& p, int x, int y, uint32_t argb);
void FillRect(Picture& p, int x, int y, int w, int h, uint32_t argb);
// A rectangle's outline, `thickness` pixels wide, drawn inside the rectangle.
void FrameRect(Picture& p, int x, int y, int w, int h, uint32_t argb, int thickness = 1);
// A filled rectangle with a light top-left and dark bottom-right edge: a raised button.
void Bevel(Picture& p, int x, int y, int w, int h, uint32_t face);
void FillCircle(Picture& p, double cx, double cy, double r, uint32_t argb);
void Ring(Picture& p, double cx, double cy, double r, double width, uint32_t argb);
void FillEllipse(Picture& p, double cx, double cy, double rx, double ry, uint32_t argb);
// One-pixel line including both end pixels.
void Line(Picture& p, int x0, int y0, int x1, int y1, uint32_t argb);
// A line of the given half-width with round ends.
void ThickLine(Picture& p, Point a, Point b, double halfWidth, uint32_t argb);
void Polyline(Picture& p, const std::vector<Point>& points, double halfWidth, uint32_t argb);
void FillPolygon(Picture& p, const std::vector<Point>& points, uint32_t argb);

// Text in the game's 8x16 font; each font pixel becomes a scale x scale block.
int TextWidth(std::string_view text, int scale = 1);
void Text(Picture& p, std::string_view text, int x, int y, uint32_t argb, int scale = 1);
void TextCentred(Picture& p, std::string_view text, int centreX, int y, uint32_t argb, int scale = 1);
// Text with a one-pixel halo in another colour, readable on any background.
void TextHalo(Picture& p, std::string_view text, int x, int y, uint32_t argb, uint32_t halo, int scale = 1);

// Copies src onto dst at x, y; pixels with alpha below one half are skipped, as the game does.
void Blit(Picture& dst, const Picture& src, int x, int y);
// Paints `argb` on every clear pixel that touches (4-neighbour) an opaque one: an outline.
void Outline(Picture& p, uint32_t argb);

}  // namespace pf::art
