#pragma once
#include <cstdint>
#include <span>

namespace pf {

struct World;

// One side's forces: what the battle report shows and the score weighs.
struct ForceTotals {
  int32_t Units = 0, Strength = 0, ArmoredUnits = 0, Armor = 0, AntiArmorUnits = 0, AntiArmor = 0;
  bool operator==(const ForceTotals&) const = default;
};
enum class Side { kFriendly, kEnemy };
// Now, or as counted at the last end of turn.
enum class When { kNow, kLastTurn };

// The totals the world keeps under their own names (FriendlyUnits, EnemyArmorLast, ...).
ForceTotals GetTotals(const World& w, Side side, When when);
void SetTotals(World& w, Side side, When when, const ForceTotals& totals);

// Counts one side's units, strength, armour and anti-armour over the board
// (x 0..797, y 0..563).
ForceTotals CountSide(const World& w, Side side);
// The same, looking only at `unitCells`: cells numbered x * kLayerHeight + y, ascending,
// among them every cell that holds a unit (cells found empty are passed over).
ForceTotals CountSide(const World& w, Side side, std::span<const int32_t> unitCells);

// Counts both sides into the current totals, and clears the sums and the score.
void CountForces(World& w);
void CountForces(World& w, std::span<const int32_t> unitCells);

// The balance sums and the score from -100 to +100 in steps of 5, from the current totals.
void ComputeScore(World& w);
// The score the same rule gives two sides' totals, the world left as it is.
int32_t ScoreOf(const ForceTotals& friendly, const ForceTotals& enemy);

}  // namespace pf
