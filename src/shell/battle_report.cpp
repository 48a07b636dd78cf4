/*
 * Counts the victory objectives each side holds and lays out the battle report page. An objective
 * is a terrain pixel marked kObjective. Whichever side has more unit anchors in a fixed box around
 * it holds it, and a tie counts for neither side. ObjectivesHeldOn does this without changing the
 * world: it counts box cells directly when there are few objectives, or uses AnchorSums'
 * summed-area tables when there are many. CountObjectives and UpdateBattleReport store the result
 * in the world, and DrawBattleReport draws the lines from BattleReportLines plus the last direct
 * attack's counters and dice.
 */
#include "shell/battle_report.h"

#include <algorithm>
#include <vector>

#include "board/score.h"
#include "board/sparse_cells.h"

namespace pf {

namespace {

// The square around an objective pixel in which units hold it.
constexpr int kHoldBefore = 33, kHoldAfter = 7;

std::string Num(int32_t v) { return std::to_string(v); }
// "now \ last turn"
std::string NowAndLast(int32_t now, int32_t last) { return Num(now) + " \\ " + Num(last); }

// A face outside 1 to 6 draws nothing, leaving the blank already drawn there.
void Die(Sketch& s, int32_t face, bool red, int x, int y) {
  if (face >= 1 && face <= 6) s.Picture(DiePic(face, red), x, y);
}

}  // namespace

namespace {

// Friendly codes are 1 to 99 and enemy codes 100 to 116; any other code holds nothing.
bool HoldsFriendly(int32_t code) { return code >= 1 && code <= 99; }
bool HoldsEnemy(int32_t code) { return code >= 100 && code <= 116; }

// The box of unit anchors around the objective pixel (x, y), clipped to the layers.
struct HoldBox {
  int x0, x1, y0, y1;
};
// Each axis runs from 33 before to 7 after the objective pixel, 41 anchors a side. The box is
// clipped at the layer edges, so neither the sums nor the direct loops index outside the layer.
HoldBox HoldBoxAt(int x, int y) {
  return {std::max(0, x - kHoldBefore), std::min(kLayerWidth - 1, x + kHoldAfter), std::max(0, y - kHoldBefore),
          std::min(kLayerHeight - 1, y + kHoldAfter)};
}

// 3 friendly to 1 enemy counts for the friendly side; 2 to 2 counts for neither.
void CountHolder(HeldObjectives& held, int friendly, int enemy) {
  if (friendly > enemy) ++held.friendly;
  if (enemy > friendly) ++held.enemy;
}

// Running sums of each side's anchors over the whole layer: any box is then counted from
// four corners.
class AnchorSums {
 public:
  // Both tables are (kLayerWidth + 1) by (kLayerHeight + 1) with a zero first row and column.
  // Entry (x + 1, y + 1) holds the anchors in columns 0..x of rows 0..y.
  explicit AnchorSums(const Layer& codes) : friendly_(kStride * (kLayerHeight + 1)), enemy_(friendly_.size()) {
    for (int y = 0; y < kLayerHeight; ++y) {
      int32_t rowFriendly = 0, rowEnemy = 0;
      for (int x = 0; x < kLayerWidth; ++x) {
        const int32_t code = codes.at(x, y);
        rowFriendly += HoldsFriendly(code);
        rowEnemy += HoldsEnemy(code);
        // The row's running total plus the entry directly above gives the count for the whole
        // rectangle up to this cell.
        const size_t i = Index(x + 1, y + 1), up = Index(x + 1, y);
        friendly_[i] = friendly_[up] + rowFriendly;
        enemy_[i] = enemy_[up] + rowEnemy;
      }
    }
  }
  int Friendly(const HoldBox& b) const { return Sum(friendly_, b); }
  int Enemy(const HoldBox& b) const { return Sum(enemy_, b); }

 private:
  static constexpr int kStride = kLayerWidth + 1;
  static size_t Index(int x, int y) { return static_cast<size_t>(y) * kStride + x; }
  // The box is inclusive: the rectangle to (x1, y1), minus the strip left of x0 and the strip
  // above y0, plus their overlap, which was taken away twice.
  static int Sum(const std::vector<int32_t>& s, const HoldBox& b) {
    return s[Index(b.x1 + 1, b.y1 + 1)] - s[Index(b.x0, b.y1 + 1)] - s[Index(b.x1 + 1, b.y0)] + s[Index(b.x0, b.y0)];
  }
  std::vector<int32_t> friendly_, enemy_;
};

}  // namespace

// Counts every objective's box cell by cell over board rows 0 to kBoardBottom, then stores both
// counts in the world.
void CountObjectivesReference(World& w) {
  HeldObjectives held;
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y <= kBoardBottom; ++y) {
      if (w.TerrainLayer.at(x, y) != kObjective) continue;
      const HoldBox b = HoldBoxAt(x, y);
      int friendly = 0, enemy = 0;
      for (int ux = b.x0; ux <= b.x1; ++ux)
        for (int uy = b.y0; uy <= b.y1; ++uy) {
          const int32_t code = w.UnitCodeLayer.at(ux, uy);
          if (HoldsFriendly(code)) ++friendly;
          if (HoldsEnemy(code)) ++enemy;
        }
      CountHolder(held, friendly, enemy);
    }
  w.ObjectivesHeld = held.friendly;
  w.EnemyObjectivesHeld = held.enemy;
}

void CountObjectives(World& w) {
  const HeldObjectives held = ObjectivesHeldOn(w);
  w.ObjectivesHeld = held.friendly;
  w.EnemyObjectivesHeld = held.enemy;
}

HeldObjectives ObjectivesHeldOn(const World& w) {
  // Each (x, y) is packed as x * kLayerHeight + y and unpacked below with / and %.
  std::vector<int32_t> objectives;  // x * kLayerHeight + y, in scan order
  for (int x = 0; x < kLayerWidth; ++x)
    ForEachRowWhere(
        w.TerrainLayer.Column(x), kBoardBottom + 1, [](int32_t t) { return t == kObjective; },
        [&](int y) { objectives.push_back(x * kLayerHeight + y); });
  HeldObjectives held;
  // A few objectives are counted box by box; a board full of them from one pass of sums.
  constexpr size_t kBoxCells = (kHoldBefore + kHoldAfter + 1) * (kHoldBefore + kHoldAfter + 1);
  // kBoxCells is 41 * 41 = 1681. Counting directly reads about that many cells per objective,
  // while the sums read every cell of the layer once. The sums are used once direct reading would
  // pass twice kLayerCells.
  if (objectives.size() * kBoxCells > 2 * static_cast<size_t>(kLayerCells)) {
    const AnchorSums sums(w.UnitCodeLayer);
    for (const int32_t p : objectives) {
      const HoldBox b = HoldBoxAt(p / kLayerHeight, p % kLayerHeight);
      CountHolder(held, sums.Friendly(b), sums.Enemy(b));
    }
    return held;
  }
  for (const int32_t p : objectives) {
    const HoldBox b = HoldBoxAt(p / kLayerHeight, p % kLayerHeight);
    int friendly = 0, enemy = 0;
    for (int ux = b.x0; ux <= b.x1; ++ux) {
      const int32_t* codes = w.UnitCodeLayer.Column(ux);
      for (int uy = b.y0; uy <= b.y1; ++uy) {
        friendly += HoldsFriendly(codes[uy]);
        enemy += HoldsEnemy(codes[uy]);
      }
    }
    CountHolder(held, friendly, enemy);
  }
  return held;
}

void UpdateBattleReport(World& w) {
  CountForces(w);
  ComputeScore(w);
  // Sets the log row to the direct-attack row that the report's attack lines read.
  w.AttackLogRow = kDirectAttackRow;
  CountObjectives(w);
}

std::vector<ReportLine> BattleReportLines(const World& w) {
  std::vector<ReportLine> lines = {
      {10, 10, "BATTLE REPORT"},
      {10, 20, "============="},
      {10, 40,
       "Total friendly units = " + NowAndLast(w.FriendlyUnits, w.FriendlyUnitsLast) +
           "  Total Strength = " + NowAndLast(w.FriendlyStrength, w.FriendlyStrengthLast)},
      {10, 60,
       "Total Armored friendly units = " + NowAndLast(w.FriendlyArmoredUnits, w.FriendlyArmoredUnitsLast) +
           "  Total armor points = " + NowAndLast(w.FriendlyArmor, w.FriendlyArmorLast)},
      {10, 80,
       "Total Anti-Armored friendly units = " + NowAndLast(w.FriendlyAntiArmorUnits, w.FriendlyAntiArmorUnitsLast) +
           "  Total Anti-armor points = " + NowAndLast(w.FriendlyAntiArmor, w.FriendlyAntiArmorLast)},
      {10, 140,
       "Total Enemy units = " + NowAndLast(w.EnemyUnits, w.EnemyUnitsLast) +
           "  Total Strength = " + NowAndLast(w.EnemyStrength, w.EnemyStrengthLast)},
      {10, 160,
       "Total Armored Enemy units = " + NowAndLast(w.EnemyArmoredUnits, w.EnemyArmoredUnitsLast) +
           "  Total armor points = " + NowAndLast(w.EnemyArmor, w.EnemyArmorLast)},
      {10, 180,
       "Total Anti-Armored Enemy units = " + NowAndLast(w.EnemyAntiArmorUnits, w.EnemyAntiArmorUnitsLast) +
           "  Total Anti-armor points = " + NowAndLast(w.EnemyAntiArmor, w.EnemyAntiArmorLast)},
      {10, 220, "Balance Total = " + Num(w.BalanceTotal) + "  Score(+ -) = " + NowAndLast(w.Score, w.ScoreLastTurn)},
      {10, 240, "Total Friendly Turns at score 100 = " + Num(w.FriendlyTopTurns)},
      {10, 260, "Total Enemy Turns at Score -100 = " + Num(w.EnemyTopTurns)},
      {10, 290, "Turn = " + Num(w.TurnNumber)},
  };
  const auto& row = w.AttackLog[kDirectAttackRow];
  if (row[kLogAttackerCode] >= 1) {
    // 465, five pixels under the counters that DrawBattleReport places at kDirectAttackRow * 30 +
    // 10, which is 460 for row 15.
    const int y = 15 * 30 + 10 + 5;
    lines.push_back({40, y,
                     "Str=" + Num(row[kLogAttackerStrength]) + " Arm=" + Num(row[kLogAttackerArmor]) +
                         " AP=" + Num(row[kLogAttackerAntiArmor]) + " Shk-" + Num(row[kLogAttackerShaken])});
    lines.push_back({320, y,
                     "Str=" + Num(row[kLogDefenderStrength]) + " Arm=" + Num(row[kLogDefenderArmor]) +
                         " AP=" + Num(row[kLogDefenderAntiArmor]) + " Shk-" + Num(row[kLogDefenderShaken]) +
                         " TEM=" + Num(row[kLogDefenderTem])});
    lines.push_back({710, y, "Mod=" + Num(row[kLogModifier])});
  }
  // Pushed after the attack lines, at y 290 beside the turn line.
  lines.push_back({100, 290,
                   "Victory Objectives Held = " + Num(w.ObjectivesHeld) +
                       "  Enemy Victory Objectives Held = " + Num(w.EnemyObjectivesHeld)});
  lines.push_back({10, 330, "Current Totals \\ Totals Last Turn, Seperated By a BackSlash "});
  // Only outcomes 1 and 2 add a line; any other value adds nothing.
  if (w.LastAttackOutcome == 1) lines.push_back({10, 430, "the Last Successful Attack is shown here"});
  if (w.LastAttackOutcome == 2) lines.push_back({10, 430, "the Last Attack Missed and is shown here"});
  return lines;
}

void DrawBattleReport(const World& w, Sketch& s) {
  s.Picture(Pic::Vp, 0, 0);
  for (const ReportLine& line : BattleReportLines(w)) s.Label(line.text, line.x, line.y);

  // The last attack: row 15, the player's direct attack.
  const auto& row = w.AttackLog[kDirectAttackRow];
  const int y0 = kDirectAttackRow * 30 + 10;
  const int32_t attacker = row[kLogAttackerCode], defender = row[kLogDefenderCode];
  if (attacker >= 1) {
    if (IsFriendlyCounter(attacker)) s.Counter(attacker, 10, y0);
    if (IsEnemyCounter(defender)) s.Counter(defender, 290, y0);
    // The crossbones appear only when the last attack succeeded.
    if (w.LastAttackOutcome == 1) s.Picture(Pic::Crossbones, 765, y0 - 3);
    // Blank faces go down first, so a die with no face still leaves an empty square.
    s.Picture(Pic::Blank, 590, y0);
    s.Picture(Pic::Blank, 620, y0);
    s.Picture(Pic::RedBlank, 650, y0);
    s.Picture(Pic::RedBlank, 680, y0);
    Die(s, row[kLogDieWhite1], false, 590, y0);
    Die(s, row[kLogDieWhite2], false, 620, y0);
    Die(s, row[kLogDieRed1], true, 650, y0);
    Die(s, row[kLogDieRed2], true, 680, y0);
  }
  // An enemy attacker or a friendly defender is drawn in the same places: the attacker on the
  // left, the defender on the right.
  if (IsEnemyCounter(attacker)) s.Counter(attacker, 10, y0);
  if (IsFriendlyCounter(defender)) s.Counter(defender, 290, y0);
}

}  // namespace pf
