#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "../support/recording_sketch.h"
#include "shell/battle_report.h"

namespace pf {
namespace {

using test::RecordingSketch;

TEST(BattleReport, EachObjectivePixelGoesToTheSideWithMoreAnchorsAroundIt) {
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> units;  // x, y, code
    int held, enemyHeld;
  };
  // The objective pixel is 100,100: anchors count from 67,67 to 107,107.
  const Case cases[] = {
      {"no units", {}, 0, 0},
      {"ours at both corners of the square", {{67, 67, 2}, {107, 107, 99}}, 1, 0},
      {"just outside the square", {{66, 80, 2}, {108, 80, 2}, {80, 66, 2}, {80, 108, 2}}, 0, 0},
      {"theirs outnumber ours", {{80, 80, 2}, {90, 90, 101}, {95, 95, 116}}, 0, 1},
      {"a tie counts for nobody", {{80, 80, 2}, {90, 90, 101}}, 0, 0},
      {"codes of neither side", {{80, 80, 117}, {90, 90, 150}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_unique<World>();
    w->TerrainLayer.Write(100, 100) = kObjective;
    for (const auto& [x, y, code] : c.units) w->UnitCodeLayer.Write(x, y) = code;
    CountObjectives(*w);
    EXPECT_EQ(w->ObjectivesHeld, c.held);
    EXPECT_EQ(w->EnemyObjectivesHeld, c.enemyHeld);
  }

  // A marker painted over three pixels counts three times; one at the corner of the board
  // looks only at the cells that exist; one under the control bar is not looked at.
  auto w = std::make_unique<World>();
  for (int x : {300, 301, 302}) w->TerrainLayer.Write(x, 300) = kObjective;
  w->UnitCodeLayer.Write(290, 290) = 101;
  w->TerrainLayer.Write(0, 0) = kObjective;
  w->UnitCodeLayer.Write(5, 5) = 4;
  w->TerrainLayer.Write(400, 570) = kObjective;
  w->UnitCodeLayer.Write(400, 570) = 4;
  CountObjectives(*w);
  EXPECT_EQ(w->ObjectivesHeld, 1);
  EXPECT_EQ(w->EnemyObjectivesHeld, 3);
}

// Objectives counted from running sums (a board covered in them) or box by box (a few)
// against the plain count of every box, with anchors of both sides, codes of neither,
// anchors under the control bar and objectives along every edge.
TEST(BattleReport, ObjectivesCountLikeThePlainBoxByBoxCount) {
  Rng rng;
  for (const int objectives : {0, 3, 40, -1}) {  // -1: a field of them and every edge of the board
    SCOPED_TRACE("objectives " + std::to_string(objectives));
    auto w = std::make_unique<World>();
    for (int i = 0; i < 3000; ++i)
      w->UnitCodeLayer.Write(rng.RollRange(0, 799), rng.RollRange(0, 599)) =
          std::array{2, 15, 99, 100, 101, 116, 117, -4}[rng.RollRange(0, 7)];
    if (objectives < 0) {
      for (int x = 0; x < kLayerWidth; ++x)
        for (int y = 0; y < kLayerHeight; ++y)
          if ((x >= 350 && x < 450 && y >= 250 && y < 350) || x == 0 || x == 799 || y == 0 || y == 565)
            w->TerrainLayer.Write(x, y) = kObjective;
    } else {
      for (int i = 0; i < objectives; ++i) w->TerrainLayer.Write(rng.RollRange(0, 799), rng.RollRange(0, 565)) = kObjective;
      w->TerrainLayer.Write(0, 0) = w->TerrainLayer.Write(799, 565) = w->TerrainLayer.Write(0, 565) = kObjective;
    }
    auto plain = std::make_unique<World>(*w);
    CountObjectives(*w);
    CountObjectivesReference(*plain);
    EXPECT_EQ(w->ObjectivesHeld, plain->ObjectivesHeld);
    EXPECT_EQ(w->EnemyObjectivesHeld, plain->EnemyObjectivesHeld);
    if (objectives != 0) {
      EXPECT_GT(plain->ObjectivesHeld + plain->EnemyObjectivesHeld, 0);
    }
  }
}

TEST(BattleReport, ChangesOnlyTheTotalsTheScoreTheObjectivesAndTheLogRow) {
  auto w = std::make_unique<World>();
  w->UnitCodeLayer.Write(50, 50) = 2;
  w->StrengthLayer.Write(50, 50) = 20;
  w->UnitCodeLayer.Write(300, 300) = 101;
  w->StrengthLayer.Write(300, 300) = 9;
  w->TerrainLayer.Write(60, 60) = kObjective;
  w->AttackLogRow = 3;
  auto expected = std::make_unique<World>(*w);
  UpdateBattleReport(*w);
  EXPECT_EQ(w->Score, 65);  // 21 against 10: past twice, and past 2.1 in single precision
  EXPECT_EQ(w->AttackLogRow, 15);
  EXPECT_EQ(w->ObjectivesHeld, 1);
  // Put back what the report may change: the rest must be as it was.
  World& e = *expected;
  e.FriendlyUnits = 1, e.FriendlyStrength = 20, e.EnemyUnits = 1, e.EnemyStrength = 9;
  e.FriendlyTotal = 21, e.EnemyTotal = 10, e.BalanceTotal = 11, e.Score = 65;
  e.ObjectivesHeld = 1, e.AttackLogRow = 15;
  EXPECT_EQ(StateHash(*w), StateHash(e));
}

TEST(BattleReport, LinesReadAsTheReportWritesThem) {
  auto w = std::make_unique<World>();
  w->FriendlyUnits = 12, w->FriendlyUnitsLast = 13, w->FriendlyStrength = 40, w->FriendlyStrengthLast = 44;
  w->EnemyAntiArmorUnits = 3, w->EnemyAntiArmorUnitsLast = 4, w->EnemyAntiArmor = 7, w->EnemyAntiArmorLast = 8;
  w->BalanceTotal = -5, w->Score = -10, w->ScoreLastTurn = 15;
  w->FriendlyTopTurns = 2, w->EnemyTopTurns = 1, w->TurnNumber = 6;
  w->ObjectivesHeld = 3, w->EnemyObjectivesHeld = 1;
  w->LastAttackOutcome = 2;
  RecordingSketch s;
  DrawBattleReport(*w, s);
  const std::pair<std::pair<int, int>, std::string> lines[] = {
      {{10, 10}, "BATTLE REPORT"},
      {{10, 20}, "============="},
      {{10, 40}, "Total friendly units = 12 \\ 13  Total Strength = 40 \\ 44"},
      {{10, 60}, "Total Armored friendly units = 0 \\ 0  Total armor points = 0 \\ 0"},
      {{10, 80}, "Total Anti-Armored friendly units = 0 \\ 0  Total Anti-armor points = 0 \\ 0"},
      {{10, 140}, "Total Enemy units = 0 \\ 0  Total Strength = 0 \\ 0"},
      {{10, 160}, "Total Armored Enemy units = 0 \\ 0  Total armor points = 0 \\ 0"},
      {{10, 180}, "Total Anti-Armored Enemy units = 3 \\ 4  Total Anti-armor points = 7 \\ 8"},
      {{10, 220}, "Balance Total = -5  Score(+ -) = -10 \\ 15"},
      {{10, 240}, "Total Friendly Turns at score 100 = 2"},
      {{10, 260}, "Total Enemy Turns at Score -100 = 1"},
      {{10, 290}, "Turn = 6"},
      {{100, 290}, "Victory Objectives Held = 3  Enemy Victory Objectives Held = 1"},
      {{10, 330}, "Current Totals \\ Totals Last Turn, Seperated By a BackSlash "},
      {{10, 430}, "the Last Attack Missed and is shown here"},
  };
  for (const auto& [at, text] : lines)
    EXPECT_EQ(s.LabelsAt(at.first, at.second), std::vector<std::string>{text}) << at.first << "," << at.second;
  EXPECT_EQ(s.Pictures(Pic::Vp, 0, 0), 1);
  // Row 15 is empty: no attack line, dice or counters.
  EXPECT_TRUE(s.LabelsAt(40, 465).empty());
  EXPECT_EQ(s.Pictures(Pic::Blank, 590, 460), 0);
  EXPECT_EQ(s.CountersAnywhere(), 0);
}

TEST(BattleReport, TheLastAttackIsRowFifteen) {
  auto w = std::make_unique<World>();
  auto& row = w->AttackLog[15];
  row = {0, 3, 104, 6, 2, 0, 1, 2, 0, 0, 2, 2, 5, 6, 4, 3, 1};
  w->LastAttackOutcome = 1;
  RecordingSketch s;
  DrawBattleReport(*w, s);
  EXPECT_EQ(s.LabelsAt(10, 430), std::vector<std::string>{"the Last Successful Attack is shown here"});
  EXPECT_EQ(s.Counters(3, 10, 460), 1);
  EXPECT_EQ(s.Counters(104, 290, 460), 1);
  EXPECT_EQ(s.LabelsAt(40, 465), std::vector<std::string>{"Str=6 Arm=0 AP=2 Shk-0"});
  EXPECT_EQ(s.LabelsAt(320, 465), std::vector<std::string>{"Str=2 Arm=1 AP=0 Shk-2 TEM=2"});
  EXPECT_EQ(s.LabelsAt(710, 465), std::vector<std::string>{"Mod=1"});
  EXPECT_EQ(s.Pictures(Pic::Crossbones, 765, 457), 1);
  EXPECT_EQ(s.Pictures(DiePic(4, false), 590, 460), 1);
  EXPECT_EQ(s.Pictures(DiePic(3, false), 620, 460), 1);
  EXPECT_EQ(s.Pictures(DiePic(5, true), 650, 460), 1);
  EXPECT_EQ(s.Pictures(DiePic(6, true), 680, 460), 1);

  // A shot of the computer's at one of ours: its values, and the counters drawn after them.
  row = {0, 102, 7, 3};
  RecordingSketch theirs;
  DrawBattleReport(*w, theirs);
  EXPECT_EQ(theirs.LabelsAt(40, 465), std::vector<std::string>{"Str=3 Arm=0 AP=0 Shk-0"});
  EXPECT_EQ(theirs.Counters(102, 10, 460), 1);
  EXPECT_EQ(theirs.Counters(7, 290, 460), 1);
  EXPECT_EQ(theirs.CountersAnywhere(), 2);
}

}  // namespace
}  // namespace pf
