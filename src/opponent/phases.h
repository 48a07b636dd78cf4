#pragma once
// What the plain and the fast scans of the computer's phases share: the orders, the reach
// rules and the step that moves a unit towards a destination in reach.
#include <cstdint>

#include "board/frames.h"
#include "opponent/computer_move.h"
#include "opponent/computer_turn.h"
#include "world/world.h"

namespace pf::phases {

// The board the phases scan: x 0..799, y 0..565.
constexpr int kRows = kBoardBottom + 1;
constexpr int32_t kCells = kLayerWidth * kRows;

enum class Order { kForward, kBackward };

// A cell's place in a scan: 0 for the first cell visited, kCells - 1 for the last.
constexpr int32_t KeyOf(int x, int y) { return x * kRows + y; }
constexpr int32_t PlaceOf(int32_t key, Order order) { return order == Order::kForward ? key : kCells - 1 - key; }
constexpr int32_t KeyAt(int32_t place, Order order) { return PlaceOf(place, order); }
constexpr int XOf(int32_t key) { return key / kRows; }
constexpr int YOf(int32_t key) { return key % kRows; }

enum class Kind { kAdvance, kBonusTerrain, kFire, kTerrain201 };
struct Phase {
  int number;
  Kind kind;
  Order outer, inner;
};
// Phase 1..11 of a plan.
Phase PhaseOf(Plan plan, int number);

// Unit codes as the computer sees them.
constexpr bool IsDestinationCode(int32_t code) { return code >= 1 && code <= 12; }
constexpr bool IsTargetCode(int32_t code) { return code >= 1 && code <= kLastFriendlyCounter; }
constexpr bool IsMoverCode(int32_t code) { return (code >= 101 && code <= 111) || code == 115; }
constexpr bool IsComputerCell(int32_t code) { return code >= 100 && code <= 199; }
constexpr bool SelectsMover(int32_t code) { return code >= 101 && code <= 199; }
constexpr bool IsShooterCode(int phase, int32_t code) {
  return code >= (phase <= 7 ? 100 : 101) && code <= kLastEnemyCounter;
}

constexpr bool InReach(int64_t x, int64_t y, int64_t tx, int64_t ty, int64_t r) {
  return (x > tx ? x - tx : tx - x) < r && (y > ty ? y - ty : ty - y) < r;
}

// The reach of a shooter with v movement left in fire phase 3..9. Every draw is made
// whenever its condition holds, even when a later step replaces its result. `roll` is
// RollRange or a stand-in that counts the draws.
template <class Roll>
int32_t FireReach(int phase, int32_t v, Roll&& roll) {
  int32_t r = phase == 9 ? v : 100;
  switch (phase) {
    case 3:
    case 4:
    case 5:
      if (v > 140) r = 140 - roll(1, 40);
      if (v > 50 && v < 141) r = roll(v - 40, v);
      if (phase == 3 && v > 19) r = 20;
      if (phase == 4 && v > 50) r = 50;
      break;
    case 6:
      if (v > 200) r = 180 - roll(1, 40);
      if (v > 50 && v < 141) r = roll(v - 49, v);
      break;
    case 7:
      if (v > 300) r = 250 - roll(1, 40);
      if (v > 50 && v < 141) r = roll(v - 49, v);
      break;
    default:  // 8 and 9
      if (v > 50) r = roll(v - 49, v);
      break;
  }
  return r;
}

// How many draws the reach of a fire phase takes for v.
inline int FireDraws(int phase, int32_t v) {
  int n = 0;
  FireReach(phase, v, [&](int lo, int) {
    ++n;
    return lo;
  });
  return n;
}

// The reach of an advance (phases 1 and 10) or of the move onto terrain 201 (phase 11):
// v itself (40 in phase 11), or a fresh draw when v is above 50. `roll` is RollRange or a
// stand-in that counts the draws or gives their bounds.
template <class Roll>
int32_t MoveReachBy(int32_t v, bool terrain201, Roll&& roll) {
  if (v > 50) return roll(v - 40, v);
  return terrain201 ? 40 : v;
}
inline int32_t MoveReach(World& w, int32_t v, bool terrain201) {
  return MoveReachBy(v, terrain201, [&](int lo, int hi) { return w.rng.RollRange(lo, hi); });
}

// Steps 3.1 to 3.3 of an advance, for the outer cell (x, y) and the destination (tx, ty)
// in reach: the budget drawn (and one draw thrown away), one move attempt when the
// selection may move, then selection and target looked at afresh. Returns the anchor
// where a moved unit stopped, or false when nothing moved.
struct Moved {
  bool moved = false;
  int32_t x = 0, y = 0;
};
// The opportunity scan after a move finds its shooters in `turnIndex` when given.
Moved AdvanceTowards(World& w, Frames& frames, int x, int y, int tx, int ty, bool terrain201,
                     OpportunityIndex* turnIndex);

// The destination's code as the phase reads it.
inline int32_t DestinationCode(const World& w, int tx, int ty, bool terrain201) {
  return terrain201 ? w.TerrainLayer.at(tx, ty) : w.UnitCodeLayer.at(tx, ty);
}

// Phase 2: a computer unit by bonus ground (205 in the 39 by 39 box around its centre)
// may move again in phases 10 and 11.
template <class HasBonusGround>
void RefreshByBonusGround(World& w, int x, int y, HasBonusGround&& has) {
  if (IsComputerCell(w.UnitCodeLayer.at(x, y)) && has(x, y)) w.StatusLayer.Write(x, y) = kStatusFresh;
}

// The eleven phases read literally: every cell of the board one by one, for every
// occupied outer cell. The fast form (ComputerPlan with a turn context) must play exactly
// the same turn.
void ComputerPlanReference(World& w, Frames& frames, Plan plan);

}  // namespace pf::phases
