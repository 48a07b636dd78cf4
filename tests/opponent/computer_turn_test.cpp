#include <gtest/gtest.h>

#include <utility>

#include "board/score.h"
#include "opponent/computer_turn.h"
#include "opponent/phases.h"
#include "opponent/turn_frames.h"
#include "opponent_fixture.h"
#include "shell/battle.h"

namespace pf {
namespace {

using test::OpponentTest;

// The reach of every fire phase by movement left, as its lowest and highest value (the
// draws taken at their bounds), with the number of draws made.
TEST(FireReach, ByMovementLeftAndPhase) {
  struct Band {
    int32_t lo, hi;
  };
  struct Row {
    int32_t v;
    Band reach[7];  // phases 3..9
    int draws[7];
  };
  auto around = [](int32_t v, int32_t below) { return Band{v - below, v}; };
  const Row rows[] = {
      {0, {{100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {0, 0}}, {0, 0, 0, 0, 0, 0, 0}},
      {19, {{100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {19, 19}}, {0, 0, 0, 0, 0, 0, 0}},
      {20, {{20, 20}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {20, 20}}, {0, 0, 0, 0, 0, 0, 0}},
      {50, {{20, 20}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {50, 50}}, {0, 0, 0, 0, 0, 0, 0}},
      {51,
       {{20, 20}, {50, 50}, around(51, 40), around(51, 49), around(51, 49), around(51, 49), around(51, 49)},
       {1, 1, 1, 1, 1, 1, 1}},
      {140,
       {{20, 20}, {50, 50}, around(140, 40), around(140, 49), around(140, 49), around(140, 49), around(140, 49)},
       {1, 1, 1, 1, 1, 1, 1}},
      {141,
       {{20, 20}, {50, 50}, {100, 139}, {100, 100}, {100, 100}, around(141, 49), around(141, 49)},
       {1, 1, 1, 0, 0, 1, 1}},
      {200,
       {{20, 20}, {50, 50}, {100, 139}, {100, 100}, {100, 100}, around(200, 49), around(200, 49)},
       {1, 1, 1, 0, 0, 1, 1}},
      {201,
       {{20, 20}, {50, 50}, {100, 139}, {140, 179}, {100, 100}, around(201, 49), around(201, 49)},
       {1, 1, 1, 1, 0, 1, 1}},
      {300,
       {{20, 20}, {50, 50}, {100, 139}, {140, 179}, {100, 100}, around(300, 49), around(300, 49)},
       {1, 1, 1, 1, 0, 1, 1}},
      {301,
       {{20, 20}, {50, 50}, {100, 139}, {140, 179}, {210, 249}, around(301, 49), around(301, 49)},
       {1, 1, 1, 1, 1, 1, 1}},
      {1000,
       {{20, 20}, {50, 50}, {100, 139}, {140, 179}, {210, 249}, around(1000, 49), around(1000, 49)},
       {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Row& row : rows)
    for (int phase = 3; phase <= 9; ++phase) {
      SCOPED_TRACE("v " + std::to_string(row.v) + " phase " + std::to_string(phase));
      const int32_t atLow = phases::FireReach(phase, row.v, [](int lo, int) { return lo; });
      const int32_t atHigh = phases::FireReach(phase, row.v, [](int, int hi) { return hi; });
      EXPECT_EQ(std::min(atLow, atHigh), row.reach[phase - 3].lo);
      EXPECT_EQ(std::max(atLow, atHigh), row.reach[phase - 3].hi);
      EXPECT_EQ(phases::FireDraws(phase, row.v), row.draws[phase - 3]);
    }
}

class ComputerTurnTest : public OpponentTest {
 protected:
  // One computer turn, with nobody watching.
  int64_t Turn(TurnScans scans = TurnScans::kFast) {
    UnseenFrames frames(w());
    ComputerTurn(w(), frames, scans);
    return frames.Shown();
  }
  // The shots of the turn as (attacker, defender) codes.
  std::vector<std::pair<int32_t, int32_t>> Shots() {
    std::vector<std::pair<int32_t, int32_t>> shots;
    for (int row = 0; row < w().AttackLogRow; ++row)
      shots.emplace_back(w().AttackLog[row][kLogAttackerCode], w().AttackLog[row][kLogDefenderCode]);
    return shots;
  }
  bool Fired(int32_t code) {
    for (const auto& [attacker, defender] : Shots())
      if (attacker == code) return true;
    return false;
  }
  // A friendly unit no shot can remove in one turn, and that takes no opportunity shots.
  void Sturdy(int x, int y, int32_t code) { Unit(x, y, code, {.strength = 200, .fired = 1}); }
};

// A shooter of code 113 (never moves) with movement v and one friendly unit d pixels to
// its right: whether the computer fires at it at all this turn.
TEST_F(ComputerTurnTest, WhoIsInReachOfAShooter) {
  struct Case {
    int32_t v;
    int d;
    bool fires;
  };
  const Case cases[] = {
      {30, 15, true},  {30, 99, true},   // reach 100 in phases 4..8
      {30, 100, false},                  // the reach test is strict
      {60, 15, true},                    // reach 20 in phase 3
      {60, 60, false},                   // a drawn reach never exceeds the movement left
      {10, 99, true},                    // reach 100 in phases 3..8
      {250, 179, true},                  // phases 8 and 9 reach 201..250
      {250, 250, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("v " + std::to_string(c.v) + " d " + std::to_string(c.d));
    world_ = std::make_unique<World>();
    Unit(300, 300, 113, {.moveLeft = c.v});
    Sturdy(300 + c.d, 300, 5);
    Turn();
    EXPECT_EQ(Fired(113), c.fires);
    EXPECT_EQ(w().UnitCodeLayer.at(300, 300), 113);
  }
}

TEST_F(ComputerTurnTest, FixedUnitsFireOnceAndNeverMove) {
  for (int32_t code : {112, 113, 114}) {
    world_ = std::make_unique<World>();
    Unit(300, 300, code, {.moveLeft = 200});
    Sturdy(330, 300, 5);
    Sturdy(300, 340, 6);
    Paint(318, 318, 322, 322, kTemZero);  // terrain 201 within reach
    Turn();
    EXPECT_EQ(w().UnitCodeLayer.at(300, 300), code);
    int shots = 0;
    for (const auto& [attacker, defender] : Shots()) shots += attacker == code;
    EXPECT_EQ(shots, 1);
  }
}

// Friendly units 13..15 are shot at but never advanced on; 1..12 are advanced on.
TEST_F(ComputerTurnTest, WhichFriendlyUnitsDrawAnAdvance) {
  for (int32_t code : {1, 12, 13, 14, 15}) {
    SCOPED_TRACE(code);
    world_ = std::make_unique<World>();
    Unit(300, 300, 105, {.moveLeft = 100});
    Sturdy(340, 300, code);
    Turn();
    const bool stayed = w().UnitCodeLayer.at(300, 300) == 105;
    EXPECT_EQ(stayed, code >= 13);
    bool shotAt = false;
    for (const auto& [attacker, defender] : Shots()) shotAt |= attacker == 105 && defender == code;
    EXPECT_TRUE(shotAt);
  }
}

// A unit whose move in phase 1 uses up its budget moves again in phase 10 when it stands
// by bonus ground.
TEST_F(ComputerTurnTest, BonusGroundGivesASecondMove) {
  int reached[2];
  for (bool bonus : {false, true}) {
    world_ = std::make_unique<World>();
    Unit(100, 300, 105, {.strength = 50, .moveLeft = 400});
    Sturdy(400, 300, 5);
    if (bonus) Paint(100, 320, 200, 320, kBonusGround);
    Turn();
    for (int x = 0; x < kLayerWidth; ++x)
      if (w().UnitCodeLayer.at(x, 300) == 105) reached[bonus] = x;
  }
  EXPECT_GE(reached[0], 114);
  EXPECT_LE(reached[0], 134);
  EXPECT_GT(reached[1], reached[0] + 13) << "a second move of 14 to 34 pixels";
}

// Phase 11: terrain 201 within 40 pixels draws even a unit without movement left.
TEST_F(ComputerTurnTest, TerrainZeroWithinFortyPixels) {
  for (int d : {30, 39, 40, 45}) {
    SCOPED_TRACE(d);
    world_ = std::make_unique<World>();
    Unit(300, 300, 105, {.moveLeft = 0});
    Paint(300 + d, 300, 300 + d, 300, kTemZero);
    Turn();
    EXPECT_EQ(w().UnitCodeLayer.at(300, 300) == 0, d < 40);
  }
}

// In phase 3 the outer scan runs backward: of two targets in reach the one with the larger
// x, or on the same column the larger y, is shot at first. The plans differ in which
// shooter comes first.
TEST_F(ComputerTurnTest, OrderOfTargetsAndShooters) {
  struct Case {
    Plan plan;
    std::pair<int, int> a, b;  // two friendly targets (codes 5 and 6)
    std::pair<int, int> s1, s2;  // two shooters (codes 113 and 112)
    std::pair<int32_t, int32_t> firstShot;
  };
  const Case cases[] = {
      {Plan::kA, {320, 300}, {300, 330}, {250, 300}, {0, 0}, {113, 5}},
      {Plan::kA, {310, 290}, {310, 320}, {250, 300}, {0, 0}, {113, 6}},
      {Plan::kB, {320, 300}, {300, 330}, {250, 300}, {0, 0}, {113, 5}},
      {Plan::kA, {300, 300}, {0, 0}, {250, 300}, {350, 300}, {113, 5}},
      {Plan::kB, {300, 300}, {0, 0}, {250, 300}, {350, 300}, {112, 5}},
  };
  for (const Case& c : cases) {
    world_ = std::make_unique<World>();
    Sturdy(c.a.first, c.a.second, 5);
    if (c.b.first) Sturdy(c.b.first, c.b.second, 6);
    Unit(c.s1.first, c.s1.second, 113, {.moveLeft = 10});
    if (c.s2.first) Unit(c.s2.first, c.s2.second, 112, {.moveLeft = 10});
    UnseenFrames frames(w());
    ComputerPlan(w(), frames, c.plan);
    ASSERT_FALSE(Shots().empty());
    EXPECT_EQ(Shots()[0], c.firstShot);
  }
}

// A shot that cannot miss: anti-armour 100 against armour 1 leaves a modifier of 99.
void CertainKill(OpponentTest& t, int sx, int sy, int vx, int vy) {
  t.Unit(sx, sy, 113, {.strength = 1, .moveLeft = 10, .antiArmor = 100});
  t.Unit(vx, vy, 5, {.strength = 1, .armor = 1, .fired = 1});
}

// Only the score after the computer's turn counts a turn at 100. The enemy total is
// 1 + 1 + 1 + 100 = 103; friendly totals above 288.4 score 100.
TEST_F(ComputerTurnTest, TurnsAtOneHundred) {
  struct Case {
    const char* what;
    bool victimInReach;
    int32_t bigStrength;
    int32_t score, scoreLastTurn, friendlyTop;
  };
  const Case cases[] = {
      {"100 before and after", false, 285, 100, 100, 1},
      {"100 before, 95 after a kill", true, 285, 95, 100, 0},
      {"short of 100 throughout", false, 280, 95, 95, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_ = std::make_unique<World>();
    CertainKill(*this, 300, 300, c.victimInReach ? 330 : 500, 300);
    Unit(600, 100, 3, {.strength = c.bigStrength, .fired = 1});
    Turn();
    EXPECT_EQ(w().Score, c.score);
    EXPECT_EQ(w().ScoreLastTurn, c.scoreLastTurn);
    EXPECT_EQ(w().FriendlyTopTurns, c.friendlyTop);
    EXPECT_EQ(w().EnemyTopTurns, 0);
  }
  world_ = std::make_unique<World>();
  Unit(300, 300, 103, {.strength = 50});
  Unit(600, 100, 3, {.strength = 1, .fired = 1});
  Turn();
  EXPECT_EQ(w().Score, -100);
  EXPECT_EQ(w().EnemyTopTurns, 1);
}

TEST_F(ComputerTurnTest, BothSidesEndTheTurnFreshAndLessShaken) {
  // Units in the control-bar rows are reset too.
  Unit(100, 590, 103, {.shaken = 2, .status = 1, .fired = 1});
  Unit(200, 590, 7, {.shaken = 1, .status = 2, .fired = 1});
  Unit(300, 100, 4, {.shaken = 2, .status = 3, .fired = 1});
  Unit(400, 100, 150, {.shaken = 0, .status = 1, .fired = 1});  // a cell the computer counts as its own
  Unit(500, 100, 250, {.shaken = 2, .status = 1, .fired = 1});  // neither side: untouched
  w().EndTurnLit = 1;
  w().SelX = 100, w().SelY = 590, w().SelCode = 103;
  Turn();
  struct Expect {
    int x, y;
    int32_t shaken, status, fired;
  };
  for (const Expect& e : {Expect{100, 590, 1, 0, 0}, Expect{200, 590, 0, 0, 0}, Expect{300, 100, 1, 0, 0},
                          Expect{400, 100, 0, 0, 0}, Expect{500, 100, 2, 1, 1}}) {
    SCOPED_TRACE(e.x);
    EXPECT_EQ(w().ShakenLayer.at(e.x, e.y), e.shaken);
    EXPECT_EQ(w().StatusLayer.at(e.x, e.y), e.status);
    EXPECT_EQ(w().FiredLayer.at(e.x, e.y), e.fired);
  }
  EXPECT_EQ(w().EndTurnLit, 0);
  EXPECT_EQ(w().ResultsPage, 1);
  EXPECT_EQ(w().SelX | w().SelY | w().SelCode, 0);
  EXPECT_EQ(w().TurnJustEnded, 1);
  Turn();
  EXPECT_EQ(w().EndTurnLit, 1) << "the end-turn button flips back";
}

TEST_F(ComputerTurnTest, EndOfTurnRefreshesMovementAndCountsTheTurn) {
  Unit(100, 100, 5, {.moveLeft = 3, .moveFull = 80});
  Unit(200, 100, 105, {.moveLeft = 90, .moveFull = 70});
  w().MoveFullLayer.Write(300, 300) = 44;  // an empty cell
  w().AttackLog[7][40] = 9;
  w().AttackLog[7][41] = 9;
  w().TurnNumber = 4;
  UnseenFrames frames(w());
  EndOfTurn(w(), frames);
  EXPECT_EQ(w().MoveLeftLayer.at(100, 100), 80);
  EXPECT_EQ(w().MoveFullLayer.at(100, 100), 80);
  EXPECT_EQ(w().MoveFullLayer.at(200, 100), 0);
  EXPECT_EQ(w().MoveLeftLayer.at(200, 100), 90) << "computer units keep their movement";
  EXPECT_EQ(w().MoveFullLayer.at(300, 300), 0);
  EXPECT_EQ(w().AttackLog[7][40], 0);
  EXPECT_EQ(w().AttackLog[7][41], 9) << "columns from 41 on are not the log's";
  EXPECT_EQ(w().TurnNumber, 5);
}

// Take-back right after a turn without a player's opportunity shot returns to the board as
// the turn found it and rewinds the turn counters once.
TEST_F(ComputerTurnTest, TakeBackAfterATurn) {
  struct Case {
    const char* what;
    bool victimInReach;
    int32_t friendlyTopAfterTurn;
  };
  // The take-back gives back exactly the turn at 100 that the turn counted, whatever the
  // restored board scores.
  for (const Case& c : {Case{"counted a turn at 100", false, 1}, Case{"100 lost in the turn", true, 0}}) {
    SCOPED_TRACE(c.what);
    world_ = std::make_unique<World>();
    CertainKill(*this, 300, 300, c.victimInReach ? 330 : 500, 300);
    Unit(600, 100, 3, {.strength = 285, .fired = 1, .moveFull = 0});
    w().TurnNumber = 2;
    UnseenFrames frames(w());
    EndOfTurn(w(), frames);
    const Layer before = w().UnitCodeBackup;
    EXPECT_EQ(w().FriendlyTopTurns, c.friendlyTopAfterTurn);
    EXPECT_EQ(w().TurnNumber, 3);
    EXPECT_EQ(w().UnitCodeLayer.at(330, 300), 0);

    TakeBack(w());
    EXPECT_EQ(w().TurnNumber, 2);
    EXPECT_EQ(w().FriendlyTopTurns, 0);
    EXPECT_EQ(w().ScoreLastTurn, 0);
    EXPECT_EQ(w().FriendlyUnitsLast, 0);
    EXPECT_EQ(w().Score, 100) << "the restored board's score";
    EXPECT_TRUE(w().UnitCodeLayer == before);
    EXPECT_EQ(w().UnitCodeLayer.at(c.victimInReach ? 330 : 500, 300), 5);

    TakeBack(w());  // the same snapshot again, the counters left alone
    EXPECT_EQ(w().TurnNumber, 2);
    EXPECT_EQ(w().FriendlyTopTurns, 0);
  }
}

// An input whose wheel has turned and whose F key is held.
class TurnedWheelAndF : public StillInput {
 public:
  TurnedWheelAndF(int wheel, bool f) : StillInput(400, 300, wheel), f_(f) {}
  bool KeyHeld(int key) const override { return f_ && key == 'F'; }

 private:
  bool f_;
};
class WatchedFrames : public UnseenFrames {
 public:
  WatchedFrames(World& w, int wheel, bool f) : UnseenFrames(w, StillInput(400, 300, wheel)), input_(wheel, f) {}
  Input& Keys() override { return input_; }

 private:
  TurnedWheelAndF input_;
};

// Neither the wheel, F nor fast watching (key W) changes the turn: the same world and
// generator state, with F or fast watching only one frame in eight shown.
TEST_F(ComputerTurnTest, WheelFastForwardAndFastWatchingChangeNothing) {
  auto battle = [&] {
    world_ = std::make_unique<World>();
    Unit(300, 300, 105, {.strength = 9, .moveLeft = 100});
    Unit(200, 200, 106, {.strength = 9, .moveLeft = 200});
    Sturdy(360, 300, 5);
    Sturdy(260, 240, 6);
  };
  struct Run {
    uint64_t hash;
    int64_t shown;
  };
  auto run = [&](int wheel, bool f, bool watchFast) {
    battle();
    WatchedFrames frames(w(), wheel, f);
    frames.WatchFast(watchFast);
    ComputerTurn(w(), frames);
    EXPECT_FALSE(frames.WheelHeld()) << "the wheel is let go after the turn";
    EXPECT_EQ(frames.WatchingFast(), watchFast) << "fast watching stays as the player set it";
    return Run{StateHash(w()), frames.Shown()};
  };
  const Run plain = run(0, false, false), wheel = run(3, false, false);
  EXPECT_GT(plain.shown, 100);
  EXPECT_EQ(wheel.hash, plain.hash);
  EXPECT_EQ(wheel.shown, plain.shown);
  for (const auto& [f, watchFast] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    const Run fast = run(0, f, watchFast);
    EXPECT_EQ(fast.hash, plain.hash) << f << watchFast;
    EXPECT_LE(fast.shown, plain.shown / 8 + 2) << f << watchFast;
    EXPECT_GE(fast.shown, plain.shown / 8 - 2) << f << watchFast;
  }
}

}  // namespace
}  // namespace pf
