/*
 * Checks what DrawBoard puts on the screen and what it leaves in the world, on a headless platform
 * with pictures made in code, so that each pixel read tells which picture landed there. The
 * BoardTest fixture owns the platform and the Game. Its helpers write units through the layers'
 * write side, set the selection from UnitCodeLayer and move the pointer. Each test then draws one
 * or more frames and reads pixels, status-line text through TextAt, or scalars such as MoveMode.
 * Later tests compare the fast composition against composeByReference on random boards, and pin
 * digests of pictures and states for all four board variants.
 */
#include <gtest/gtest.h>

#include "../support/screen_text.h"
#include "board/frames.h"
#include "view/board_picture.h"
#include "view/pictures.h"
#include "platform/headless_platform.h"
#include "world/catalogue.h"
#include "shell/game.h"

namespace pf {
namespace {

using test::TextAt;

// Every pixel gets the same ARGB value; the pixel vector holds w * h entries, row after row.
std::unique_ptr<Picture> Solid(int w, int h, uint32_t argb) {
  auto p = std::make_unique<Picture>();
  p->width = w;
  p->height = h;
  p->pixels.assign(w * h, argb);
  return p;
}

// A game on the headless platform with pictures made in code: every counter code has its
// own colour, the board is green and 566 rows high so the control bar stays black.
class BoardTest : public ::testing::Test {
 protected:
  // The board picture is 566 rows high, so it covers rows 0..565 and leaves the control bar's rows
  // untouched. Each marker and frame picture gets its own colour, so a pixel read tells which of
  // them was drawn last.
  BoardTest() : platform_({}, "", 1000), game_(platform_, "") {
    game_.pictures.board = Solid(800, 566, 0xFF205020u);
    for (int code : CounterCodes()) game_.pictures.counters[code] = Solid(25, 25, CounterColour(code));
    game_.pictures.Set(Pic::Tem204, Solid(6, 6, 0xFFFFD700u));
    game_.pictures.Set(Pic::Tem202, Solid(3, 3, 0xFF00FFFFu));
    game_.pictures.Set(Pic::FrameAcross, Solid(25, 1, 0xFFFF00FFu));
    game_.pictures.Set(Pic::FrameDown, Solid(1, 25, 0xFFFF00FFu));
    game_.pictures.Set(Pic::Crossbones, Solid(4, 4, 0xFF999999u));
  }
  // Opaque, with the code in the red byte and blue fixed at 0x40. For example, code 5 gives
  // 0xFF050040 and code 103 gives 0xFF670040. Codes 0..255 each get their own colour, which covers
  // every code RandomBoard writes.
  static uint32_t CounterColour(int code) { return 0xFF000000u | (code << 16) | 0x40; }
  World& w() { return game_.world; }
  const Canvas& screen() { return platform_.Screen(); }
  // Writing through Write opens the column, so any cached plan that checks openings sees the
  // change.
  void Unit(int x, int y, int code, int strength = 5, int moveLeft = 100) {
    w().UnitCodeLayer.Write(x, y) = code;
    w().StrengthLayer.Write(x, y) = strength;
    w().MoveLeftLayer.Write(x, y) = moveLeft;
  }
  // The selected code is read from the layer, so calling this on an empty cell selects code 0.
  void Select(int x, int y) {
    w().SelX = x, w().SelY = y, w().SelCode = w().UnitCodeLayer.at(x, y);
  }
  void PointerTo(int x, int y) { platform_.WarpPointer(x, y); }

  HeadlessPlatform platform_;
  Game game_;
};

// Each case sets one unit at 300,300 and lists the texts expected on the two status lines:
// movement, fire, the values line, the shaken state and the HQ state.
TEST_F(BoardTest, StatusLinesFollowTheSelectedUnit) {
  struct Case {
    int code, status, fired, moveLeft, shaken, hqBonus;
    const char *move, *fire, *values, *shakenText, *hq;
  };
  const Case cases[] = {
      {5, 0, 0, 100, 0, 0, "Moveable", "NotFired", "Arm+2 AP=1 TEM=0 R=100", "UnShaken", "!NO-HQ!"},
      {5, 0, 1, 1, 1, 0, "Moved", "Fired", "Arm+2 AP=1 TEM=0 R=1", "Shaken-1", "!NO-HQ!"},
      {5, 1, 0, 90, 2, 0, "Moved", "NotFired", "Arm+2 AP=1 TEM=0 R=90", "Shaken-2", "!NO-HQ!"},
      {5, 2, 0, 90, 0, 35, "Bonus", "NotFired", "Arm+2 AP=1 TEM=0 R=90", "UnShaken", "Has HQ"},
      {5, 3, 0, 90, 0, 0, "NegBonus", "NotFired", "Arm+2 AP=1 TEM=0 R=90", "UnShaken", "!NO-HQ!"},
      {5, 3, 0, 90, 0, -5, "NegBonus", "NotFired", "Arm+2 AP=1 TEM=0 R=90", "UnShaken", ""},
      {1, 0, 0, 90, 0, 0, "Moveable", "NotFired", "Arm+2 AP=1 TEM=0 R=90", "UnShaken", "CombatHQ"},
      {14, 1, 0, 90, 0, 0, "Fixed--", "NotFired", "Arm+2 AP=1 TEM=0 R=90", "UnShaken", "!NO-HQ!"},
      {103, 0, 0, 90, 0, 0, "Computer", "Computer", "Arm+2 AP=1 TEM=0 R=90", "UnShaken", "CPU-HQ"},
      {103, 1, 1, 90, 0, 0, "", "", "Arm+2 AP=1 TEM=0 R=90", "UnShaken", "CPU-HQ"},
  };
  // UnitCodeLayer is cleared each pass, but the other layers keep the last case's values at
  // 300,300. Every case writes all of them again, so nothing carries over.
  for (const Case& c : cases) {
    game_.world.UnitCodeLayer.Fill(0);
    Unit(300, 300, c.code, 7, c.moveLeft);
    w().StatusLayer.Write(300, 300) = c.status;
    w().FiredLayer.Write(300, 300) = c.fired;
    w().ShakenLayer.Write(300, 300) = c.shaken;
    w().ArmorLayer.Write(300, 300) = 2;
    w().AntiArmorLayer.Write(300, 300) = 1;
    // Friendly codes 1..15 use slot code - 1. Enemy code 103 reads EnemyNames[2], which the next
    // line sets.
    w().FriendlyNames[c.code <= 15 ? c.code - 1 : 0] = "Friendly   Strength = ";
    w().EnemyNames[2] = "Enemy Coy  Strength = ";
    Select(300, 300);
    w().SelHqBonus = c.hqBonus;
    w().SelTerrainKnown = 1;
    PointerTo(700, 20);
    DrawBoard(game_);
    const std::string label = "code " + std::to_string(c.code) + " status " + std::to_string(c.status);
    // The strength text at x 200 overlaps the "= " that ends every name.
    EXPECT_EQ(TextAt(screen(), 35, 570, 19), c.code < 100 ? "Friendly   Strength" : "Enemy Coy  Strength") << label;
    // The 7 is the strength passed to Unit two lines up.
    EXPECT_EQ(TextAt(screen(), 216, 570, 4), "7") << label;
    EXPECT_EQ(TextAt(screen(), 350, 570, 9), c.move) << label;
    EXPECT_EQ(TextAt(screen(), 423, 570, 9), c.fire) << label;
    EXPECT_EQ(TextAt(screen(), 35, 582, 38), c.values) << label;
    EXPECT_EQ(TextAt(screen(), 350, 582, 9), c.shakenText) << label;
    EXPECT_EQ(TextAt(screen(), 423, 582, 9), c.hq) << label;
    // The swatch at the left of the control bar shows the selected counter's own colour.
    EXPECT_EQ(screen().Pixel(10, 575), CounterColour(c.code)) << label;
  }
}

// With no selection, the status area (x below 480) stays black and MoveMode stays 0, even with the
// pointer over a unit.
TEST_F(BoardTest, NothingSelectedDrawsNoStatusAndNoReach) {
  Unit(300, 300, 5);
  PointerTo(310, 310);
  DrawBoard(game_);
  EXPECT_EQ(w().MoveMode, 0);
  for (int y = 566; y < 600; ++y)
    for (int x = 0; x < 480; ++x) ASSERT_EQ(screen().Pixel(x, y), 0xFF000000u) << x << "," << y;
}

// The cases sit on both sides of the edge of the reach square. With 0 points left, even the
// pointer at offset 13,13 gives no move. With 1 point left, 13 right passes and 14 right fails.
// With 50 points left, 62 right passes but 63 fails, and 38 above fails while 36 above passes.
TEST_F(BoardTest, ReachSquareIsStrictAroundTheCentre) {
  struct Case { int moveLeft, px, py, moveMode; };
  const Case cases[] = {{0, 313, 313, 0}, {1, 313, 313, 1}, {1, 314, 313, 0}, {50, 362, 262, 0},
                        {50, 362, 264, 1}, {50, 363, 300, 0}};
  for (const Case& c : cases) {
    Unit(300, 300, 5, 5, c.moveLeft);
    Select(300, 300);
    w().SelTerrainKnown = 1;
    PointerTo(c.px, c.py);
    DrawBoard(game_);
    EXPECT_EQ(w().MoveMode, c.moveMode) << c.moveLeft << " " << c.px << "," << c.py;
  }
}

// Counters are drawn in the x-outer, y-inner scan order, so the later anchor covers the earlier
// one where they overlap.
TEST_F(BoardTest, CountersStackInScanOrderAndObjectivesStayOnTop) {
  Unit(100, 100, 3);
  Unit(110, 90, 4);     // further right: on top
  Unit(200, 100, 102);
  Unit(200, 110, 103);  // further down: on top
  Unit(400, 400, 2);
  w().TerrainLayer.Write(410, 410) = 204;  // objective under a friendly counter
  Unit(500, 400, 101);
  w().TerrainLayer.Write(510, 410) = 204;  // and under a computer counter
  Unit(700, 400, 7);
  w().TerrainLayer.Write(690, 410) = 204;  // under a friendly counter anchored later in the scan
  Unit(600, 545, 6);                    // anchored below the drawing area
  DrawBoard(game_);
  EXPECT_EQ(screen().Pixel(115, 105), CounterColour(4));
  EXPECT_EQ(screen().Pixel(205, 115), CounterColour(103));
  // The objective at 410,410 is anchored after the counter at 400,400, so its marker lies on top.
  EXPECT_EQ(screen().Pixel(408, 407), 0xFFFFD700u);
  EXPECT_EQ(screen().Pixel(508, 407), 0xFFFFD700u);  // redrawn over every counter drawn before it
  // The counter anchored at 700,400 comes after the objective at 690,410 in the scan, so the
  // counter covers it.
  EXPECT_EQ(screen().Pixel(702, 407), CounterColour(7));
  // The counter anchored at 600,545 is not drawn: the board colour shows through.
  EXPECT_EQ(screen().Pixel(605, 550), 0xFF205020u);
}

// A unit whose counter is not drawn can still be selected. Its status lines show, and the pointer
// at offset 12,15 is within its 100 points of movement.
TEST_F(BoardTest, UnitBelowTheDrawingAreaIsSelectableWithStatusLines) {
  Unit(600, 545, 6);
  Select(600, 545);
  PointerTo(612, 560);
  DrawBoard(game_);
  EXPECT_EQ(TextAt(screen(), 350, 570, 9), "Moveable");
  EXPECT_EQ(w().MoveMode, 1);
}

// First part: the fixture's wheel has not moved from LastWheel 0, so the selection stays put.
// Second part: a separate game with a scripted wheel turn.
TEST_F(BoardTest, WheelStepsTheSelectionOncePerChangedFrame) {
  Unit(100, 100, 2);
  Unit(200, 100, 3);
  Select(100, 100);
  w().LastWheel = 0;
  platform_.WarpPointer(0, 0);
  DrawBoard(game_);
  EXPECT_EQ(w().SelX, 100);
  // The wheel turned (by any amount): one step, then the main loop records the position.
  HeadlessPlatform turned(ParseScript("wheel -3\nwait 1\n", "s"), "", 10);
  Game g(turned, "");
  g.world.UnitCodeLayer.Write(100, 100) = 2;
  g.world.UnitCodeLayer.Write(200, 100) = 3;
  g.world.SelX = 100, g.world.SelY = 100, g.world.SelCode = 2, g.world.PlayerAttackResult = 2;
  DrawBoard(g);
  // One step moves the selection to the next unit, at 200,100 with code 3, and clears
  // PlayerAttackResult.
  EXPECT_EQ((std::array{g.world.SelX, g.world.SelCode, g.world.PlayerAttackResult}), (std::array{200, 3, 0}));
}

// Terrain 209 lies under the counter and a code-1 unit sits 50 to the right, within ActiveHqRadius
// 100.
TEST_F(BoardTest, PenaltyThenBonusAcrossFramesForAUnitPickedNearTheHq) {
  Unit(300, 300, 5, 5, 100);
  Unit(350, 300, 1);
  w().TerrainLayer.Write(305, 305) = 209;
  w().HqBonus = 35;
  w().ActiveHqRadius = 100;
  Select(300, 300);
  PointerTo(700, 20);
  DrawBoard(game_);  // the terrain is examined: penalty first, the HQ is found later
  // The first frame takes 100 down to 65 and sets status 3; SelHqBonus is already found as 35.
  EXPECT_EQ(w().MoveLeftLayer.at(300, 300), 65);
  EXPECT_EQ(w().StatusLayer.at(300, 300), 3);
  EXPECT_EQ(w().SelHqBonus, 35);
  DrawBoard(game_);  // next frame: the bonus comes
  // The second frame adds the 35 back: 65 + 35 = 100, with status 2. The third frame shows the
  // bonus is not added again.
  EXPECT_EQ(w().MoveLeftLayer.at(300, 300), 100);
  EXPECT_EQ(w().StatusLayer.at(300, 300), 2);
  DrawBoard(game_);
  EXPECT_EQ(w().MoveLeftLayer.at(300, 300), 100);
}

// On the dice boards, the status lines describe the shooter at AttackerX,AttackerY, not the
// selected unit: strength 9, Arm+3, Sk-2, and FireMode 1 gives the caption CPU OPFIRE.
TEST_F(BoardTest, DiceBoardShowsTheShooterAndNoFrame) {
  Unit(300, 300, 5, 7);
  Unit(400, 300, 102, 9);
  w().ArmorLayer.Write(400, 300) = 3;
  w().ShakenLayer.Write(400, 300) = 2;
  w().TerrainLayer.Write(310, 311) = 204;  // an objective under the friendly counter
  Select(300, 300);
  w().AttackerX = 400, w().AttackerY = 300;
  w().FireMode = 1;
  w().SelTerrainKnown = 1;
  PointerTo(310, 310);
  DrawBoard(game_, BoardVariant::kFriendlyDice);
  EXPECT_EQ(TextAt(screen(), 35, 582, 30), "Arm+3 AP=0 R=100 Sk-2");
  EXPECT_EQ(TextAt(screen(), 200, 570, 8), "= 9");  // no name drawn under it here
  EXPECT_EQ(TextAt(screen(), 350, 570, 11), "CPU OPFIRE");
  EXPECT_EQ(TextAt(screen(), 431, 570, 7), "");  // no fire status after the caption
  EXPECT_EQ(w().MoveMode, 0);
  EXPECT_NE(screen().Pixel(300, 300), 0xFFFF00FFu);  // no selection frame
  EXPECT_EQ(screen().Pixel(308, 308), CounterColour(5));  // the counter covers the objective
  DrawBoard(game_, BoardVariant::kComputerDice);
  EXPECT_EQ(screen().Pixel(308, 308), CounterColour(5));
  // Only the battle board draws the selection frame, keeps objectives above counters, and sets
  // MoveMode; the pointer at offset 10,10 gives 1.
  DrawBoard(game_, BoardVariant::kBattle);
  EXPECT_EQ(screen().Pixel(300, 300), 0xFFFF00FFu);
  EXPECT_EQ(screen().Pixel(308, 308), 0xFFFFD700u);  // the battle board keeps it on top
  EXPECT_EQ(w().MoveMode, 1);
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

// Random boards with counters of both sides, markers of every kind and clutter codes,
// crowded into a corner so blocks hold several at once and counters overlap.
void RandomBoard(World& w, Rng& rng) {
  // 204 appears three times so that objectives come up more often than the other codes.
  const int32_t terrainCodes[] = {201, 202, 203, 204, 205, 206, 209, 300, 365, 400, 204, 204};
  const int units = rng.RollRange(0, 120);
  for (int i = 0; i < units; ++i) {
    const int x = rng.RollRange(0, 799), y = rng.RollRange(0, 599);
    const int side = rng.RollRange(0, 2);
    // The third side writes clutter codes that can fall outside both counter ranges, negative ones
    // included.
    w.UnitCodeLayer.Write(x, y) = side == 0 ? rng.RollRange(1, 16) : side == 1 ? rng.RollRange(100, 116) : rng.RollRange(-5, 250);
  }
  // Forty counters are packed into a small corner near the bottom edge, so they overlap and some
  // anchors fall below row 545.
  for (int i = 0; i < 40; ++i) w.UnitCodeLayer.Write(rng.RollRange(0, 60), rng.RollRange(530, 545)) = rng.RollRange(1, 115);
  const int markers = rng.RollRange(0, 400);
  for (int i = 0; i < markers; ++i)
    w.TerrainLayer.Write(rng.RollRange(0, 799), rng.RollRange(0, 599)) = terrainCodes[rng.RollRange(0, 11)];
}

// For every board and variant, two draws start from the same world, one on the reference path and
// one on the fast path. They must leave identical screens and identical state hashes.
TEST_F(BoardTest, FastScansDrawExactlyWhatThePlainScansDraw) {
  game_.pictures.Set(Pic::Tem201, Solid(3, 3, 0xFF112233u));
  game_.pictures.Set(Pic::Tem203, Solid(3, 3, 0xFF332211u));
  game_.pictures.Set(Pic::Tem205, Solid(2, 5, 0xFF123456u));
  Rng rng;
  for (int board = 0; board < 40; ++board) {
    // The world is kept on the heap, since its tables and twenty layers' opening counters make it
    // large.
    auto fast = std::make_unique<World>();
    RandomBoard(*fast, rng);
    for (const BoardVariant variant : {BoardVariant::kBattle, BoardVariant::kComputerAttack,
                                       BoardVariant::kFriendlyDice, BoardVariant::kComputerDice}) {
      // Copy-assigning layers takes a new whole mark, so nothing the previous draw cached counts
      // as current for this one.
      game_.world = *fast;
      game_.frames.composeByReference = true;
      DrawBoard(game_, variant);
      const std::vector<uint32_t> plainPixels(screen().Data(), screen().Data() + kScreenWidth * kScreenHeight);
      const uint64_t plainState = StateHash(game_.world);
      game_.world = *fast;
      game_.frames.composeByReference = false;
      DrawBoard(game_, variant);
      ASSERT_TRUE(std::equal(plainPixels.begin(), plainPixels.end(), screen().Data())) << "board " << board;
      ASSERT_EQ(StateHash(game_.world), plainState) << "board " << board;
    }
  }
}

// A board picture with holes, drawn on the cleared screen as it is, against the same
// picture made solid on black at load and copied over rows that are not cleared.
TEST_F(BoardTest, ABoardFlattenedOnBlackDrawsLikeTheBoardWithHoles) {
  // The alphas sit at both ends and on both sides of one half, where flattening on black could
  // round differently.
  Rng rng;
  auto holes = Solid(800, 566, 0);
  for (uint32_t& px : holes->pixels) {
    const uint32_t alpha = std::array{0u, 127u, 128u, 255u}[rng.RollRange(0, 3)];
    px = alpha << 24 | static_cast<uint32_t>(rng.RollRange(0, 0xFFFFFF));
  }
  auto flat = std::make_unique<Picture>(*holes);
  FlattenOnBlack(*flat);
  Unit(100, 100, 2);
  Unit(300, 200, 104);
  w().TerrainLayer.Write(200, 200) = kObjective;
  Select(100, 100);
  PointerTo(110, 110);
  // Both draws start from this copy, so the first draw's rule updates cannot leak into the second.
  const World start = w();
  // With 566 rows the picture leaves the control bar to the draw. With 600 rows it covers the
  // whole screen. The added rows are half-transparent white in the holed picture and opaque white
  // in the flat one.
  for (const int rows : {566, 600}) {
    holes->height = flat->height = rows;
    holes->pixels.resize(800 * rows, 0x80FFFFFFu);
    flat->pixels.resize(800 * rows, 0xFFFFFFFFu);
    // The two draws start over different leftover colours, so any pixel that either draw leaves
    // unset would make the comparison fail.
    platform_.Screen().FillRect(0, 0, 800, 600, 0xFF123456u);  // what the last frame left
    game_.pictures.board = std::make_unique<Picture>(*holes);
    w() = start;
    game_.frames.composeByReference = true;
    DrawBoard(game_);
    const std::vector<uint32_t> plainPixels(screen().Data(), screen().Data() + kScreenWidth * kScreenHeight);
    platform_.Screen().FillRect(0, 0, 800, 600, 0xFF654321u);
    game_.pictures.board = std::make_unique<Picture>(*flat);
    w() = start;
    game_.frames.composeByReference = false;
    DrawBoard(game_);
    EXPECT_TRUE(std::equal(plainPixels.begin(), plainPixels.end(), screen().Data())) << rows << " rows";
  }
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

// Clamping keeps x1 and y1 at 1 or more and x2, y2 at 799 and 564 at most. A centre off the board
// collapses the square to the single point 799,564, and radius 0 gives one pixel.
TEST_F(BoardTest, HqSquareIsClampedToTheBoardCornerByCorner) {
  struct Case { int cx, cy, radius; std::array<int, 4> box; };  // x1, y1, x2, y2 after clamping
  const Case cases[] = {
      {13, 13, 100, {1, 1, 113, 113}},
      {790, 560, 100, {690, 460, 799, 564}},
      {900, 700, 50, {799, 564, 799, 564}},
      {400, 300, 0, {400, 300, 400, 300}},
  };
  for (const Case& c : cases) {
    platform_.ClearFrame();
    w().ActiveHqRadius = c.radius;
    DrawHqSquareAround(platform_.Screen(), w().ActiveHqRadius, c.cx, c.cy);
    const auto [x1, y1, x2, y2] = c.box;
    for (auto [x, y] : {std::pair{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}, {(x1 + x2) / 2, y1}, {x1, (y1 + y2) / 2}})
      EXPECT_EQ(screen().Pixel(x, y), 0xFFFFFFFFu) << c.cx << "," << c.cy << " at " << x << "," << y;
    // The pixel just outside the square is checked only where clamping did not put the edge at its
    // limit.
    if (x1 > 1) {
      EXPECT_EQ(screen().Pixel(x1 - 1, y1), 0xFF000000u);
    }
    if (y2 < 564) {
      EXPECT_EQ(screen().Pixel(x1, y2 + 1), 0xFF000000u);
    }
  }
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

// FNV-1a with the 64-bit prime, but it folds whole 32-bit words rather than bytes.
uint64_t Fnv(uint64_t h, const uint32_t* words, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ words[i]) * 0x100000001b3ull;
  return h;
}

// The four boards on random battles with a unit selected, the pointer anywhere and the HQ
// squares on or off: the digest of every picture and every
// world state after it is pinned, so a change in how the board is built cannot change what
// a player sees or what the rules leave behind.
TEST_F(BoardTest, VariantsOnRandomBattlesKeepTheirPinnedPicturesAndStates) {
  game_.pictures.Set(Pic::Tem201, Solid(3, 3, 0xFF112233u));
  game_.pictures.Set(Pic::Tem203, Solid(3, 3, 0xFF332211u));
  game_.pictures.Set(Pic::Tem205, Solid(2, 5, 0xFF123456u));
  for (int v = 0; v < 4; ++v)
    game_.world.FriendlyNames[v] = "Unit " + std::to_string(v) + " Strength = ";
  Rng rng;
  uint64_t digests[4] = {0xcbf29ce484222325ull, 0xcbf29ce484222325ull, 0xcbf29ce484222325ull,
                         0xcbf29ce484222325ull};
  for (int board = 0; board < 16; ++board) {
    auto start = std::make_unique<World>();
    RandomBoard(*start, rng);
    // Pick an occupied anchor as the selection, with values that make every text show.
    for (int tries = 0; tries < 2000 && start->SelCode == 0; ++tries) {
      const int x = rng.RollRange(0, 799), y = rng.RollRange(0, 565);
      if (start->UnitCodeLayer.at(x, y) > 0) start->SelX = x, start->SelY = y, start->SelCode = start->UnitCodeLayer.at(x, y);
    }
    // Every cell with a nonzero code, clutter included, gets random values: 0..160 for MoveLeft,
    // 0..3 for the others.
    for (Layer* layer : {&start->StrengthLayer, &start->StatusLayer, &start->FiredLayer, &start->ArmorLayer,
                         &start->ShakenLayer, &start->MoveLeftLayer, &start->AntiArmorLayer})
      for (int x = 0; x < 800; ++x)
        for (int y = 0; y < 600; ++y)
          if (start->UnitCodeLayer.at(x, y) != 0) layer->Write(x, y) = rng.RollRange(0, layer == &start->MoveLeftLayer ? 160 : 3);
    start->ShowHqSquare = rng.RollRange(0, 1);
    start->HqBonus = rng.RollRange(0, 40);
    start->ActiveHqRadius = rng.RollRange(0, 150);
    // LastHitX is 0 about half the time, so draws with and without a last hit are both covered.
    start->LastHitX = rng.RollRange(0, 1) * rng.RollRange(1, 700);
    start->LastHitY = rng.RollRange(0, 540);
    start->AttackerX = rng.RollRange(0, 799), start->AttackerY = rng.RollRange(0, 565);
    start->FireMode = rng.RollRange(0, 2);
    // The pointer lands within 80 of the selection in each direction, then is clamped onto the
    // screen.
    const int px = start->SelX + rng.RollRange(-80, 80), py = start->SelY + rng.RollRange(-80, 80);
    for (int v = 0; v < 4; ++v) {
      game_.world = *start;
      PointerTo(std::clamp(px, 0, 799), std::clamp(py, 0, 599));
      // A second copy runs the same frames through UnseenFrames, with the pointer held still.
      // After each frame its state must hash equal to the drawn world's.
      auto unseen = std::make_unique<World>(*start);
      UnseenFrames frames(*unseen, StillInput(platform_.PointerX(), platform_.PointerY(), platform_.PointerWheel()));
      for (int frame = 0; frame < 3; ++frame) {
        DrawBoard(game_, static_cast<BoardVariant>(v));
        // The same upkeep with no picture leaves the same world behind.
        frames.Board(static_cast<BoardVariant>(v), {}, FrameEnd::kShow);
        ASSERT_EQ(StateHash(*unseen), StateHash(game_.world)) << "board " << board << " variant " << v;
        digests[v] = Fnv(digests[v], screen().Data(), kScreenWidth * kScreenHeight);
        const uint64_t state = StateHash(game_.world);
        // The state hash is split into two 32-bit halves so that Fnv can fold it like pixels.
        const uint32_t halves[2] = {static_cast<uint32_t>(state), static_cast<uint32_t>(state >> 32)};
        digests[v] = Fnv(digests[v], halves, 2);
      }
    }
  }
  // Each pinned value folds 16 boards times 3 frames of pictures and states for one variant.
  EXPECT_EQ(digests[0], 15670212597852792343ull);
  EXPECT_EQ(digests[1], 12422183234838983637ull);
  EXPECT_EQ(digests[2], 9799508698011592902ull);
  EXPECT_EQ(digests[3], 9014345323083208641ull);
}

}  // namespace
}  // namespace pf
