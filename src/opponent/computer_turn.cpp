/*
 * Runs the computer's turn over the shared World. EndOfTurn, ComputerTurn and ComputerPlan each
 * get a TurnVisits from VisitsFor. EveryCell walks whole columns; ListedCells walks the cell lists
 * of a TurnContext, which it builds from the world when it is constructed. PlayComputerTurn then
 * does the stock-taking and snapshot, plays one plan, resets both sides' flags and scores the
 * result. The phases namespace holds the table of the eleven phases and a reference version of
 * them that scans every board cell.
 */
#include "opponent/computer_turn.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "board/selection.h"
#include "board/results_pages.h"
#include "board/score.h"
#include "combat/shots.h"
#include "opponent/phases.h"
#include "board/sparse_cells.h"
#include "opponent/turn_frames.h"
#include "opponent/turn_context.h"

namespace pf {

namespace {

// Both sides' units end the turn fresh, unfired and one step less shaken. Columns are
// opened for writing only where a unit stands, so that the next take-back point copies
// only those.
void ResetUnitFlags(World& w, int x, int y) {
  // Shaken steps down 2 to 1 to 0; any other value is left unchanged.
  w.StatusLayer.Write(x, y) = kStatusFresh;
  w.FiredLayer.Write(x, y) = 0;
  int32_t& shaken = w.ShakenLayer.Write(x, y);
  if (shaken == 1) shaken = 0;
  else if (shaken == 2) shaken = 1;
}

// Codes 1 to 199 count as units; 0 and anything outside that range are skipped by the flag reset.
bool IsUnitCode(int32_t code) { return code >= 1 && code <= 199; }

// Full movement is kept only under friendly units, which get it back as movement left.
void RefreshMovement(World& w, int x, int y) {
  // MoveFullLayer is written only when it holds a nonzero value, so a column is opened for writing
  // only when something actually changes.
  const int32_t code = w.UnitCodeLayer.at(x, y), full = w.MoveFullLayer.at(x, y);
  if ((code >= 100 || code == 0) && full != 0) w.MoveFullLayer.Write(x, y) = 0;
  if (IsFriendlyCode(code)) w.MoveLeftLayer.Write(x, y) = full;
}

// The computer's own units get to fire again.
void ClearComputerFired(World& w, int x, int y) {
  // The fired check before Write keeps columns that need no change from being opened for the
  // take-back copy.
  if (phases::IsComputerCell(w.UnitCodeLayer.at(x, y)) && w.FiredLayer.at(x, y) != 0) w.FiredLayer.Write(x, y) = 0;
}

template <class Visit>
void ForEachCell(std::span<const int32_t> cells, Visit&& visit) {
  // A cell index is x * kLayerHeight + y, so division gives the column and the remainder gives the
  // row.
  for (const int32_t cell : cells) visit(cell / kLayerHeight, cell % kLayerHeight);
}

// Visits every cell of a column whose value in one of the layers is not 0.
template <class Visit>
void ForEachCellHolding(const World& w, std::initializer_list<const Layer World::*> layers, Visit&& visit) {
  // The layers' values are OR-ed rather than added, so two nonzero values can never cancel to zero
  // and hide a cell.
  for (int x = 0; x < kLayerWidth; ++x) {
    int32_t held[kLayerHeight] = {};
    for (const Layer World::*layer : layers) {
      const int32_t* column = (w.*layer).Column(x);
      for (int y = 0; y < kLayerHeight; ++y) held[y] |= column[y];
    }
    ForEachSetRow(held, kLayerHeight, [&](int y) { visit(x, y); });
  }
}

// How a turn visits the board, chosen once per turn: every cell one by one, as the rules
// read (the reference), or only the cells listed in a turn context made at the start.
// Both play the same turn: same world, same draws, same frames.
class TurnVisits {
 public:
  // Every turn calls its methods in the order set by EndOfTurn and PlayComputerTurn. ListedCells
  // relies on that order, because its start-of-turn lists are valid only before the plan moves any
  // unit.
  virtual ~TurnVisits() = default;
  // The end-turn button's refresh of full movement.
  virtual void RefreshAllMovement(World& w) = 0;
  virtual void CountBothForces(World& w) = 0;
  virtual void ClearAllComputerFired(World& w) = 0;
  virtual void PlayPlan(World& w, Frames& frames, Plan plan) = 0;
  virtual void ResetAllUnitFlags(World& w) = 0;
  // Where the HQs stand for the turn's board frames; null: the upkeep searches.
  virtual const HqAnchors* Hqs() const = 0;
};

class EveryCell : public TurnVisits {
 public:
  // A cell needs a refresh if it holds a unit or leftover full movement, so both layers are OR-ed.
  void RefreshAllMovement(World& w) override {
    ForEachCellHolding(w, {&World::UnitCodeLayer, &World::MoveFullLayer},
                       [&](int x, int y) { RefreshMovement(w, x, y); });
  }
  void CountBothForces(World& w) override { CountForces(w); }
  void ClearAllComputerFired(World& w) override {
    ForEachCellHolding(w, {&World::UnitCodeLayer}, [&](int x, int y) { ClearComputerFired(w, x, y); });
  }
  void PlayPlan(World& w, Frames& frames, Plan plan) override { phases::ComputerPlanReference(w, frames, plan); }
  void ResetAllUnitFlags(World& w) override {
    ForEachCellHolding(w, {&World::UnitCodeLayer}, [&](int x, int y) {
      if (IsUnitCode(w.UnitCodeLayer.at(x, y))) ResetUnitFlags(w, x, y);
    });
  }
  const HqAnchors* Hqs() const override { return nullptr; }
};

// The context describes the world as it was when VisitsFor ran. Every method here reads those
// lists, plus the move ends that the plan appends.
class ListedCells : public TurnVisits {
 public:
  explicit ListedCells(const World& w) { StartTurnContext(w, turn_); }
  void RefreshAllMovement(World& w) override {
    // emptyFull lists cells with full movement but no unit, which RefreshMovement has to clear.
    ForEachCell(turn_.cells.unitCells, [&](int x, int y) { RefreshMovement(w, x, y); });
    ForEachCell(turn_.cells.emptyFull, [&](int x, int y) { RefreshMovement(w, x, y); });
  }
  // Units stand only on the cells of the start and the move ends since.
  void CountBothForces(World& w) override { CountForces(w, turn_.cells.UnitCellsNow()); }
  // Start-of-turn cells are enough here, because this runs before PlayPlan moves anything.
  void ClearAllComputerFired(World& w) override {
    ForEachCell(turn_.cells.unitCells, [&](int x, int y) { ClearComputerFired(w, x, y); });
  }
  void PlayPlan(World& w, Frames& frames, Plan plan) override { phases::ComputerPlan(w, frames, plan, turn_); }
  void ResetAllUnitFlags(World& w) override {
    // Units can have moved during the plan, so this uses the start cells merged with the move
    // ends.
    ForEachCell(turn_.cells.UnitCellsNow(), [&](int x, int y) {
      if (IsUnitCode(w.UnitCodeLayer.at(x, y))) ResetUnitFlags(w, x, y);
    });
  }
  const HqAnchors* Hqs() const override { return &turn_.hqs; }

 private:
  TurnContext turn_;
};

std::unique_ptr<TurnVisits> VisitsFor(const World& w, TurnScans scans) {
  // Any value other than kReference, which means kFast, gets the listed cells.
  if (scans == TurnScans::kReference) return std::make_unique<EveryCell>();
  return std::make_unique<ListedCells>(w);
}

// The turn after the end-turn button.
void PlayComputerTurn(World& w, Frames& shownFrames, TurnVisits& visits) {
  TurnFrames frames(w, shownFrames, visits.Hqs());

  // Only columns 0 to 14 are zeroed here; the later columns of each row keep their values.
  for (auto& row : w.AttackLog)
    for (int col = 0; col <= 14; ++col) row[col] = 0;
  w.AttackLogRow = 0;
  w.TurnJustEnded = 1;

  // Forces are counted and copied into the last-turn totals before the plan. The score saved as
  // ScoreLastTurn is therefore the position before the computer acts.
  visits.CountBothForces(w);
  for (const Side side : {Side::kFriendly, Side::kEnemy})
    SetTotals(w, side, When::kLastTurn, GetTotals(w, side, When::kNow));
  ComputeScore(w);
  w.ScoreLastTurn = w.Score;
  w.HitsSoFar = w.LosWasBad = w.LastAttackMissed = 0;
  TakeSnapshot(w);
  w.CpuHits = 0;

  // A roll of 1 to 10 picks plan A and 11 to 20 picks plan B, an even split.
  const int roll = w.rng.RollRange(1, 20);
  const Plan plan = roll <= 10 ? Plan::kA : Plan::kB;
  // This runs before the plan so that the computer's units can fire in its fire phases.
  visits.ClearAllComputerFired(w);
  visits.PlayPlan(w, frames, plan);
  w.LastHitX = w.LastHitY = 0;

  visits.ResetAllUnitFlags(w);
  // EndTurnLit toggles between 0 and 1; any other value is left as it is.
  if (w.EndTurnLit == 0) w.EndTurnLit = 1;
  else if (w.EndTurnLit == 1) w.EndTurnLit = 0;
  w.Aim::ClearSelection();
  frames.Keys().ClearKeys();

  visits.CountBothForces(w);
  ComputeScore(w);
  w.TopTurnAdded = 0;
  // Only an exact score of 100 or -100 counts as a top turn. TopTurnAdded records +1, -1 or 0 for
  // whichever happened.
  if (w.Score == 100) {
    w.FriendlyTopTurns = Wrap32(int64_t{w.FriendlyTopTurns} + 1);
    w.TopTurnAdded = 1;
  }
  if (w.Score == -100) {
    w.EnemyTopTurns = Wrap32(int64_t{w.EnemyTopTurns} + 1);
    w.TopTurnAdded = -1;
  }
  w.ResultsPage = 1;
}

}  // namespace

void EndOfTurn(World& w, Frames& frames, TurnScans scans) {
  ClearAttackLog(w);
  // The visits, and with them any turn context, are built before the movement refresh changes the
  // layers.
  const std::unique_ptr<TurnVisits> visits = VisitsFor(w, scans);
  visits->RefreshAllMovement(w);
  PlayComputerTurn(w, frames, *visits);
  frames.Keys().ClearKeys();
  w.SelTerrainKnown = 0;
  // The turn number is incremented in 64 bits and wrapped back to 32.
  w.TurnNumber = Wrap32(int64_t{w.TurnNumber} + 1);
}

void ComputerTurn(World& w, Frames& frames, TurnScans scans) {
  // Unlike EndOfTurn, this skips clearing the log, refreshing movement and counting the turn.
  PlayComputerTurn(w, frames, *VisitsFor(w, scans));
}

void ComputerPlan(World& w, Frames& frames, Plan plan, TurnScans scans) {
  // A new visitor is built for each call, so a ListedCells context reflects the world at this
  // moment.
  VisitsFor(w, scans)->PlayPlan(w, frames, plan);
  w.LastHitX = w.LastHitY = 0;
}

namespace phases {

// Plan A and plan B differ only in phase 1's inner order, phase 3's inner order and phase 8's
// outer order. Any number outside 1 to 10 returns phase 11.
Phase PhaseOf(Plan plan, int number) {
  const Order F = Order::kForward, B = Order::kBackward;
  const bool a = plan == Plan::kA;
  switch (number) {
    case 1: return {1, Kind::kAdvance, F, a ? B : F};
    case 2: return {2, Kind::kBonusTerrain, F, F};
    case 3: return {3, Kind::kFire, B, a ? F : B};
    case 4: case 5: case 6: case 7: return {number, Kind::kFire, B, F};
    case 8: return {8, Kind::kFire, a ? B : F, F};
    case 9: return {9, Kind::kFire, F, F};
    case 10: return {10, Kind::kAdvance, F, B};
    default: return {11, Kind::kTerrain201, F, B};
  }
}

Moved AdvanceTowards(World& w, Frames& frames, int x, int y, int tx, int ty, bool terrain201,
                     OpportunityIndex* turnIndex) {
  Moved moved;
  // Both draws happen whether or not the unit moves, so each examined pair uses up exactly two
  // draws. The second draw is discarded.
  w.MoveBudget = w.rng.RollRange(15, 35);
  w.rng.RollRange(1, 100);
  // The unit moves only when it carries a mover code and has fresh status. Otherwise moved stays
  // at its default value.
  if (IsMoverCode(w.SelCode) && w.StatusLayer.get(w.SelX, w.SelY) == kStatusFresh) {
    const ComputerMove move = MoveComputerUnit(w, frames, turnIndex);
    moved = {true, move.x, move.y};
  }
  // MoveComputerUnit leaves the selection cleared, so the target and the selection are restored to
  // the scanned pair before the scan continues.
  w.TargetX = tx;
  w.TargetY = ty;
  w.TargetCode = DestinationCode(w, tx, ty, terrain201);
  w.SelX = x;
  w.SelY = y;
  w.SelCode = w.UnitCodeLayer.at(x, y);
  return moved;
}

namespace {

// Visits the board cells in a scan order; `visit(x, y)` for each.
template <class Visit>
void Scan(Order order, Visit&& visit) {
  // The backward order is the exact reverse of the forward one. For example, the cell (0, 1) comes
  // second in forward order and second to last in backward order.
  if (order == Order::kForward) {
    for (int x = 0; x < kLayerWidth; ++x)
      for (int y = 0; y < kRows; ++y) visit(x, y);
  } else {
    for (int x = kLayerWidth - 1; x >= 0; --x)
      for (int y = kRows - 1; y >= 0; --y) visit(x, y);
  }
}

void PlainAdvance(World& w, Frames& frames, const Phase& phase) {
  const bool terrain201 = phase.kind == Kind::kTerrain201;
  Scan(phase.outer, [&](int x, int y) {
    w.Aim::Clear();
    const int32_t code = w.UnitCodeLayer.at(x, y);
    if (code == 0) return;
    // A cell that does not select a mover leaves the selection from an earlier cell in place.
    if (SelectsMover(code)) w.SelX = x, w.SelY = y, w.SelCode = code;
    Scan(phase.inner, [&](int tx, int ty) {
      w.TargetX = tx;
      w.TargetY = ty;
      w.TargetCode = DestinationCode(w, tx, ty, terrain201);
      // The reach is computed for every inner cell before the wanted test, so any draw it makes
      // happens even for cells that are not wanted.
      const int32_t r = MoveReach(w, w.MoveLeftLayer.at(w.SelX, w.SelY), terrain201);
      const bool wanted = terrain201 ? w.TargetCode == kTemZero : IsDestinationCode(w.TargetCode);
      if (wanted && InReach(w.SelX, w.SelY, tx, ty, r)) AdvanceTowards(w, frames, x, y, tx, ty, terrain201, nullptr);
    });
  });
}

void PlainBonusTerrain(World& w) {
  Scan(Order::kForward, [&](int x, int y) {
    RefreshByBonusGround(w, x, y, [&](int ux, int uy) {
      // The search box runs from 6 before to 32 after the unit's anchor on each axis, clipped to
      // the board. The box is empty only if no cell in it is bonus ground.
      for (int i = std::max(0, ux - 6); i <= std::min(kLayerWidth - 1, ux + 32); ++i)
        for (int j = std::max(0, uy - 6); j <= std::min(kRows - 1, uy + 32); ++j)
          if (w.TerrainLayer.at(i, j) == kBonusGround) return true;
      return false;
    });
  });
}

void PlainFire(World& w, Frames& frames, const Phase& phase) {
  const int number = phase.number;
  Scan(phase.outer, [&](int tx, int ty) {
    w.Aim::Clear();
    if (w.UnitCodeLayer.at(tx, ty) == 0) return;
    Scan(phase.inner, [&](int x, int y) {
      // The working values are set for every inner cell, and FireReach may draw for each of them.
      // This happens before the shooter, target, reach and fired checks.
      AimAt(w, x, y, tx, ty);
      const int32_t r =
          FireReach(number, w.MoveLeftLayer.at(x, y), [&](int lo, int hi) { return w.rng.RollRange(lo, hi); });
      if (IsShooterCode(number, w.SelCode) && IsTargetCode(w.TargetCode) && InReach(x, y, tx, ty, r) &&
          w.FiredLayer.at(x, y) == 0)
        ComputerAttack(w, frames);
    });
  });
}

}  // namespace

void ComputerPlanReference(World& w, Frames& frames, Plan plan) {
  // The phases always run 1 to 11 in order, and each one reads the board as the previous phases
  // left it.
  for (int number = 1; number <= 11; ++number) {
    const Phase phase = PhaseOf(plan, number);
    switch (phase.kind) {
      case Kind::kAdvance:
      case Kind::kTerrain201: PlainAdvance(w, frames, phase); break;
      case Kind::kBonusTerrain: PlainBonusTerrain(w); break;
      case Kind::kFire: PlainFire(w, frames, phase); break;
    }
  }
}

}  // namespace phases

}  // namespace pf
