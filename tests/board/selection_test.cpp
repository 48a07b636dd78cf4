#include <gtest/gtest.h>

#include <array>

#include "board/selection.h"

namespace pf {
namespace {

std::unique_ptr<World> Board(std::initializer_list<std::array<int, 3>> units) {
  auto w = std::make_unique<World>();
  for (const auto& [x, y, code] : units) w->UnitCodeLayer.Write(x, y) = code;
  return w;
}

TEST(PickUnitAtPointer, StrictSquareTakesTheLastAnchorInScanOrder) {
  struct Case { int px, py, selX, selY, code; };
  const Case cases[] = {
      {110, 110, 105, 108, 102},  // both squares hold the point: the later anchor wins
      {101, 101, 100, 100, 3},    // only the first
      {100, 110, 0, 0, 0},        // on the first column of the square: outside
      {125, 110, 105, 108, 102},  // x+25 of the first: outside it, inside the second
      {1, 1, 0, 0, 5},            // anchor (0, 0) can be picked
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto w = Board({{100, 100, 3}, {105, 108, 102}, {0, 0, 5}});
    w->CpuHits = 4;
    w->SelHqBonus = 35;
    PickUnitAtPointer(*w, c.px, c.py);
    EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode}), (std::array{c.selX, c.selY, c.code})) << c.px << "," << c.py;
    EXPECT_EQ(w->CpuHits, 0);
    EXPECT_EQ(w->SelHqBonus, 0);
  }
}

TEST(PickTargetAtPointer, InclusiveSquareComputerUnitsOnlyNeverRowOrColumnZero) {
  struct Case { int px, py, x, y, code; };
  const Case cases[] = {
      {100, 100, 100, 100, 104},  // the counter's own first pixel counts
      {124, 124, 100, 100, 104},
      {125, 100, 0, 0, 0},
      {10, 10, 0, 0, 0},          // the counter at (0, 5) is never a target
      {210, 210, 0, 0, 0},        // friendly counters are not targets
      {305, 305, 0, 0, 0},        // code 100 is not a target
  };
  for (const Case& c : cases) {
    auto w = Board({{100, 100, 104}, {0, 5, 105}, {200, 200, 3}, {300, 300, 100}});
    PickTargetAtPointer(*w, c.px, c.py);
    EXPECT_EQ((std::array{w->TargetX, w->TargetY, w->TargetCode}), (std::array{c.x, c.y, c.code})) << c.px << "," << c.py;
  }
}

TEST(CyclingScans, StartAfterTheStartAnchorAndNeverWrap) {
  auto w = Board({{0, 0, 2}, {10, 20, 3}, {10, 30, 101}, {50, 5, 4}, {60, 545, 5}, {70, 10, 102}});
  auto pickFrom = [&](void (*scan)(World&), int x, int y) {
    w->PickX = x, w->PickY = y, w->PickCode = 9;
    scan(*w);
    return std::array{w->PickX, w->PickY, w->PickCode};
  };
  // From nothing selected: the counter at (0, 0) is skipped, backwards finds nothing.
  EXPECT_EQ(pickFrom(PickNextFriendly, 0, 0), (std::array{10, 20, 3}));
  EXPECT_EQ(pickFrom(PickPreviousFriendly, 0, 0), (std::array{0, 0, 0}));
  EXPECT_EQ(pickFrom(PickPreviousEnemy, 0, 0), (std::array{0, 0, 0}));
  EXPECT_EQ(pickFrom(PickNextFriendly, 10, 20), (std::array{50, 5, 4}));
  EXPECT_EQ(pickFrom(PickNextFriendly, 50, 5), (std::array{60, 545, 5}));
  EXPECT_EQ(pickFrom(PickNextFriendly, 60, 545), (std::array{0, 0, 0}));  // the last: no wrap
  EXPECT_EQ(pickFrom(PickNextEnemy, 10, 20), (std::array{10, 30, 101}));
  EXPECT_EQ(pickFrom(PickPreviousFriendly, 50, 5), (std::array{10, 20, 3}));
  EXPECT_EQ(pickFrom(PickPreviousFriendly, 10, 20), (std::array{0, 0, 2}));
  EXPECT_EQ(pickFrom(PickPreviousEnemy, 799, 540), (std::array{70, 10, 102}));
  // A start anchor below row 540 is never passed by the backward scans.
  EXPECT_EQ(pickFrom(PickPreviousFriendly, 60, 545), (std::array{0, 0, 0}));
}

TEST(CyclingScans, NextUnitClearsAfterTheLastThenStartsAgain) {
  auto w = Board({{5, 5, 2}, {700, 560, 103}});
  w->SelX = 5, w->SelY = 5, w->SelCode = 2, w->SelHqBonus = 35;
  SelectNextUnit(*w);
  EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode, w->SelHqBonus}), (std::array{700, 560, 103, 0}));
  SelectNextUnit(*w);
  EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode}), (std::array{0, 0, 0}));
  SelectNextUnit(*w);
  EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode}), (std::array{5, 5, 2}));
}

TEST(ExamineSelectedTerrain, LastModifierInTheBoxDecides) {
  auto w = std::make_unique<World>();
  w->SelX = 100, w->SelY = 100, w->SelCode = 2, w->HqBonus = 35;  // centre (113, 113)
  w->TerrainLayer.Write(94, 132) = 203;   // inside: |dx| = 19
  w->TerrainLayer.Write(132, 94) = 206;   // inside, later in scan order
  w->TerrainLayer.Write(133, 113) = 207;  // outside: |dx| = 20
  w->TerrainLayer.Write(113, 93) = 205;   // outside: |dy| = 20
  w->TerrainLayer.Write(100, 100) = 209;
  ExamineSelectedTerrain(*w);
  EXPECT_EQ(w->SelTem, -1);
  EXPECT_EQ(w->SelHqBonus, 0);
  EXPECT_EQ(w->SelTerrainPenalty, 35);
  EXPECT_EQ(w->SelTerrainKnown, 1);
}

TEST(CheckHqInRange, StrictRadiusBoxAroundTheAnchorAndTheBonusStays) {
  struct Case { int hqX, hqY, bonus; };
  const Case cases[] = {{399, 300, 35}, {300, 300, 0}, {499, 399, 35}, {500, 300, 0}, {400, 200, 0}};
  for (const Case& c : cases) {
    auto w = Board({{400, 300, 5}, {c.hqX, c.hqY, 1}});
    w->SelX = 400, w->SelY = 300, w->SelCode = 5, w->ActiveHqRadius = 100, w->HqBonus = 35;
    CheckHqInRange(*w);
    EXPECT_EQ(w->SelHqBonus, c.bonus) << c.hqX << "," << c.hqY;
  }
  auto w = Board({{400, 300, 1}});
  w->SelX = 400, w->SelY = 300, w->SelCode = 1, w->SelHqBonus = 35;
  CheckHqInRange(*w);
  EXPECT_EQ(w->SelHqBonus, 0);  // the HQ itself gets none
}

TEST(ApplyMoveModifiers, BonusOnceAndPenaltyOnlyBeforeIt) {
  struct Step { int hqBonus, penalty, moveAfter, statusAfter; };
  struct Case { int code; std::vector<Step> steps; };
  const Case cases[] = {
      {5, {{35, 0, 135, 2}, {35, 0, 135, 2}}},             // bonus once a turn
      {5, {{0, 35, 65, 3}, {0, 35, 65, 3}, {35, 0, 100, 2}}},  // penalty once, bonus after it
      {5, {{35, 35, 135, 2}}},                             // bonus spares the penalty
      {1, {{35, 35, 100, 0}}},                             // the HQ gets neither
      {101, {{35, 35, 100, 0}}},                           // nor does the computer
  };
  for (const Case& c : cases) {
    auto w = Board({{50, 50, c.code}});
    w->SelX = 50, w->SelY = 50, w->SelCode = c.code;
    w->MoveLeftLayer.Write(50, 50) = 100;
    for (const Step& s : c.steps) {
      w->SelHqBonus = s.hqBonus;
      w->SelTerrainPenalty = s.penalty;
      const std::array before{w->MoveLeftLayer.at(50, 50), w->StatusLayer.at(50, 50)};
      w->MoveLeftLayer.ForgetChanges();
      w->StatusLayer.ForgetChanges();
      ApplyMoveModifiers(*w);
      // A frame that changes nothing leaves the columns out of the next take-back point.
      int opened = 0;
      w->MoveLeftLayer.ForEachChangedColumn([&](int) { ++opened; });
      w->StatusLayer.ForEachChangedColumn([&](int) { ++opened; });
      if (before == std::array{s.moveAfter, s.statusAfter}) {
        EXPECT_EQ(opened, 0) << "code " << c.code;
      }
      EXPECT_EQ(w->MoveLeftLayer.at(50, 50), s.moveAfter) << "code " << c.code;
      EXPECT_EQ(w->StatusLayer.at(50, 50), s.statusAfter) << "code " << c.code;
    }
  }
}

}  // namespace
}  // namespace pf
