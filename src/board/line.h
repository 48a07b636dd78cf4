#pragma once
#include <cstdint>
#include <utility>

#include "world/world.h"

namespace pf {

// The game's one line-stepping rule. The end points are given as four variables that the
// rule may swap (so that the start has the smaller major coordinate); every point from
// start to end, both included, is passed to visit(x, y) in order. The minor coordinate
// is found by a 32-bit integer division that truncates toward zero. Returns true when
// the end points were swapped.
template <class Visit>
bool StepLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, Visit&& visit) {
  const int64_t dx = x1 > x2 ? int64_t{x1} - x2 : int64_t{x2} - x1;
  const int64_t dy = y1 > y2 ? int64_t{y1} - y2 : int64_t{y2} - y1;
  bool swapped = false;
  if (dy > dx) {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      swapped = true;
    }
    for (int64_t y = y1; y <= y2; ++y)
      visit(static_cast<int32_t>(x1 + (y - y1) * (int64_t{x2} - x1) / (int64_t{y2} - y1)), static_cast<int32_t>(y));
  } else {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      swapped = true;
    }
    if (x1 == x2) {  // both ends the same pixel
      visit(x1, y1);
      return swapped;
    }
    for (int64_t x = x1; x <= x2; ++x)
      visit(static_cast<int32_t>(x), static_cast<int32_t>(y1 + (x - x1) * (int64_t{y2} - y1) / (int64_t{x2} - x1)));
  }
  return swapped;
}

// The end points of a traced line, after the stepping rule's swap.
struct LineEnds {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Whether two points see each other over the terrain: true when a traced pixel, the end
// points included, carries a sight-blocking code. Every pixel is visited.
struct Sight {
  bool blocked = false;
  LineEnds ends;
};
Sight TraceSight(const Layer& terrain, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Whether the target (TargetX, TargetY) and the selected unit see each other: traces
// from the target's centre to the selected unit's centre, sets LosBlocked and leaves the
// end points in LineX1..LineY2.
void CheckLineOfSight(World& w);

// Lays out the straight path from one anchor to another in LinePoints, LinePointCount and
// LineReversed, the end points in LineX1..LineY2. Equal end points write no point.
void TracePath(World& w, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
// The path from the selected unit's anchor to (TargetX, TargetY).
inline void TracePath(World& w) { TracePath(w, w.SelX, w.SelY, w.TargetX, w.TargetY); }

}  // namespace pf
