#include "board/line.h"

namespace pf {

Sight TraceSight(const Layer& terrain, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Sight sight;
  sight.ends = {x1, y1, x2, y2};
  LineEnds& e = sight.ends;
  StepLine(e.x1, e.y1, e.x2, e.y2, [&](int32_t x, int32_t y) {
    if (IsSightBlock(terrain.get(x, y))) sight.blocked = true;
  });
  return sight;
}

void CheckLineOfSight(World& w) {
  const Sight sight = TraceSight(w.TerrainLayer, w.TargetX + 13, w.TargetY + 13, w.SelX + 13, w.SelY + 13);
  w.LosBlocked = sight.blocked ? 1 : 0;
  w.LineX1 = sight.ends.x1;
  w.LineY1 = sight.ends.y1;
  w.LineX2 = sight.ends.x2;
  w.LineY2 = sight.ends.y2;
}

void TracePath(World& w, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  w.LineX1 = w.LineY1 = w.LineX2 = w.LineY2 = 0;
  for (int row = 0; row <= 802; ++row)
    for (int col = 0; col <= 3; ++col) w.LinePoints[row][col] = 900;
  if (fromX == toX && fromY == toY) return;
  w.LineReversed = 0;
  w.LinePointCount = 0;
  w.LineX1 = fromX;
  w.LineY1 = fromY;
  w.LineX2 = toX;
  w.LineY2 = toY;
  const bool swapped = StepLine(w.LineX1, w.LineY1, w.LineX2, w.LineY2, [&](int32_t x, int32_t y) {
    // Anchors lie on the layer, so a path never has more rows than the table holds;
    // the guard only keeps a corrupt selection from writing past it.
    if (w.LinePointCount >= static_cast<int32_t>(w.LinePoints.size())) return;
    w.LinePoints[w.LinePointCount][1] = x;
    w.LinePoints[w.LinePointCount][2] = y;
    ++w.LinePointCount;
  });
  if (swapped) w.LineReversed = 1;
}

}  // namespace pf
