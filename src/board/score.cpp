/*
 * Counts each side's units, strength, armour and anti-armour from the unit layers, and weighs the
 * two sides' sums into a score. The counts go into the World fields that kFields names.
 * CountForces then zeroes the sums and Score, so ComputeScore must follow before they mean
 * anything. Counting walks either every column of the counting area or a given list of unit cells.
 * ScoreOf scores any two totals without touching the world.
 */
#include "board/score.h"

#include "board/sparse_cells.h"

#include "world/world.h"

namespace pf {

namespace {

using TotalsFields = int32_t World::*[6];
// Indexed [side][when]. Each entry lists the fields in the order of ForceTotals' members, which
// GetTotals and SetTotals rely on by position.
constexpr TotalsFields kFields[2][2] = {
    {{&World::FriendlyUnits, &World::FriendlyStrength, &World::FriendlyArmoredUnits, &World::FriendlyArmor,
      &World::FriendlyAntiArmorUnits, &World::FriendlyAntiArmor},
     {&World::FriendlyUnitsLast, &World::FriendlyStrengthLast, &World::FriendlyArmoredUnitsLast,
      &World::FriendlyArmorLast, &World::FriendlyAntiArmorUnitsLast, &World::FriendlyAntiArmorLast}},
    {{&World::EnemyUnits, &World::EnemyStrength, &World::EnemyArmoredUnits, &World::EnemyArmor,
      &World::EnemyAntiArmorUnits, &World::EnemyAntiArmor},
     {&World::EnemyUnitsLast, &World::EnemyStrengthLast, &World::EnemyArmoredUnitsLast, &World::EnemyArmorLast,
      &World::EnemyAntiArmorUnitsLast, &World::EnemyAntiArmorLast}},
};

const TotalsFields& FieldsOf(Side side, When when) {
  return kFields[side == Side::kEnemy ? 1 : 0][when == When::kLastTurn ? 1 : 0];
}

}  // namespace

ForceTotals GetTotals(const World& w, Side side, When when) {
  const TotalsFields& f = FieldsOf(side, when);
  return {w.*f[0], w.*f[1], w.*f[2], w.*f[3], w.*f[4], w.*f[5]};
}

void SetTotals(World& w, Side side, When when, const ForceTotals& t) {
  const TotalsFields& f = FieldsOf(side, when);
  w.*f[0] = t.Units, w.*f[1] = t.Strength, w.*f[2] = t.ArmoredUnits;
  w.*f[3] = t.Armor, w.*f[4] = t.AntiArmorUnits, w.*f[5] = t.AntiArmor;
}

namespace {

// The counting area: columns 0..797, rows 0..563.
constexpr int kCountedColumns = 798, kCountedRows = 564;

// Adds the unit at (x, y) to its side's totals (sums wrap, so the order of the cells
// does not matter).
void CountCell(const World& w, int x, int y, ForceTotals (&t)[2]) {
  auto add = [](int32_t& total, int64_t v) { total = Wrap32(total + v); };
  const int32_t code = w.UnitCodeLayer.at(x, y);
  // The report counts friendly codes as 1..88: the same as 1..98 for every code in play.
  const bool friendly = code >= 1 && code <= 88;
  // Code 0, negatives and 89..99 count for neither side, and every code from 100 up is the
  // computer's: 95 is skipped, while 105 adds to the enemy totals.
  if (!friendly && code < 100) return;
  ForceTotals& side = t[friendly ? 0 : 1];
  const int32_t armor = w.ArmorLayer.at(x, y), antiArmor = w.AntiArmorLayer.at(x, y);
  add(side.Units, 1);
  add(side.Strength, w.StrengthLayer.at(x, y));
  add(side.Armor, armor);
  // The armoured and anti-armour unit counts need a value of 1 or more; the values themselves are
  // added whatever their sign.
  if (armor >= 1) add(side.ArmoredUnits, 1);
  if (antiArmor >= 1) add(side.AntiArmorUnits, 1);
  add(side.AntiArmor, antiArmor);
}

void CountBoth(const World& w, ForceTotals (&t)[2]) {
  // CountCell itself skips code 0, so a visited empty row adds nothing.
  for (int x = 0; x < kCountedColumns; ++x)
    ForEachSetRow(w.UnitCodeLayer.Column(x), kCountedRows, [&](int y) { CountCell(w, x, y, t); });
}

void CountBoth(const World& w, std::span<const int32_t> unitCells, ForceTotals (&t)[2]) {
  for (const int32_t cell : unitCells) {
    // Cells outside the counting area are passed over, as are empty ones.
    const int x = cell / kLayerHeight, y = cell % kLayerHeight;
    if (x < kCountedColumns && y < kCountedRows && w.UnitCodeLayer.at(x, y) != 0) CountCell(w, x, y, t);
  }
}

void SetCounted(World& w, const ForceTotals (&t)[2]) {
  SetTotals(w, Side::kFriendly, When::kNow, t[0]);
  SetTotals(w, Side::kEnemy, When::kNow, t[1]);
  // These are zeroed, not recomputed: ComputeScore must run after a count.
  w.BalanceTotal = w.FriendlyTotal = w.EnemyTotal = w.Score = 0;
}

}  // namespace

ForceTotals CountSide(const World& w, Side side) {
  ForceTotals t[2];
  CountBoth(w, t);
  return t[side == Side::kFriendly ? 0 : 1];
}

ForceTotals CountSide(const World& w, Side side, std::span<const int32_t> unitCells) {
  ForceTotals t[2];
  CountBoth(w, unitCells, t);
  return t[side == Side::kFriendly ? 0 : 1];
}

void CountForces(World& w) {
  ForceTotals t[2];
  CountBoth(w, t);
  SetCounted(w, t);
}

void CountForces(World& w, std::span<const int32_t> unitCells) {
  ForceTotals t[2];
  CountBoth(w, unitCells, t);
  SetCounted(w, t);
}

namespace {

// Applies one side's thresholds in order: every test that holds overwrites the score, so
// the last one wins. The factors are single-precision numbers (1.1f is a hair above 1.1),
// multiplied in extended precision.
void ApplyLeadTests(int32_t mine, int32_t theirs, int32_t sign, int32_t& score) {
  static constexpr float kFactors[] = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f};
  static constexpr float kHighFactors[] = {2.1f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f, 2.7f, 2.8f};
  const long double m = mine, t = theirs;
  // With 150 against 100, the lead and factors 1.1 to 1.4 hold, leaving 30; 1.5f is exact, so 150
  // > 150 fails. With 300 against 100 every test holds, and factor 2.8 leaves 100. With theirs at
  // 0, any positive lead gives 100.
  if (mine > theirs) score = sign * 10;
  for (int i = 0; i < 9; ++i)
    if (m > t * static_cast<long double>(kFactors[i])) score = sign * (15 + 5 * i);
  // Exact integer test, done in 64 bits so that 2 * theirs cannot overflow.
  if (int64_t{mine} > 2 * int64_t{theirs}) score = sign * 60;
  for (int i = 0; i < 8; ++i)
    if (m > t * static_cast<long double>(kHighFactors[i])) score = sign * (65 + 5 * i);
}

int64_t SumOf(const ForceTotals& t) {
  return int64_t{t.Units} + t.Strength + t.ArmoredUnits + t.Armor + t.AntiArmorUnits + t.AntiArmor;
}

int32_t ScoreOfSums(int32_t friendly, int32_t enemy) {
  int32_t score = 0;
  ApplyLeadTests(friendly, enemy, 1, score);
  // The enemy's pass runs second, so any of its tests that holds overrides the friendly result;
  // equal sums leave 0.
  ApplyLeadTests(enemy, friendly, -1, score);
  return score;
}

}  // namespace

void ComputeScore(World& w) {
  const int64_t friendly = SumOf(GetTotals(w, Side::kFriendly, When::kNow));
  const int64_t enemy = SumOf(GetTotals(w, Side::kEnemy, When::kNow));
  w.FriendlyTotal = Wrap32(friendly);
  w.EnemyTotal = Wrap32(enemy);
  // Sums are taken in 64 bits and wrapped only when stored; the score reads the wrapped values.
  w.BalanceTotal = Wrap32(friendly - enemy);
  w.Score = ScoreOfSums(w.FriendlyTotal, w.EnemyTotal);
}

int32_t ScoreOf(const ForceTotals& friendly, const ForceTotals& enemy) {
  return ScoreOfSums(Wrap32(SumOf(friendly)), Wrap32(SumOf(enemy)));
}

}  // namespace pf
