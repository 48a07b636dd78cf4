#include "shell/battle_report.h"

#include <algorithm>

#include "board/score.h"

namespace pf {

namespace {

// The square around an objective pixel in which units hold it.
constexpr int kHoldBefore = 33, kHoldAfter = 7;

std::string Num(int32_t v) { return std::to_string(v); }
// "now \ last turn"
std::string NowAndLast(int32_t now, int32_t last) { return Num(now) + " \\ " + Num(last); }

void Die(Sketch& s, int32_t face, bool red, int x, int y) {
  if (face >= 1 && face <= 6) s.Picture(DiePic(face, red), x, y);
}

}  // namespace

void CountObjectives(World& w) {
  w.ObjectivesHeld = w.EnemyObjectivesHeld = 0;
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y <= kBoardBottom; ++y) {
      if (w.TerrainLayer.at(x, y) != kObjective) continue;
      int friendly = 0, enemy = 0;
      for (int ux = std::max(0, x - kHoldBefore); ux <= std::min(kLayerWidth - 1, x + kHoldAfter); ++ux)
        for (int uy = std::max(0, y - kHoldBefore); uy <= std::min(kLayerHeight - 1, y + kHoldAfter); ++uy) {
          const int32_t code = w.UnitCodeLayer.at(ux, uy);
          if (code >= 1 && code <= 99) ++friendly;
          if (code >= 100 && code <= 116) ++enemy;
        }
      if (friendly > enemy) ++w.ObjectivesHeld;
      if (enemy > friendly) ++w.EnemyObjectivesHeld;
    }
}

void UpdateBattleReport(World& w) {
  CountForces(w);
  ComputeScore(w);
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
  lines.push_back({100, 290,
                   "Victory Objectives Held = " + Num(w.ObjectivesHeld) +
                       "  Enemy Victory Objectives Held = " + Num(w.EnemyObjectivesHeld)});
  lines.push_back({10, 330, "Current Totals \\ Totals Last Turn, Seperated By a BackSlash "});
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
    if (w.LastAttackOutcome == 1) s.Picture(Pic::Crossbones, 765, y0 - 3);
    s.Picture(Pic::Blank, 590, y0);
    s.Picture(Pic::Blank, 620, y0);
    s.Picture(Pic::RedBlank, 650, y0);
    s.Picture(Pic::RedBlank, 680, y0);
    Die(s, row[kLogDieWhite1], false, 590, y0);
    Die(s, row[kLogDieWhite2], false, 620, y0);
    Die(s, row[kLogDieRed1], true, 650, y0);
    Die(s, row[kLogDieRed2], true, 680, y0);
  }
  if (IsEnemyCounter(attacker)) s.Counter(attacker, 10, y0);
  if (IsFriendlyCounter(defender)) s.Counter(defender, 290, y0);
}

}  // namespace pf
