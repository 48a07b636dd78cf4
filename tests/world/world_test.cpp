#include <gtest/gtest.h>

#include "world/world.h"

namespace pf {
namespace {

TEST(Layer, ReadsOutsideGiveZeroAndWritesOutsideAreDropped) {
  Layer layer;
  layer.set(-1, 0, 7);
  layer.set(800, 5, 7);
  layer.set(3, 600, 7);
  for (int i = 0; i < kLayerCells; ++i) ASSERT_EQ(layer.Data()[i], 0);
  layer.set(799, 599, 9);
  EXPECT_EQ(layer.get(799, 599), 9);
  EXPECT_EQ(layer.get(-1, -1), 0);
  EXPECT_EQ(layer.get(800, 0), 0);
  layer.set(2, 3, 5);
  EXPECT_EQ(layer.Data()[2 * 600 + 3], 5);  // x-major storage
}

TEST(Snapshot, CoversBoardRowsAndResultScalarsOnly) {
  auto w = std::make_unique<World>();
  w->UnitCodeLayer.at(10, 565) = 1;
  w->MoveFullLayer.at(799, 0) = 2;
  w->TerrainLayer.at(10, 566) = 400;  // control-bar row
  w->TerrainBackup.at(10, 566) = 77;  // kept by a snapshot
  w->PlayerAttackResult = 2;
  w->CpuHits = 3;
  w->HitsSoFar = 4;
  w->Score = 55;
  TakeSnapshot(*w);
  EXPECT_EQ(w->UnitCodeBackup.at(10, 565), 1);
  EXPECT_EQ(w->MoveFullBackup.at(799, 0), 2);
  EXPECT_EQ(w->TerrainBackup.at(10, 566), 77);
  EXPECT_EQ(w->CpuHitsBackup, 3);

  w->UnitCodeLayer.at(10, 565) = 0;
  w->TerrainLayer.at(10, 566) = 401;
  w->PlayerAttackResult = w->CpuHits = w->HitsSoFar = 0;
  w->Score = 10;
  RestoreSnapshot(*w);
  EXPECT_EQ(w->UnitCodeLayer.at(10, 565), 1);
  EXPECT_EQ(w->TerrainLayer.at(10, 566), 401);  // rows 566..599 are not restored
  EXPECT_EQ(w->PlayerAttackResult, 2);
  EXPECT_EQ(w->CpuHits, 3);
  EXPECT_EQ(w->HitsSoFar, 4);
  EXPECT_EQ(w->Score, 10);  // not part of a snapshot
}

TEST(StateHash, ChangesWithEveryKindOfState) {
  auto base = std::make_unique<World>();
  const uint64_t h = StateHash(*base);
  EXPECT_EQ(StateHash(*std::make_unique<World>()), h);
  using Change = void (*)(World&);
  const Change changes[] = {
      [](World& w) { w.StrengthLayer.at(5, 5) = 1; },
      [](World& w) { w.MoveFullBackup.at(799, 599) = 1; },
      [](World& w) { w.AttackLog[349][49] = 1; },
      [](World& w) { w.LinePoints[0][1] = 1; },
      [](World& w) { w.TurnTable[4][4] = 1; },
      [](World& w) { w.EnemyNames[14] = "x"; },
      [](World& w) { w.SelCode = 1; },
      [](World& w) { w.TitleClicked = 1; },
      [](World& w) { w.rng.Step(); },
  };
  for (Change change : changes) {
    auto w = std::make_unique<World>();
    change(*w);
    EXPECT_NE(StateHash(*w), h);
  }
}

}  // namespace
}  // namespace pf
