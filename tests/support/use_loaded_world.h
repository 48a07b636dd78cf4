#pragma once
#include <string>

#include "view/board_picture.h"
#include "board/score.h"
#include "shell/game.h"

namespace pf::test {

// Puts a freshly loaded battle through the readers of the values a file brings in: the
// board drawing (counter pictures by unit code, names through the font, terrain markers,
// the HQ square of the loaded radius) with the first unit selected, the force count and
// the score. Values the format allows but no scenario uses (codes without a picture,
// name bytes outside the font, extreme numbers) must pass through without reaching
// outside any array.
inline void UseLoadedWorld(Game& g) {
  World& w = g.world;
  w.SelCode = 0;
  for (int x = 0; x < kLayerWidth && !w.SelCode; ++x)
    for (int y = 0; y < kLayerHeight && !w.SelCode; ++y)
      if (const int32_t code = w.UnitCodeLayer.at(x, y)) w.SelX = x, w.SelY = y, w.SelCode = code;
  w.ActiveHqRadius = w.HqRadius;  // the main loop's copy, every frame
  w.ShowHqSquare = 1;
  w.SelTerrainKnown = 0;
  DrawBoard(g);
  CountForces(w);
  ComputeScore(w);
  for (const auto* side : {&w.FriendlyNames, &w.EnemyNames})
    for (const std::string& name : *side) g.platform.DrawLabel(name, 8, 570);
}

}  // namespace pf::test
