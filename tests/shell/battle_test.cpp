#include <gtest/gtest.h>

#include "shell/battle.h"
#include "board/score.h"
#include "../support/recording_sketch.h"

namespace pf {
namespace {

TEST(ComputeScore, LastThresholdPassedWinsWithSinglePrecisionFactors) {
  struct Case { int32_t friendly, enemy, score; };
  const Case cases[] = {
      {10, 10, 0},    {11, 10, 10},    {12, 10, 15},   {110, 100, 10},  // 1.1f is above 1.1: 110 is not past it
      {111, 100, 15}, {191, 100, 55},  {200, 100, 55}, {201, 100, 60},  {211, 100, 65},
      {281, 100, 100}, {500, 1, 100},  {10, 11, -10},  {100, 281, -100}, {0, 1, -100},
      {1, 0, 100},    {0, 0, 0},
  };
  for (const Case& c : cases) {
    World w;
    w.FriendlyStrength = c.friendly;
    w.EnemyStrength = c.enemy;
    ComputeScore(w);
    EXPECT_EQ(w.Score, c.score) << c.friendly << " vs " << c.enemy;
    EXPECT_EQ(w.BalanceTotal, c.friendly - c.enemy);
    EXPECT_EQ(w.FriendlyTotal, c.friendly);
  }
}

TEST(CountForces, CountsBothSidesInsideTheCountingArea) {
  auto w = std::make_unique<World>();
  auto unit = [&](int x, int y, int code, int strength, int armor, int antiArmor) {
    w->UnitCodeLayer.Write(x, y) = code;
    w->StrengthLayer.Write(x, y) = strength;
    w->ArmorLayer.Write(x, y) = armor;
    w->AntiArmorLayer.Write(x, y) = antiArmor;
  };
  unit(10, 10, 1, 5, 0, 0);
  unit(797, 563, 88, 4, 2, 1);
  unit(798, 10, 3, 9, 9, 9);    // beyond the counted columns
  unit(10, 564, 3, 9, 9, 9);    // beyond the counted rows
  unit(20, 20, 89, 9, 9, 9);    // neither side
  unit(30, 30, 100, 6, 3, 0);
  unit(40, 40, 250, 1, 0, 2);
  w->Score = 40;
  CountForces(*w);
  EXPECT_EQ((std::array{w->FriendlyUnits, w->FriendlyStrength, w->FriendlyArmoredUnits, w->FriendlyArmor,
                        w->FriendlyAntiArmorUnits, w->FriendlyAntiArmor}),
            (std::array{2, 9, 1, 2, 1, 1}));
  EXPECT_EQ((std::array{w->EnemyUnits, w->EnemyStrength, w->EnemyArmoredUnits, w->EnemyArmor,
                        w->EnemyAntiArmorUnits, w->EnemyAntiArmor}),
            (std::array{2, 7, 1, 3, 1, 2}));
  EXPECT_EQ(w->Score, 0);
}

TEST(ResultMessages, EachConditionShowsItsLines) {
  struct Case { int result, cpu, hits, los, missed; std::vector<std::string> lines; };
  const Case cases[] = {
      {0, 0, 0, 0, 0, {"NoResultYet#"}},
      {0, 0, 0, 1, 0, {"LOS Was Bad#"}},
      {1, 0, 3, 0, 0, {"HITs SoFar=3", "....HIT....."}},
      {0, 2, 3, 0, 0, {"CPU HITs=2"}},
      {0, 0, 3, 0, 1, {"HITs SoFar=3", "....MISS...."}},
      {0, 0, 3, 0, 0, {"HITs SoFar=3", "....HIT....."}},
      {2, 0, 0, 0, 1, {"HITs SoFar=0", "....MISS...."}},
      {2, 0, 0, 0, 0, {"HITs SoFar=0"}},
      {0, 0, 1, 1, 0, {"LOS Was Bad#"}},
  };
  for (const Case& c : cases) {
    World w;
    w.PlayerAttackResult = c.result, w.CpuHits = c.cpu, w.HitsSoFar = c.hits, w.LosWasBad = c.los;
    w.LastAttackMissed = c.missed;
    std::vector<std::string> texts;
    for (const ResultLine& line : ResultMessages(w)) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines) << c.result << " " << c.cpu << " " << c.hits << " " << c.los << " " << c.missed;
  }
}

TEST(TakeBack, AfterAnEndOfTurnRewindsTheCountersOnce) {
  auto w = std::make_unique<World>();
  w->UnitCodeBackup.Write(10, 10) = 1;
  w->StrengthBackup.Write(10, 10) = 50;  // the snapshot: friendly far ahead, score +100
  w->UnitCodeLayer.Write(10, 10) = 101;
  w->TurnJustEnded = 1;
  w->TurnNumber = 4;
  w->FriendlyTopTurns = 2;
  w->TopTurnAdded = 1;  // the end of turn counted a turn at 100
  w->ScoreLastTurn = 55;
  w->FriendlyUnitsLast = 3;
  w->SelCode = 2, w->TargetCode = 103, w->LastHitX = 40;
  TakeBack(*w);
  EXPECT_EQ(w->UnitCodeLayer.at(10, 10), 1);
  EXPECT_EQ(w->TurnNumber, 3);
  EXPECT_EQ(w->Score, 100);
  EXPECT_EQ(w->FriendlyTopTurns, 1);
  EXPECT_EQ(w->ScoreLastTurn, 0);
  EXPECT_EQ(w->FriendlyUnitsLast, 0);
  EXPECT_EQ(w->TurnJustEnded, 0);
  EXPECT_EQ((std::array{w->SelCode, w->TargetCode, w->LastHitX}), (std::array{0, 0, 0}));
  TakeBack(*w);  // the same snapshot again, the counters stay
  EXPECT_EQ(w->TurnNumber, 3);
  EXPECT_EQ(w->FriendlyTopTurns, 1);
  EXPECT_EQ(w->UnitCodeLayer.at(10, 10), 1);
}

// The turns at 100 given back are those the end of turn counted, not those the restored
// board would score.
TEST(TakeBack, GivesBackOnlyTheTurnAtOneHundredItCounted) {
  struct Case {
    int32_t added, friendlyAfter, enemyAfter;
  };
  for (const Case& c : {Case{0, 2, 5}, Case{1, 1, 5}, Case{-1, 2, 4}}) {
    auto w = std::make_unique<World>();
    w->UnitCodeBackup.Write(10, 10) = 1;
    w->StrengthBackup.Write(10, 10) = 50;  // the restored board scores +100
    w->TurnJustEnded = 1;
    w->FriendlyTopTurns = 2;
    w->EnemyTopTurns = 5;
    w->TopTurnAdded = c.added;
    TakeBack(*w);
    EXPECT_EQ(w->Score, 100);
    EXPECT_EQ(w->FriendlyTopTurns, c.friendlyAfter);
    EXPECT_EQ(w->EnemyTopTurns, c.enemyAfter);
  }
}

// Counters at the bottom of the 32-bit range (a hand-made turn file) wrap round as every
// other counter of the game does.
TEST(TakeBack, CountersWrapAtTheBottomOfTheirRange) {
  auto w = std::make_unique<World>();
  w->TurnJustEnded = 1;
  w->TurnNumber = INT32_MIN;
  w->FriendlyTopTurns = w->EnemyTopTurns = INT32_MIN;
  w->TopTurnAdded = 1;
  TakeBack(*w);
  EXPECT_EQ(w->TurnNumber, INT32_MAX);
  EXPECT_EQ(w->FriendlyTopTurns, INT32_MAX);
  w->TurnJustEnded = 1;
  w->TopTurnAdded = -1;
  TakeBack(*w);
  EXPECT_EQ(w->EnemyTopTurns, INT32_MAX);
}

}  // namespace
}  // namespace pf

#include "platform/headless_platform.h"
#include "shell/game.h"

namespace pf {
namespace {

// The outline of key O lies on the outermost pointer positions from which a click moves or
// attacks, as the board's own reach test decides them, and is cut at the board's edges; a
// selected enemy unit's reach is outlined the same way.
TEST(ReachOutline, RunsAlongTheLastPointerPositionsInReach) {
  using Seg = std::array<int, 4>;
  struct Case {
    const char* what;
    int x, y, code, moveLeft;
    std::vector<Seg> segments;  // top, bottom, left, right, those on the board
  };
  const std::vector<Case> cases = {
      {"open ground", 100, 100, 2, 40, {{74, 74, 152, 74}, {74, 152, 152, 152}, {74, 74, 74, 152}, {152, 74, 152, 152}}},
      {"top left corner", 0, 0, 2, 40, {{0, 52, 52, 52}, {52, 0, 52, 52}}},
      {"bottom right, cut at the control bar", 770, 540, 2, 60, {{724, 494, 799, 494}, {724, 494, 724, 565}}},
      {"reach 1: the centre alone", 100, 100, 2, 1, {{113, 113, 113, 113}, {113, 113, 113, 113}, {113, 113, 113, 113},
                                                      {113, 113, 113, 113}}},
      {"no movement left", 100, 100, 2, 0, {}},
      // An enemy unit's reach square is drawn alike (the board's reach test, below, is for
      // your units only).
      {"an enemy unit", 100, 100, 102, 40, {{74, 74, 152, 74}, {74, 152, 152, 152}, {74, 74, 74, 152}, {152, 74, 152, 152}}},
  };
  for (const Case& c : cases) {
    auto w = std::make_unique<World>();
    w->UnitCodeLayer.Write(c.x, c.y) = c.code;
    w->MoveLeftLayer.Write(c.x, c.y) = c.moveLeft;
    w->SelX = c.x, w->SelY = c.y, w->SelCode = c.code;
    auto reaches = [&](int px, int py) {
      return BoardUpkeep(*w, BoardVariant::kBattle, BoardPointer{px, py, 0}).moveMode == 1;
    };
    const BoardFacts facts = BoardUpkeep(*w, BoardVariant::kBattle, BoardPointer{0, 0, 0});
    test::RecordingSketch sketch;
    DrawReachOutline(facts, sketch);
    std::vector<Seg> drawn;
    for (const auto& item : sketch.items) drawn.push_back({item.x, item.y, item.x2, item.y2});
    EXPECT_EQ(drawn, c.segments) << c.what;
    if (!IsFriendlyCounter(c.code)) continue;
    for (const Seg& s : drawn) {
      // Both ends are in reach; one pixel further out, off the segment's line, is not.
      const bool across = s[1] == s[3];
      const int out = across ? (s[1] < c.y + 13 ? -1 : 1) : (s[0] < c.x + 13 ? -1 : 1);
      for (const auto& [px, py] : {std::pair{s[0], s[1]}, std::pair{s[2], s[3]}}) {
        EXPECT_TRUE(reaches(px, py)) << c.what << " at " << px << "," << py;
        EXPECT_FALSE(reaches(across ? px : px + out, across ? py + out : py)) << c.what << " beyond " << px << "," << py;
      }
    }
  }
}

TEST(ControlBar, DiceOutsideOneToSixDrawNothing) {
  HeadlessPlatform platform({}, "", 10);
  Game g(platform, "");
  for (int face = 1; face <= 6; ++face) {
    auto p = std::make_unique<Picture>();
    p->width = p->height = 25;
    p->pixels.assign(625, 0xFFEEEEEEu);
    g.pictures.Set(DiePic(face, false), std::move(p));
  }
  CanvasSketch sketch(platform.Screen(), g.pictures);
  g.world.DieWhite1 = 0, g.world.DieWhite2 = 7, g.world.DieRed1 = -2147483647 - 1, g.world.DieRed2 = 6;
  DrawResultsAndDice(g.world, sketch);
  EXPECT_EQ(platform.Screen().Pixel(530, 580), 0xFF000000u);
  EXPECT_EQ(platform.Screen().Pixel(560, 580), 0xFF000000u);
  EXPECT_EQ(platform.Screen().Pixel(590, 580), 0xFF000000u);
  EXPECT_EQ(platform.Screen().Pixel(620, 580), 0xFF000000u);  // no red six picture in this game
  g.world.DieWhite1 = 6;
  DrawResultsAndDice(g.world, sketch);
  EXPECT_EQ(platform.Screen().Pixel(530, 580), 0xFFEEEEEEu);
}

}  // namespace
}  // namespace pf

#include "../support/saved_game_fixture.h"

namespace pf {
namespace {

// A platform whose own storage refuses what the game wrote, as a browser's can.
class RefusingStorage : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::string KeepWrittenFiles() override {
    ++keeps;
    return "the storage is full";
  }
  int keeps = 0;
};

TEST(SaveButton, KeepsTheSaveOnThePlatformAndTellsThePlayerWhenItCannot) {
  struct Case {
    int scenario;       // 0: no scenario open, so nothing is saved
    bool saved;
    const char* notice;
  };
  const Case cases[] = {
      {1, true, "the storage is full"},
      {0, false, "Cannot save: no scenario is open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    test::SaveFolder folder(test::TestName() + std::to_string(c.scenario));
    RefusingStorage platform(ParseScript("click left 665 582\nwait 4\n", "save click"), "", 100);
    Game g(platform, folder.Dir());
    g.world.ScenarioIndex = c.scenario;
    test::FillBattle(g.world, 3);
    try {
      for (;;) BattleFrame(g);
    } catch (const ScriptFinished&) {
    }
    EXPECT_EQ(FileExists(folder.SavePath()), c.saved);
    EXPECT_EQ(platform.keeps, c.saved ? 1 : 0);
    EXPECT_EQ(g.notice.text, c.notice);
  }
}

}  // namespace
}  // namespace pf
