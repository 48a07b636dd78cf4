#pragma once
#include <string>

#include "world/game.h"

namespace pf::test {

// Puts a freshly loaded battle through every reader of the values a file brings in: the
// counter pictures by unit code, the names through the font, the terrain box around each
// counter. Values the file format allows but no scenario uses (codes without a picture,
// name bytes outside the font, extreme numbers) must pass through here without reaching
// outside any array.
inline void UseLoadedWorld(Game& g) {
  World& w = g.world;
  Canvas& screen = g.platform.Screen();
  int units = 0;
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y < kLayerHeight; ++y) {
      const int32_t code = w.UnitCodeLayer.at(x, y);
      if (!code || ++units > 200) continue;
      screen.DrawPicture(g.pictures.Counter(code), x, y);
      int64_t seen = 0;
      for (int dx = -19; dx <= 19; dx += 3)
        for (int dy = -19; dy <= 19; dy += 3) seen += w.TerrainLayer.get(x + 13 + dx, y + 13 + dy);
      screen.DrawLabel(std::to_string(seen + w.StrengthLayer.at(x, y)), 0, 580);
    }
  for (const auto* side : {&w.FriendlyNames, &w.EnemyNames})
    for (const std::string& name : *side) screen.DrawLabel(name, 8, 570);
  screen.DrawLabel(std::to_string(w.HqRadius) + " " + std::to_string(w.HqBonus) + " " + std::to_string(w.TurnNumber),
                   8, 585);
}

}  // namespace pf::test
