#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "combat/random_battle.h"

namespace pf {
namespace {

struct Drawn {
  int friendly[3][2], computer[3][2];
};
// What the generator draws from a given generator state, worked out with a generator of
// its own: 162 draws thrown away, then an x and a y for each group.
Drawn DrawsFrom(int32_t state) {
  Rng rng;
  rng.SetState(state);
  for (int i = 0; i < 81; ++i) rng.RollRange(1, 724), rng.RollRange(1, 480);
  Drawn d{};
  for (auto& g : d.friendly) g[0] = rng.RollRange(1, 630), g[1] = rng.RollRange(250, 470);
  for (auto& g : d.computer) g[0] = rng.RollRange(1, 630), g[1] = rng.RollRange(1, 249);
  return d;
}

using Units = std::map<std::pair<int, int>, std::tuple<int32_t, int32_t, int32_t>>;  // code, strength, move

Units UnitsOf(const World& w) {
  Units units;
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y < kLayerHeight; ++y)
      if (w.UnitCodeLayer.at(x, y))
        units[{x, y}] = {w.UnitCodeLayer.at(x, y), w.StrengthLayer.at(x, y), w.MoveLeftLayer.at(x, y)};
  return units;
}

// The units the draws give, written group by group in the generator's order.
Units Expected(const Drawn& d) {
  Units units;
  for (const auto& g : d.friendly) {
    if (g[1] >= 468) continue;  // the lowest rows leave the group out
    const int x = g[0], y = g[1];
    units[{x, y}] = {1, 5, 70};
    units[{x + 35, y}] = {2, 7, 50};
    units[{x + 35, y + 40}] = {2, 7, 50};
  }
  units[{d.friendly[2][0] + 35, d.friendly[2][1] + 40}] = {14, 4, 270};
  for (const auto& g : d.computer) {
    const int x = g[0], y = g[1];
    units[{x, y}] = {101, 3, 140};
    units[{x + 35, y}] = {102, 5, 140};
    units[{x + 10, y + 20}] = {115, 5, 140};
    units[{x + 35, y + 40}] = {114, 5, 270};
  }
  return units;
}

// A battle in progress before the generator runs: units with every value set, terrain,
// selections and results.
void FillBattle(World& w) {
  for (int i = 0; i < 30; ++i) {
    const int x = 20 + 25 * i, y = 30 + 17 * i;
    for (Layer* l : {&w.UnitCodeLayer, &w.StrengthLayer, &w.StatusLayer, &w.FiredLayer, &w.ArmorLayer,
                     &w.AntiArmorLayer, &w.ShakenLayer, &w.MoveLeftLayer, &w.MoveFullLayer})
      l->Write(x, y) = 1 + i % 3;
  }
  w.StatusLayer.Write(5, 590) = 3;  // under the control bar: cleared too
  w.StrengthLayer.Write(700, 10) = 9;
  w.TerrainLayer.Write(100, 100) = 301;
  w.SelX = 20, w.SelY = 30, w.SelCode = 1;
  w.TargetX = w.TargetY = w.TargetCode = 7;
  w.PickX = w.PickY = w.PickCode = w.PrevPickX = w.PrevPickY = 7;
  w.PromptX = w.PromptY = w.PromptChoice = w.MoveMode = w.HitFlag = w.FireRange = w.MoveBudget = 7;
  w.SelTem = w.SelTerrainKnown = w.LastWheel = w.EndTurnLit = w.SavedLit = w.LoadedLit = 1;
  w.HitsSoFar = w.CpuHits = w.PlayerAttackResult = 2;
  w.DieWhite1 = w.DieWhite2 = w.DieRed1 = w.DieRed2 = 5;
  w.TurnNumber = 6;
  w.Score = 40;
}

TEST(GenerateRandomBattle, PlacesTheDrawnGroupsAndStartsAfresh) {
  auto w = std::make_unique<World>();
  FillBattle(*w);
  w->rng.SetState(123456);
  const Layer strengthBefore = w->StrengthLayer, moveFullBefore = w->MoveFullLayer, terrainBefore = w->TerrainLayer;

  GenerateRandomBattle(*w);

  const Drawn d = DrawsFrom(123456);
  EXPECT_EQ(UnitsOf(*w), Expected(d));
  // 162 discarded draws and six pairs, two generator steps each.
  Rng after;
  after.SetState(123456);
  after.Skip(2 * (162 + 12));
  EXPECT_EQ(w->rng.State(), after.State());

  for (const Layer* l : {&w->StatusLayer, &w->FiredLayer, &w->ArmorLayer, &w->ShakenLayer, &w->AntiArmorLayer})
    EXPECT_EQ(*l, Layer()) << "cleared over the whole layer";
  EXPECT_EQ(w->MoveFullLayer, moveFullBefore);
  EXPECT_EQ(w->TerrainLayer, terrainBefore);
  EXPECT_EQ(w->StrengthLayer.at(700, 10), 9) << "strength is written only for the new units";
  EXPECT_EQ(w->StrengthLayer.at(20 + 25 * 29, 30 + 17 * 29), strengthBefore.at(20 + 25 * 29, 30 + 17 * 29));

  // The battle before is the take-back snapshot.
  EXPECT_EQ(w->UnitCodeBackup.at(20, 30), 1);
  EXPECT_EQ(w->StatusBackup.at(20, 30), 1);
  EXPECT_EQ(w->StatusBackup.at(5, 590), 0) << "the snapshot holds the board rows only";
  EXPECT_EQ((std::array{w->PlayerAttackResultBackup, w->CpuHitsBackup, w->HitsSoFarBackup}), (std::array{2, 0, 2}));

  EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode, w->TargetX, w->TargetY, w->TargetCode, w->PickX, w->PickY,
                        w->PickCode, w->PrevPickX, w->PrevPickY, w->PromptX, w->PromptY, w->PromptChoice,
                        w->MoveMode, w->HitFlag, w->FireRange, w->MoveBudget, w->SelTem, w->SelTerrainKnown,
                        w->LastWheel, w->EndTurnLit, w->SavedLit, w->LoadedLit, w->HitsSoFar, w->CpuHits,
                        w->PlayerAttackResult}),
            (std::array<int32_t, 27>{}));
  EXPECT_EQ((std::array{w->DieWhite1, w->DieRed1, w->DieWhite2, w->DieRed2}), (std::array{1, 4, 6, 3}));
  EXPECT_EQ(std::tie(w->TurnNumber, w->Score), std::make_tuple(6, 40)) << "the battle's counters go on";
}

TEST(GenerateRandomBattle, AThirdGroupDrawnTooLowIsLeftOutButTheCode14UnitIsNot) {
  // Generator states whose third friendly group is drawn at y 468..470.
  int found = 0;
  for (int32_t state = 1; found < 3 && state < 100000; ++state) {
    const Drawn d = DrawsFrom(state);
    if (d.friendly[2][1] < 468 || d.friendly[0][1] >= 468 || d.friendly[1][1] >= 468) continue;
    ++found;
    auto w = std::make_unique<World>();
    w->rng.SetState(state);
    GenerateRandomBattle(*w);
    const int x = d.friendly[2][0], y = d.friendly[2][1];
    EXPECT_EQ(w->UnitCodeLayer.at(x + 35, y + 40), 14) << state;
    EXPECT_EQ(w->StrengthLayer.at(x + 35, y + 40), 4) << state;
    EXPECT_EQ(w->MoveLeftLayer.at(x + 35, y + 40), 270) << state;
    EXPECT_EQ(w->UnitCodeLayer.at(x, y), 0) << state;
    EXPECT_EQ(w->UnitCodeLayer.at(x + 35, y), 0) << state;
    EXPECT_EQ(UnitsOf(*w), Expected(d)) << state;
  }
  EXPECT_EQ(found, 3);
}

TEST(GenerateRandomBattle, TheSameStateAlwaysGivesTheSameBattle) {
  auto a = std::make_unique<World>();
  auto b = std::make_unique<World>();
  FillBattle(*b);  // what stood there before makes no difference to the units placed
  a->rng.SetState(987654);
  b->rng.SetState(987654);
  GenerateRandomBattle(*a);
  GenerateRandomBattle(*b);
  EXPECT_EQ(a->UnitCodeLayer, b->UnitCodeLayer);
  EXPECT_EQ(a->MoveLeftLayer, b->MoveLeftLayer);
  EXPECT_EQ(a->rng.State(), b->rng.State());
}

}  // namespace
}  // namespace pf
