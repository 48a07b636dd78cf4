#include "combat/random_battle.h"

namespace pf {

namespace {

struct Placement {
  int dx, dy;
  int32_t code, strength, moveLeft;
};

constexpr Placement kFriendlyGroup[] = {
    {0, 0, 1, 5, 70},
    {35, 0, 2, 7, 50},
    {35, 40, 2, 7, 50},
};
constexpr Placement kComputerGroup[] = {
    {0, 0, 101, 3, 140},
    {35, 0, 102, 5, 140},
    {10, 20, 115, 5, 140},
    {35, 40, 114, 5, 270},
};
// Written after the friendly groups, at (x+35, y+40) of the last position drawn for them.
constexpr Placement kLastFriendly = {35, 40, 14, 4, 270};

void Place(World& w, int x, int y, const Placement& p) {
  w.UnitCodeLayer.set(x + p.dx, y + p.dy, p.code);
  w.StrengthLayer.set(x + p.dx, y + p.dy, p.strength);
  w.MoveLeftLayer.set(x + p.dx, y + p.dy, p.moveLeft);
}

template <size_t N>
void PlaceGroup(World& w, int x, int y, const Placement (&group)[N]) {
  // A group is placed only where it fits: the friendly groups' lowest rows fail this.
  if (!(x + 70 < 798 && y < 468)) return;
  for (const Placement& p : group) Place(w, x, y, p);
}

}  // namespace

void GenerateRandomBattle(World& w) {
  TakeSnapshot(w);
  for (Layer* layer : {&w.UnitCodeLayer, &w.StatusLayer, &w.FiredLayer, &w.ArmorLayer, &w.ShakenLayer,
                       &w.MoveLeftLayer, &w.AntiArmorLayer})
    layer->Fill(0);
  w.PlayerAttackResult = w.HitsSoFar = w.CpuHits = 0;

  // Draws that only move the generator on.
  for (int i = 0; i < 81; ++i) {
    w.rng.RollRange(1, 724);
    w.rng.RollRange(1, 480);
  }

  int x = 0, y = 0;
  for (int group = 0; group < 3; ++group) {
    x = w.rng.RollRange(1, 630);
    y = w.rng.RollRange(250, 470);
    PlaceGroup(w, x, y, kFriendlyGroup);
  }
  // Placed even when the last friendly group did not fit.
  Place(w, x, y, kLastFriendly);
  for (int group = 0; group < 3; ++group) {
    x = w.rng.RollRange(1, 630);
    y = w.rng.RollRange(1, 249);
    PlaceGroup(w, x, y, kComputerGroup);
  }

  w.Aim::ClearSelection();
  w.TargetX = w.TargetY = w.TargetCode = 0;
  w.PickX = w.PickY = w.PickCode = 0;
  w.PrevPickX = w.PrevPickY = 0;
  w.PromptX = w.PromptY = w.PromptChoice = 0;
  w.MoveMode = w.HitFlag = w.FireRange = w.MoveBudget = 0;
  w.SelTem = w.SelTerrainKnown = 0;
  w.LastWheel = 0;
  w.EndTurnLit = w.SavedLit = w.LoadedLit = 0;
  w.HitsSoFar = w.CpuHits = w.PlayerAttackResult = w.CpuHitsBackup = 0;
  w.DieWhite1 = 1;
  w.DieRed1 = 4;
  w.DieWhite2 = 6;
  w.DieRed2 = 3;
}

}  // namespace pf
