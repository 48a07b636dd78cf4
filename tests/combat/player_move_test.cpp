#include <gtest/gtest.h>

#include <memory>

#include "board/results_pages.h"
#include "combat/player_move.h"

namespace pf {
namespace {

struct MoveCase {
  const char* what;
  int fromX, fromY;
  int clickX, clickY;  // where the player clicked
  int moveLeft;
  int wallColumn;  // a wall painted down this column; 0 for none
  int blockerX, blockerY;  // another counter's anchor; 0, 0 for none
  int endX, endY;
  int endMoveLeft, endStatus;
  int64_t framesWithSteps;  // frames the move shows with animated moves on
};

// Moves on an empty board with no enemy in sight, so the opportunity fire finds no shooter.
TEST(MoveSelectedUnit, StopsWhereItsRulesSay) {
  const MoveCase cases[] = {
      // Walls are looked for one pixel beyond the centre: the centre stops at 129 facing a
      // wall at 130.
      {"wall to the right", 100, 100, 200, 113, 100, 130, 0, 0, 116, 100, 84, kStatusFresh, 16},
      // Up and to the left the path is traced from the far end, and walked backwards.
      {"wall to the left, path reversed", 300, 300, 213, 253, 100, 270, 0, 0, 258, 274, 58, kStatusFresh, 42},
      {"another counter's anchor", 100, 200, 213, 213, 100, 0, 150, 200, 149, 200, 51, kStatusFresh, 49 + 5},
      {"the allowance runs out", 100, 300, 143, 313, 10, 0, 0, 0, 110, 300, 0, kStatusMoved, 10},
      {"arrives", 300, 300, 213, 253, 120, 0, 0, 0, 200, 240, 20, kStatusFresh, 100},
      {"arrives with nothing left", 300, 300, 213, 253, 100, 0, 0, 0, 200, 240, 0, kStatusMoved, 100},
      {"arrives diagonally down", 100, 100, 153, 163, 100, 0, 0, 0, 140, 150, 50, kStatusFresh, 50},
      // The click on its own centre asks it to go where it stands: nothing is traced, and
      // the first pass finds it there.
      {"onto its own centre", 300, 300, 313, 313, 100, 0, 0, 0, 300, 300, 100, kStatusFresh, 1},
  };
  for (const MoveCase& c : cases) {
    for (int showSteps : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (showSteps ? ", animated" : ""));
      auto w = std::make_unique<World>();
      auto unit = [&](int x, int y, int code, int moveLeft) {
        w->UnitCodeLayer.Write(x, y) = code;
        w->StrengthLayer.Write(x, y) = 4;
        w->ArmorLayer.Write(x, y) = 1;
        w->AntiArmorLayer.Write(x, y) = 2;
        w->ShakenLayer.Write(x, y) = 1;
        w->MoveLeftLayer.Write(x, y) = moveLeft;
        w->MoveFullLayer.Write(x, y) = 100;
      };
      unit(c.fromX, c.fromY, 5, c.moveLeft);
      if (c.blockerX) unit(c.blockerX, c.blockerY, 3, 100);
      if (c.wallColumn)
        for (int y = 0; y <= kBoardBottom; ++y) w->TerrainLayer.Write(c.wallColumn, y) = 300;
      w->SelX = c.fromX, w->SelY = c.fromY, w->SelCode = 5;
      w->TargetX = c.clickX, w->TargetY = c.clickY;
      w->ShowSteps = showSteps;
      w->PlayerAttackResult = 1;
      w->TurnJustEnded = 1;
      w->AttackLog[40][3] = 9;
      w->AttackLogRow = 41;
      UnseenFrames frames(*w);

      MoveSelectedUnit(*w, frames);

      EXPECT_EQ(w->UnitCodeLayer.at(c.endX, c.endY), 5);
      if (c.endX != c.fromX || c.endY != c.fromY) {
        EXPECT_EQ(w->UnitCodeLayer.at(c.fromX, c.fromY), 0);
        EXPECT_EQ(w->StrengthLayer.at(c.fromX, c.fromY), 0);
        EXPECT_EQ(w->MoveFullLayer.at(c.fromX, c.fromY), 0);
      }
      // Every value travels with the counter.
      EXPECT_EQ((std::array{w->StrengthLayer.at(c.endX, c.endY), w->ArmorLayer.at(c.endX, c.endY),
                            w->AntiArmorLayer.at(c.endX, c.endY), w->ShakenLayer.at(c.endX, c.endY),
                            w->MoveFullLayer.at(c.endX, c.endY)}),
                (std::array{4, 1, 2, 1, 100}));
      EXPECT_EQ(w->MoveLeftLayer.at(c.endX, c.endY), c.endMoveLeft);
      EXPECT_EQ(w->StatusLayer.at(c.endX, c.endY), c.endStatus);
      if (c.blockerX) {
        EXPECT_EQ(w->UnitCodeLayer.at(c.blockerX, c.blockerY), 3);
      }
      EXPECT_EQ(frames.Shown(), showSteps ? c.framesWithSteps : 0);
      // The snapshot holds the board from before the move.
      EXPECT_EQ(w->UnitCodeBackup.at(c.fromX, c.fromY), 5);
      EXPECT_EQ(w->PlayerAttackResult, 0);
      EXPECT_EQ(w->TurnJustEnded, 0);
      // The log holds only what the opportunity fire wrote (nothing here) and the
      // opportunity fire ran from where the unit stopped.
      EXPECT_EQ(w->AttackLog[40][3], 0);
      EXPECT_EQ(w->AttackLogRow, 0);
      EXPECT_EQ((std::array{w->MoverX, w->MoverY}), (std::array{c.endX, c.endY}));
      EXPECT_EQ(w->ShowPickedAttack, 1);
      EXPECT_EQ(w->ResultsPickPage, 1);
      EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode}), (std::array{0, 0, 0}));
    }
  }
}

// Orders that take no step at all.
TEST(MoveSelectedUnit, OrdersThatCannotWalk) {
  struct Case {
    const char* what;
    int code, status, targetX, targetY;
    bool opportunityFire;  // the order ends with the computer's opportunity fire
    int endStatus;
  };
  const Case cases[] = {
      {"a fixed unit", 13, kStatusFresh, 300, 300, false, kStatusFresh},
      {"a fixed unit", 15, kStatusFresh, 300, 300, false, kStatusFresh},
      {"destination 0,0", 5, kStatusFresh, 0, 0, true, kStatusMoved},
      {"a unit that has moved", 5, kStatusMoved, 300, 300, true, kStatusMoved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_unique<World>();
    w->UnitCodeLayer.Write(200, 200) = c.code;
    w->MoveLeftLayer.Write(200, 200) = 100;
    w->StatusLayer.Write(200, 200) = c.status;
    w->SelX = 200, w->SelY = 200, w->SelCode = c.code;
    w->TargetX = c.targetX, w->TargetY = c.targetY;
    w->ShowSteps = 1;
    w->AttackLog[3][1] = 101;
    w->AttackLog[3][45] = 7;  // beyond the cleared columns
    w->AttackLogRow = 4;
    w->PlayerAttackResult = 1;
    const int32_t rngBefore = w->rng.State();
    UnseenFrames frames(*w);

    MoveSelectedUnit(*w, frames);

    EXPECT_EQ(w->UnitCodeLayer.at(200, 200), c.code);
    EXPECT_EQ(w->StatusLayer.at(200, 200), c.endStatus);
    EXPECT_EQ(w->AttackLog[3][1], 0);
    EXPECT_EQ(w->AttackLog[3][45], 7);
    EXPECT_EQ(w->AttackLogRow, 0);
    EXPECT_EQ(frames.Shown(), 0);
    EXPECT_EQ(w->UnitCodeBackup.at(200, 200), 0) << "no snapshot";
    EXPECT_EQ(w->PlayerAttackResult, 1);
    if (c.opportunityFire) {
      EXPECT_EQ(w->ShowPickedAttack, 1);
      EXPECT_EQ(w->SelCode, 0);
    } else {
      // Nothing else happens to a fixed unit: still selected, no fire, no draw.
      EXPECT_EQ(w->ShowPickedAttack, 0);
      EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode}), (std::array{200, 200, c.code}));
      EXPECT_EQ(w->rng.State(), rngBefore);
    }
  }
}

TEST(MoveSelectedUnit, AWheelTurnedDuringAnAnimatedMoveLeavesTheWalkToTheMover) {
  auto w = std::make_unique<World>();
  w->UnitCodeLayer.Write(100, 100) = 5;
  w->MoveLeftLayer.Write(100, 100) = 100;
  w->UnitCodeLayer.Write(400, 400) = 6;  // the unit a wheel step would select
  w->SelX = 100, w->SelY = 100, w->SelCode = 5;
  w->TargetX = 163, w->TargetY = 113;
  w->ShowSteps = 1;
  w->LastWheel = 0;
  UnseenFrames frames(*w, StillInput(0, 0, /*wheel=*/2));

  MoveSelectedUnit(*w, frames);

  EXPECT_EQ(w->UnitCodeLayer.at(150, 100), 5);
  EXPECT_EQ(w->UnitCodeLayer.at(400, 400), 6);
  EXPECT_EQ(frames.Shown(), 50);
}

}  // namespace
}  // namespace pf
