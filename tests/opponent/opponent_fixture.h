#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "world/world.h"

namespace pf::test {

struct UnitValues {
  int32_t strength = 3, moveLeft = 0, armor = 0, antiArmor = 0, shaken = 0, status = 0, fired = 0, moveFull = 0;
};

// A world with nothing on it, and units placed in code.
class OpponentTest : public ::testing::Test {
 public:
  World& w() { return *world_; }
  void Unit(int x, int y, int32_t code, UnitValues v = {}) {
    World& wd = w();
    wd.UnitCodeLayer.at(x, y) = code;
    wd.StrengthLayer.at(x, y) = v.strength;
    wd.MoveLeftLayer.at(x, y) = v.moveLeft;
    wd.ArmorLayer.at(x, y) = v.armor;
    wd.AntiArmorLayer.at(x, y) = v.antiArmor;
    wd.ShakenLayer.at(x, y) = v.shaken;
    wd.StatusLayer.at(x, y) = v.status;
    wd.FiredLayer.at(x, y) = v.fired;
    wd.MoveFullLayer.at(x, y) = v.moveFull;
  }
  void Paint(int x0, int y0, int x1, int y1, int32_t terrain) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) w().TerrainLayer.at(x, y) = terrain;
  }
  void Select(int x, int y) { w().SelX = x, w().SelY = y, w().SelCode = w().UnitCodeLayer.at(x, y); }

  std::unique_ptr<World> world_ = std::make_unique<World>();
};

}  // namespace pf::test
