/*
 * Measures distances from a point to segments and polylines, and keeps the one-bit board masks
 * that the layout, the terrain codes and the painting share. A mask's shapes are rasterised by
 * drawing into a scratch picture with the drawing kit and copying every nonzero pixel, so mask
 * edges match drawn edges exactly. Masks combine by union (Add) and by erasing around another mask
 * (Subtract), and Wobble roughens an outline with seeded smooth noise, so the same seed always
 * gives the same edge.
 */
#include "map_geometry.h"

#include <algorithm>
#include <cmath>

namespace pf {

using art::Point;

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Projects p onto the segment, clamps the projection to the ends, and measures to that point; a
// zero-length segment measures to a. Example: p (5,5), a (0,0), b (10,0) gives t = 0.5 and a
// distance of 5.
double DistanceToSegment(Point p, Point a, Point b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double len2 = vx * vx + vy * vy;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

// A line with fewer than two points has no segments and returns the 1e9 sentinel.
double DistanceToLine(Point p, const std::vector<Point>& line) {
  double best = 1e9;
  for (size_t i = 1; i < line.size(); ++i) best = std::min(best, DistanceToSegment(p, line[i - 1], line[i]));
  return best;
}

// Only sets cells and never clears them, so Polyline, Polygon and Ellipse add their shape to what
// the mask already holds.
void Mask::FromPicture(const Picture& p) {
  for (size_t i = 0; i < cells_.size(); ++i)
    if (p.pixels[i]) cells_[i] = 1;
}

// The drawing kit's rasterisers give masks the same edges as the pictures.
void Mask::Polyline(const std::vector<Point>& line, double halfWidth) {
  Picture p = art::Blank(kWidth, kHeight, 0);
  art::Polyline(p, line, halfWidth, 1);
  FromPicture(p);
}

void Mask::Polygon(const std::vector<Point>& outline) {
  Picture p = art::Blank(kWidth, kHeight, 0);
  art::FillPolygon(p, outline, 1);
  FromPicture(p);
}

void Mask::Ellipse(Point centre, double rx, double ry) {
  Picture p = art::Blank(kWidth, kHeight, 0);
  art::FillEllipse(p, centre.x, centre.y, rx, ry, 1);
  FromPicture(p);
}

// Pixelwise union of two masks of the same board size.
void Mask::Add(const Mask& other) {
  for (size_t i = 0; i < cells_.size(); ++i) cells_[i] |= other.cells_[i];
}

// Margin 0 erases only the pixels covered by other; margin 3 also erases a 7x7 square around each
// of them.
void Mask::Subtract(const Mask& other, int margin) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!other.get(x, y)) continue;
      for (int yy = std::max(0, y - margin); yy <= std::min(kHeight - 1, y + margin); ++yy)
        for (int xx = std::max(0, x - margin); xx <= std::min(kWidth - 1, x + margin); ++xx)
          cells_[static_cast<size_t>(yy) * kWidth + xx] = 0;
    }
}

namespace {

// Smooth value noise in -1..1 over cells of 16 pixels.
double Noise(double x, double y, uint64_t seed) {
  // Each lattice corner gets a hashed value of seed and corner, spread over -1..1 in steps of
  // 1/10000.
  auto corner = [seed](int64_t i, int64_t j) {
    uint64_t h = seed * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(i) * 0xC2B2AE3D27D4EB4Full ^
                 static_cast<uint64_t>(j) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<double>(h % 20001) / 10000.0 - 1.0;
  };
  // Example: x = 24 gives fx = 1.5, cell i = 1 and tx = 0.5, which the smoothstep leaves at 0.5;
  // the corners are blended bilinearly.
  const double fx = x / 16, fy = y / 16;
  const int64_t i = static_cast<int64_t>(std::floor(fx)), j = static_cast<int64_t>(std::floor(fy));
  double tx = fx - i, ty = fy - j;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double top = corner(i, j) + (corner(i + 1, j) - corner(i, j)) * tx;
  const double bottom = corner(i, j + 1) + (corner(i + 1, j + 1) - corner(i, j + 1)) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace

void Mask::Wobble(double amplitude, uint64_t seed) {
  int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (cells_[static_cast<size_t>(y) * kWidth + x]) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  // An empty mask has no outline to roughen.
  if (x1 < 0) return;
  const int reach = static_cast<int>(std::ceil(amplitude)) + 1;
  // Reads come from this copy, so no pixel is displaced twice within one pass.
  const Mask before = *this;
  // Only the bounding box grown by the largest possible displacement is rewritten; farther pixels
  // stay as they were.
  for (int y = std::max(0, y0 - reach); y <= std::min(kHeight - 1, y1 + reach); ++y)
    for (int x = std::max(0, x0 - reach); x <= std::min(kWidth - 1, x1 + reach); ++x) {
      // Seeds seed and seed + 1 give separate noise fields for the x and y shifts, so each pixel
      // takes the value of a source up to amplitude pixels away.
      const int sx = static_cast<int>(std::lround(x + amplitude * Noise(x, y, seed)));
      const int sy = static_cast<int>(std::lround(y + amplitude * Noise(x, y, seed + 1)));
      cells_[static_cast<size_t>(y) * kWidth + x] = before.get(sx, sy);
    }
}

}  // namespace pf
