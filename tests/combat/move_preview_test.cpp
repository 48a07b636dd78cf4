#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/line.h"
#include "combat/move_preview.h"
#include "combat/player_move.h"

namespace pf {
namespace {

void PlaceUnit(World& w, int x, int y, int code, int moveLeft, int status = kStatusFresh) {
  w.UnitCodeLayer.Write(x, y) = code;
  w.StrengthLayer.Write(x, y) = 4;
  w.MoveLeftLayer.Write(x, y) = moveLeft;
  w.MoveFullLayer.Write(x, y) = 100;
  w.StatusLayer.Write(x, y) = status;
}

// The real order, as the main loop gives it: the pointer becomes the target. Returns the
// anchor the walk left the unit at (where the opportunity fire looked for it).
std::array<int32_t, 2> RealWalk(World& w, int px, int py) {
  UnseenFrames frames(w);
  w.TargetX = px, w.TargetY = py;
  MoveSelectedUnit(w, frames);
  return {w.MoverX, w.MoverY};
}

TEST(MovePreview, EndsWhereTheRealWalkEndsForItsReason) {
  struct Case {
    const char* what;
    int px, py;     // the pointer, for the unit anchored at 300, 300
    int moveLeft, status;
    int wallX, wallY;    // a wall column (x) or row (y) across the board; 0 for none
    int otherX, otherY, otherCode;  // another counter; code 0 for none
    int stopX, stopY;
    WalkEnd end;
    int32_t otherInReason;
    const char* text;
  };
  const Case cases[] = {
      {"open ground", 373, 343, 100, kStatusFresh, 0, 0, 0, 0, 0, 360, 330, WalkEnd::kArrives, 0, "arrives"},
      // The centre (313) stops facing the wall one pixel beyond it.
      {"a wall ahead on x", 413, 313, 100, kStatusFresh, 350, 0, 0, 0, 0, 336, 300, WalkEnd::kWall, 0, "wall"},
      {"a wall ahead on y, going up", 313, 213, 100, kStatusFresh, 0, 280, 0, 0, 0, 300, 268, WalkEnd::kWall, 0,
       "wall"},
      {"an anchor on the path", 413, 313, 100, kStatusFresh, 0, 0, 350, 300, 103, 349, 300, WalkEnd::kBlocked, 103,
       "blocked by Hvy Tanks"},
      {"an anchor passed beside", 413, 313, 100, kStatusFresh, 0, 0, 350, 301, 103, 400, 300, WalkEnd::kArrives, 0,
       "arrives"},
      {"10 pixels of movement for a 30-pixel order", 343, 313, 10, kStatusFresh, 0, 0, 0, 0, 0, 310, 300,
       WalkEnd::kMovement, 0, "out of movement"},
      {"status already 1", 343, 313, 100, kStatusMoved, 0, 0, 0, 0, 0, 300, 300, WalkEnd::kMovement, 0,
       "out of movement"},
      {"destination on its own centre", 313, 313, 100, kStatusFresh, 0, 0, 0, 0, 0, 300, 300, WalkEnd::kArrives, 0,
       "arrives"},
      // A click on a counter is still a move order, towards its anchor: the walk stops on
      // the last point before it. Only a friendly counter under the pointer is named.
      {"pointer over another friendly counter", 353, 303, 100, kStatusFresh, 0, 0, 340, 290, 3, 339, 291,
       WalkEnd::kOnto, 3, "moves onto Tank Sqn"},
      {"pointer over an enemy counter", 353, 303, 100, kStatusFresh, 0, 0, 340, 290, 103, 339, 291,
       WalkEnd::kBlocked, 103, "blocked by Hvy Tanks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_unique<World>();
    w->FriendlyNames[2] = "Tank Sqn   Strength = ";
    w->EnemyNames[2] = "Hvy Tanks  ";
    PlaceUnit(*w, 300, 300, 5, c.moveLeft, c.status);
    if (c.otherCode) PlaceUnit(*w, c.otherX, c.otherY, c.otherCode, 100);
    if (c.wallX)
      for (int y = 0; y <= kBoardBottom; ++y) w->TerrainLayer.Write(c.wallX, y) = 300;
    if (c.wallY)
      for (int x = 0; x < kLayerWidth; ++x) w->TerrainLayer.Write(x, c.wallY) = 358;
    w->SelX = 300, w->SelY = 300, w->SelCode = 5;

    const WalkPreview p = PreviewWalk(*w, c.px, c.py);
    EXPECT_EQ((std::array{p.stopX, p.stopY}), (std::array{c.stopX, c.stopY}));
    EXPECT_EQ(p.end, c.end);
    EXPECT_EQ(p.otherCode, c.otherInReason);
    EXPECT_EQ(WalkEndText(*w, p), c.text);
    EXPECT_EQ(RealWalk(*w, c.px, c.py), (std::array{c.stopX, c.stopY}));
  }
}

TEST(MovePreview, FixedUnitsStayWithoutAReason) {
  for (const int code : {13, 15}) {
    auto w = std::make_unique<World>();
    PlaceUnit(*w, 300, 300, code, 100);
    w->SelX = 300, w->SelY = 300, w->SelCode = code;
    const WalkPreview p = PreviewWalk(*w, 373, 343);
    EXPECT_EQ((std::array{p.stopX, p.stopY}), (std::array{300, 300}));
    EXPECT_EQ(p.end, WalkEnd::kArrives);
    EXPECT_EQ(RealWalk(*w, 373, 343), (std::array{300, 300}));
    EXPECT_EQ(w->UnitCodeLayer.at(300, 300), code);
  }
}

// Random boards: counters strewn around the mover and one on its way on every other board,
// walls across its way, allowances from none to more than the order needs, and orders in
// every direction, some on the mover's own centre or on the other counters.
TEST(MovePreview, StopsWhereTheRealWalkStopsOnRandomBoards) {
  std::mt19937 gen(20240611);
  auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  for (int board = 0; board < 400; ++board) {
    SCOPED_TRACE("board " + std::to_string(board));
    auto w = std::make_unique<World>();
    const int x = pick(30, 750), y = pick(30, 520);
    PlaceUnit(*w, x, y, pick(2, 12), pick(-2, 160), pick(0, 9) == 0 ? kStatusMoved : kStatusFresh);
    for (int n = pick(0, 12); n > 0; --n) {
      const int ox = std::clamp(x + pick(-80, 80), 0, 799), oy = std::clamp(y + pick(-80, 80), 0, 565);
      if (w->UnitCodeLayer.at(ox, oy) == 0) PlaceUnit(*w, ox, oy, pick(0, 1) ? pick(1, 15) : pick(101, 115), 50);
    }
    for (int n = pick(0, 3); n > 0; --n) {
      const int code = pick(0, 3) ? pick(300, 358) : pick(359, 420);  // walls, barriers, sight blocks
      const int at = pick(-60, 60), from = pick(-100, 0), to = pick(0, 100);
      const bool column = pick(0, 1);
      for (int k = from; k <= to; ++k) {
        const int tx = column ? x + 13 + at : x + 13 + k, ty = column ? y + 13 + k : y + 13 + at;
        if (Layer::Inside(tx, ty)) w->TerrainLayer.Write(tx, ty) = code;
      }
    }
    w->SelX = x, w->SelY = y, w->SelCode = w->UnitCodeLayer.at(x, y);
    int px = std::clamp(x + 13 + pick(-170, 170), 1, 783), py = std::clamp(y + 13 + pick(-170, 170), 1, 549);
    if (pick(0, 19) == 0) px = x + 13, py = y + 13;
    if (pick(0, 1)) {  // a counter on the way
      int32_t x1 = x, y1 = y, x2 = px, y2 = py;
      ClickDestination(x2, y2);
      std::vector<std::array<int32_t, 2>> way;
      StepLine(x1, y1, x2, y2, [&way](int32_t wx, int32_t wy) { way.push_back({wx, wy}); });
      const auto [ox, oy] = way[pick(0, static_cast<int>(way.size()) - 1)];
      if (w->UnitCodeLayer.at(ox, oy) == 0) PlaceUnit(*w, ox, oy, pick(0, 1) ? pick(1, 15) : pick(101, 115), 50);
    }

    const WalkPreview p = PreviewWalk(*w, px, py);
    ASSERT_EQ(RealWalk(*w, px, py), (std::array{p.stopX, p.stopY})) << "order to " << px << "," << py;
  }
}

}  // namespace
}  // namespace pf
