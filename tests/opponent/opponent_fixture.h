/*
 * Gives opponent tests an empty World, with helpers that write a unit's code and values into the
 * per-cell layers, paint terrain rectangles and set the selection.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "world/world.h"

namespace pf::test {

// By default a unit has strength 3 and zero in every other layer.
struct UnitValues {
  int32_t strength = 3, moveLeft = 0, armor = 0, antiArmor = 0, shaken = 0, status = 0, fired = 0, moveFull = 0;
};

// A world with nothing on it, and units placed in code.
class OpponentTest : public ::testing::Test {
 public:
  World& w() { return *world_; }
  void Unit(int x, int y, int32_t code, UnitValues v = {}) {
    World& wd = w();
    wd.UnitCodeLayer.Write(x, y) = code;
    wd.StrengthLayer.Write(x, y) = v.strength;
    wd.MoveLeftLayer.Write(x, y) = v.moveLeft;
    wd.ArmorLayer.Write(x, y) = v.armor;
    wd.AntiArmorLayer.Write(x, y) = v.antiArmor;
    wd.ShakenLayer.Write(x, y) = v.shaken;
    wd.StatusLayer.Write(x, y) = v.status;
    wd.FiredLayer.Write(x, y) = v.fired;
    wd.MoveFullLayer.Write(x, y) = v.moveFull;
  }
  // Both corners are inclusive: (0,0) to (1,1) paints four cells.
  void Paint(int x0, int y0, int x1, int y1, int32_t terrain) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) w().TerrainLayer.Write(x, y) = terrain;
  }
  // The code is copied from the cell at call time, so place the unit first.
  void Select(int x, int y) { w().SelX = x, w().SelY = y, w().SelCode = w().UnitCodeLayer.at(x, y); }

  std::unique_ptr<World> world_ = std::make_unique<World>();
};

}  // namespace pf::test
