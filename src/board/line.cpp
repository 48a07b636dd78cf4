#include "board/line.h"

namespace pf {

void CheckLineOfSight(World& w) {
  w.LosBlocked = 0;
  w.LineX1 = w.TargetX + 13;
  w.LineY1 = w.TargetY + 13;
  w.LineX2 = w.SelX + 13;
  w.LineY2 = w.SelY + 13;
  StepLine(w.LineX1, w.LineY1, w.LineX2, w.LineY2, [&](int32_t x, int32_t y) {
    if (w.TerrainLayer.get(x, y) > 399) w.LosBlocked = 1;
  });
}

void TracePath(World& w) {
  w.LineX1 = w.LineY1 = w.LineX2 = w.LineY2 = 0;
  for (int row = 0; row <= 802; ++row)
    for (int col = 0; col <= 3; ++col) w.LinePoints[row][col] = 900;
  if (w.SelX == w.TargetX && w.SelY == w.TargetY) return;
  w.LineReversed = 0;
  w.LinePointCount = 0;
  w.LineX1 = w.SelX;
  w.LineY1 = w.SelY;
  w.LineX2 = w.TargetX;
  w.LineY2 = w.TargetY;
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
