#include <gtest/gtest.h>

#include <functional>

#include "../support/recording_frames.h"
#include "opponent/computer_move.h"
#include "opponent_fixture.h"

namespace pf {
namespace {

using test::OpponentTest;
using test::RecordingFrames;

class ComputerMoveTest : public OpponentTest {
 protected:
  ComputerMove Move(int x, int y, int tx, int ty, int budget, RecordingFrames& frames) {
    Select(x, y);
    w().TargetX = tx, w().TargetY = ty;
    w().MoveBudget = budget;
    return MoveComputerUnit(w(), frames);
  }
};

// Each row: a computer unit of code 105 at the start, a destination, a budget and what is
// around it; then how the move ends, where, after how many shown frames, and its mark.
TEST_F(ComputerMoveTest, HowMovesEnd) {
  struct Case {
    const char* what;
    int x, y, tx, ty, budget;
    std::function<void(OpponentTest&)> around;
    MoveEnding ending;
    int endX, endY;
    int shownFrames;  // opportunity fire shows none: no friendly unit is near
    int32_t status;
  };
  auto wallAt = [](int x, int y, int32_t code) {
    return [=](OpponentTest& t) { t.Paint(x, y, x, y, code); };
  };
  auto nothing = [](OpponentTest&) {};
  const Case cases[] = {
      // One pixel of x per iteration; the y steps down and back up again within each.
      {"budget 15 runs out after 14 steps", 300, 300, 400, 300, 15, nothing, MoveEnding::kUsedUp, 314, 300, 15, 1},
      {"budget 35 runs out after 34 steps", 300, 300, 400, 300, 35, nothing, MoveEnding::kUsedUp, 334, 300, 35, 1},
      {"wall 350 right of the centre", 300, 300, 400, 300, 35, wallAt(314, 313, 350), MoveEnding::kBlocked, 300, 300,
       1, 1},
      {"barrier 380 stops a computer unit", 300, 300, 400, 300, 35, wallAt(314, 313, 380), MoveEnding::kBlocked, 300,
       300, 1, 1},
      {"barrier 398 too", 300, 300, 300, 200, 35, wallAt(313, 312, 398), MoveEnding::kBlocked, 300, 300, 1, 1},
      {"sight block 400 is no wall", 300, 300, 400, 300, 15, wallAt(314, 313, 400), MoveEnding::kUsedUp, 314, 300, 15,
       1},
      {"a wall behind the unit does not matter", 300, 300, 400, 300, 15, wallAt(312, 313, 350), MoveEnding::kUsedUp,
       314, 300, 15, 1},
      {"coming from the upper left it settles on the corner", 280, 280, 300, 300, 35, nothing, MoveEnding::kArrived,
       288, 288, 9, 1},
      // Steps in to (TX+11, TY+11), then out and back in each iteration.
      {"starting on the lower right corner stalls", 312, 312, 300, 300, 35, nothing, MoveEnding::kStalled, 311, 311, 7,
       0},
      {"a friendly unit 10 pixels ahead on the row", 300, 300, 400, 300, 35,
       [](OpponentTest& t) { t.Unit(310, 300, 5, {.fired = 1}); }, MoveEnding::kStalled, 300, 300, 6, 0},
      {"the right edge refuses the step off the layer", 799, 300, 795, 300, 35, nothing, MoveEnding::kStalled, 798, 300,
       7, 0},
      {"no destination", 300, 300, 0, 0, 35, nothing, MoveEnding::kNoDestination, 300, 300, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_ = std::make_unique<World>();
    Unit(c.x, c.y, 105, {.strength = 4, .moveLeft = 120});
    c.around(*this);
    RecordingFrames frames(w());
    const ComputerMove move = Move(c.x, c.y, c.tx, c.ty, c.budget, frames);
    EXPECT_EQ(move.ending, c.ending);
    EXPECT_EQ(move.x, c.endX);
    EXPECT_EQ(move.y, c.endY);
    EXPECT_EQ(w().UnitCodeLayer.at(c.endX, c.endY), 105);
    EXPECT_EQ(frames.Shown(), c.shownFrames);
    EXPECT_EQ(w().StatusLayer.at(c.endX, c.endY), c.status);
    // The friendly units' opportunity fire ran at the anchor where the unit stopped.
    EXPECT_EQ(w().MoverX, c.endX);
    EXPECT_EQ(w().MoverY, c.endY);
    EXPECT_EQ(w().ShowPickedAttack, 1);
    EXPECT_EQ(w().SelX | w().SelY | w().SelCode, 0);
  }
}

TEST_F(ComputerMoveTest, AUnitAlreadyMarkedDoesNothing) {
  Unit(300, 300, 105, {.moveLeft = 120, .status = 1});
  RecordingFrames frames(w());
  const int32_t rng = w().rng.State();
  EXPECT_EQ(Move(300, 300, 400, 300, 35, frames).ending, MoveEnding::kAlreadyMoved);
  EXPECT_EQ(w().UnitCodeLayer.at(300, 300), 105);
  EXPECT_EQ(frames.Shown(), 0);
  EXPECT_EQ(w().ShowPickedAttack, 0) << "no opportunity fire";
  EXPECT_EQ(w().rng.State(), rng);
  EXPECT_EQ(w().SelX | w().SelY | w().SelCode, 0);
}

TEST_F(ComputerMoveTest, AStepCarriesTheNineUnitValuesAndLeavesTheTerrain) {
  Unit(300, 300, 107,
       {.strength = 4, .moveLeft = 120, .armor = 2, .antiArmor = 3, .shaken = 1, .status = 0, .fired = 1,
        .moveFull = 9});
  w().TerrainLayer.Write(300, 300) = 202;
  RecordingFrames frames(w());
  // Budget 2: one iteration, one pixel right (down and up again cancel out).
  EXPECT_EQ(Move(300, 300, 400, 300, 2, frames).ending, MoveEnding::kUsedUp);
  struct Expect {
    const Layer World::*layer;
    int32_t value;
  };
  const Expect values[] = {{&World::UnitCodeLayer, 107}, {&World::StrengthLayer, 4}, {&World::ArmorLayer, 2},
                           {&World::StatusLayer, 1},     {&World::FiredLayer, 1},   {&World::ShakenLayer, 1},
                           {&World::MoveLeftLayer, 120}, {&World::MoveFullLayer, 9}, {&World::AntiArmorLayer, 3}};
  for (const Expect& e : values) {
    EXPECT_EQ((w().*e.layer).at(301, 300), e.value);
    EXPECT_EQ((w().*e.layer).at(300, 300), 0);
  }
  EXPECT_EQ(w().TerrainLayer.at(300, 300), 202);
  EXPECT_EQ(w().TerrainLayer.at(301, 300), 0);
}

// Step frames show the board with the computer's sign; a wall leaves one frame composed
// but not shown; an arrival shows a closing frame.
TEST_F(ComputerMoveTest, FramesOfAMove) {
  using F = RecordingFrames::Frame;
  const RecordingFrames::PictureAt ai{Pic::Ai, 10, 540};
  {
    Unit(300, 300, 105, {.moveLeft = 120});
    Paint(314, 313, 314, 313, 350);
    RecordingFrames frames(w());
    Move(300, 300, 400, 300, 35, frames);
    ASSERT_EQ(frames.frames.size(), 2u);
    EXPECT_EQ(frames.frames[0].kind, F::kBoard);
    EXPECT_EQ(frames.frames[0].variant, BoardVariant::kBattle);
    EXPECT_EQ(frames.frames[0].end, FrameEnd::kShowAndPause);
    EXPECT_EQ(frames.frames[0].pictures, std::vector{ai});
    EXPECT_EQ(frames.frames[1].end, FrameEnd::kHidden);
    EXPECT_EQ(frames.frames[1].pictures, std::vector{ai});
  }
  {
    world_ = std::make_unique<World>();
    Unit(287, 288, 105, {.moveLeft = 120});
    RecordingFrames frames(w());
    Move(287, 288, 300, 300, 35, frames);
    ASSERT_EQ(frames.frames.size(), 2u) << "one step frame and the closing frame";
    for (const F& f : frames.frames) {
      EXPECT_EQ(f.end, FrameEnd::kShowAndPause);
      EXPECT_EQ(f.pictures, std::vector{ai});
    }
    EXPECT_EQ(frames.pauses, 2);
  }
}

}  // namespace
}  // namespace pf
