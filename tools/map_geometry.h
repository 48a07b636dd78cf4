#pragma once
// Geometry the map builder shares between drawing a board and laying its terrain codes:
// distances to lines and a one-bit raster of the board's area.
#include <cstdint>
#include <vector>

#include "art.h"

namespace pf {

double Distance(art::Point a, art::Point b);
double DistanceToSegment(art::Point p, art::Point a, art::Point b);
double DistanceToLine(art::Point p, const std::vector<art::Point>& line);

// Which pixels of the board (800 x 566) a feature covers.
class Mask {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 566;
  Mask() : cells_(static_cast<size_t>(kWidth) * kHeight, 0) {}

  // Pixels outside the board read as uncovered.
  bool get(int x, int y) const {
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight && cells_[static_cast<size_t>(y) * kWidth + x];
  }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) cells_[static_cast<size_t>(y) * kWidth + x] = 1;
  }

  void Polyline(const std::vector<art::Point>& line, double halfWidth);
  void Polygon(const std::vector<art::Point>& outline);
  void Ellipse(art::Point centre, double rx, double ry);
  void Add(const Mask& other);
  // Uncovers every pixel within `margin` pixels (square) of a pixel of `other`.
  void Subtract(const Mask& other, int margin);
  // Roughens the outline by up to `amplitude` pixels with smooth noise, so hand-drawn
  // polygons come out as natural woods and marshes. The same seed gives the same edge.
  void Wobble(double amplitude, uint64_t seed);

 private:
  void FromPicture(const Picture& p);
  std::vector<uint8_t> cells_;
};

}  // namespace pf
