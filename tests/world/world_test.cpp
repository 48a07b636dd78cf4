#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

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

// Reading through a mutable layer must cost nothing: a read that counted as a write would
// put its column into the next take-back point and throw cached plans away.
TEST(Layer, ReadsNeverOpenAColumnAndEachWriteOpensOnlyItsOwn) {
  auto layer = std::make_unique<Layer>();
  layer->ForgetChanges();
  const uint64_t mark = layer->WholeMark(), openings = layer->Openings();
  int64_t sum = layer->at(3, 4) + layer->get(5, 6) + layer->get(-1, 2) + layer->Column(7)[8] + layer->Data()[9];
  EXPECT_EQ(sum, 0);
  std::vector<int> opened;
  layer->ForEachChangedColumn([&](int x) { opened.push_back(x); });
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(layer->WholeMark(), mark);
  EXPECT_EQ(layer->Openings(), openings);

  layer->Write(10, 1) = 1;
  layer->set(12, 2, 2);
  layer->set(900, 2, 3);  // outside: dropped, opens nothing
  layer->WriteColumn(11)[0] = 4;
  layer->ForEachChangedColumn([&](int x) { opened.push_back(x); });
  EXPECT_EQ(opened, (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(layer->ColumnOpenings(13), 0u);
  EXPECT_EQ(layer->WholeMark(), mark);

  opened.clear();
  layer->ForgetChanges();
  layer->Fill(0);  // a whole opening: every column may have changed
  layer->ForEachChangedColumn([&](int x) { opened.push_back(x); });
  EXPECT_EQ(opened.size(), static_cast<size_t>(kLayerWidth));
  EXPECT_NE(layer->WholeMark(), mark);
}

TEST(Snapshot, CoversBoardRowsAndResultScalarsOnly) {
  auto w = std::make_unique<World>();
  w->UnitCodeLayer.Write(10, 565) = 1;
  w->MoveFullLayer.Write(799, 0) = 2;
  w->TerrainLayer.Write(10, 566) = 400;  // control-bar row
  w->TerrainBackup.Write(10, 566) = 77;  // kept by a snapshot
  w->PlayerAttackResult = 2;
  w->CpuHits = 3;
  w->HitsSoFar = 4;
  w->Score = 55;
  TakeSnapshot(*w);
  EXPECT_EQ(w->UnitCodeBackup.at(10, 565), 1);
  EXPECT_EQ(w->MoveFullBackup.at(799, 0), 2);
  EXPECT_EQ(w->TerrainBackup.at(10, 566), 77);
  EXPECT_EQ(w->CpuHitsBackup, 3);

  w->UnitCodeLayer.Write(10, 565) = 0;
  w->TerrainLayer.Write(10, 566) = 401;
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

// Snapshots that copy only the columns written since the last one, against whole copies:
// the same writes, through every way a layer can be written, then a snapshot or a
// take-back, and both worlds must agree on everything after every step.
TEST(Snapshot, CopyingChangedColumnsMatchesWholeCopies) {
  auto lazy = std::make_unique<World>();
  auto whole = std::make_unique<World>();
  Rng rng;
  using Write = void (*)(World&, Rng&);
  const Write writes[] = {
      [](World& w, Rng& r) { w.UnitCodeLayer.Write(r.RollRange(0, 799), r.RollRange(0, 599)) = r.RollRange(1, 115); },
      [](World& w, Rng& r) { w.MoveLeftLayer.set(r.RollRange(-5, 805), r.RollRange(0, 599), r.RollRange(0, 400)); },
      [](World& w, Rng& r) { w.StatusLayer.WriteColumn(r.RollRange(0, 799))[r.RollRange(0, 599)] = r.RollRange(0, 3); },
      [](World& w, Rng& r) { w.TerrainLayer.WriteData()[r.RollRange(0, kLayerCells - 1)] = r.RollRange(201, 205); },
      [](World& w, Rng& r) { w.FiredLayer.Fill(r.RollRange(0, 1)); },
      [](World& w, Rng& r) {
        Layer fresh;
        fresh.Write(r.RollRange(0, 799), r.RollRange(0, 565)) = 9;
        w.ArmorLayer = fresh;
      },
      [](World& w, Rng& r) { w.ShakenLayer.Write(r.RollRange(0, 799), kBoardBottom + 1) = r.RollRange(1, 2); },
      [](World& w, Rng& r) { std::swap(w.StrengthLayer, w.AntiArmorLayer), w.CpuHits = r.RollRange(0, 9); },
  };
  for (int step = 0; step < 150; ++step) {
    const int what = rng.RollRange(0, 9);
    if (what < 8) {
      Rng copy = rng;
      writes[what](*lazy, rng);
      writes[what](*whole, copy);
    } else if (what == 8) {
      TakeSnapshot(*lazy);
      TakeSnapshotReference(*whole);
    } else {
      RestoreSnapshot(*lazy);
      RestoreSnapshotReference(*whole);
    }
    ASSERT_EQ(StateHash(*lazy), StateHash(*whole)) << "step " << step << " (" << what << ")";
  }
  // A whole world copied in counts as changed everywhere.
  auto other = std::make_unique<World>();
  other->UnitCodeLayer.Write(400, 300) = 5;
  *lazy = *other;
  *whole = *other;
  TakeSnapshot(*lazy);
  TakeSnapshotReference(*whole);
  EXPECT_EQ(lazy->UnitCodeBackup.at(400, 300), 5);
  EXPECT_EQ(StateHash(*lazy), StateHash(*whole));
}

// What T answers rests on these two: whether a take-back would change anything, and
// which take-back point it would go back to.
TEST(Snapshot, TellsWhenRestoringWouldChangeNothingAndCountsThePoints) {
  auto w = std::make_unique<World>();
  w->StrengthLayer.Write(5, 5) = 3;
  TakeSnapshot(*w);
  EXPECT_EQ(w->SnapshotsTaken, 1u);
  EXPECT_TRUE(RestoreChangesNothing(*w));
  w->StrengthLayer.Write(5, 5) = 3;    // written, but as it was
  w->StrengthLayer.Write(9, 599) = 4;  // under the board: no take-back point holds it
  EXPECT_TRUE(RestoreChangesNothing(*w));
  w->StatusLayer.Write(799, 565) = 1;
  EXPECT_FALSE(RestoreChangesNothing(*w));
  RestoreSnapshot(*w);
  EXPECT_TRUE(RestoreChangesNothing(*w));
  w->HitsSoFar = 2;
  EXPECT_FALSE(RestoreChangesNothing(*w)) << "the result scalars come back too";
  // A world moved elsewhere and back (as watching a turn again does) reads as all written.
  World moved = std::move(*w);
  *w = std::move(moved);
  w->HitsSoFar = 0;
  EXPECT_TRUE(RestoreChangesNothing(*w));
  TakeSnapshotReference(*w);
  EXPECT_EQ(w->SnapshotsTaken, 2u) << "restoring sets no point";
  const uint64_t hash = StateHash(*w);
  w->SnapshotsTaken = 0;
  EXPECT_EQ(StateHash(*w), hash) << "the count is no part of the game";
}

TEST(StateHash, ChangesWithEveryKindOfState) {
  auto base = std::make_unique<World>();
  const uint64_t h = StateHash(*base);
  EXPECT_EQ(StateHash(*std::make_unique<World>()), h);
  using Change = void (*)(World&);
  const Change changes[] = {
      [](World& w) { w.StrengthLayer.Write(5, 5) = 1; },
      [](World& w) { w.MoveFullBackup.Write(799, 599) = 1; },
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

// The hash without the generator sees every change but the generator's.
TEST(StateHash, WithoutTheGeneratorSeesAllButTheGenerator) {
  auto base = std::make_unique<World>();
  const uint64_t h = StateHashWithoutRng(*base);
  EXPECT_NE(h, StateHash(*base));
  auto stepped = std::make_unique<World>();
  stepped->rng.Step();
  EXPECT_EQ(StateHashWithoutRng(*stepped), h);
  for (auto change : {+[](World& w) { w.StrengthLayer.Write(5, 5) = 1; }, +[](World& w) { w.AttackLog[349][49] = 1; },
                      +[](World& w) { w.TitleClicked = 1; }, +[](World& w) { w.TopTurnAdded = 1; }}) {
    auto w = std::make_unique<World>();
    change(*w);
    EXPECT_NE(StateHashWithoutRng(*w), h);
  }
}

}  // namespace
}  // namespace pf
