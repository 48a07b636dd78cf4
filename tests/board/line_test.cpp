/*
 * Tests the line-stepping routine and the line-of-sight and path tracing built on it. Trace
 * collects every point StepLine visits, in order, along with its swap flag. The stepping tests
 * check exact pixels for fixed lines. They also check every offset up to 6 in each direction: one
 * point per major step, both ends present, and the same list when the ends are given the other way
 * round. The World tests place a selected unit and a target, then read LosBlocked, the line ends
 * and the LinePoints table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/line.h"

namespace pf {
namespace {

using Points = std::vector<std::pair<int, int>>;

// swapped receives StepLine's result, which the cases show is true when the walk starts from the
// second end given.
Points Trace(int x1, int y1, int x2, int y2, bool* swapped = nullptr) {
  Points points;
  const bool s = StepLine(x1, y1, x2, y2, [&](int32_t x, int32_t y) { points.emplace_back(x, y); });
  if (swapped) *swapped = s;
  return points;
}

TEST(LineStepping, TruncatesTowardZeroAndGivesTheSamePixelsEitherWay) {
  struct Case { int x1, y1, x2, y2; Points points; bool swapped; };
  const Case cases[] = {
      {0, 1, 3, 0, {{0, 1}, {1, 1}, {2, 1}, {3, 0}}, false},
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}, false},
      {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}, true},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false},     // dx = dy: x-major
      {3, 0, 0, 3, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}, true},      // the other diagonal
      {5, 9, 5, 6, {{5, 6}, {5, 7}, {5, 8}, {5, 9}}, true},      // vertical: y-major, constant x
      {0, 3, 1, 0, {{1, 0}, {1, 1}, {1, 2}, {0, 3}}, true},      // y-major after the swap
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}, false},
      {7, 7, 7, 7, {{7, 7}}, false},
  };
  for (const Case& c : cases) {
    bool swapped = false;
    // Streaming the endpoints names the failing case among the table rows.
    EXPECT_EQ(Trace(c.x1, c.y1, c.x2, c.y2, &swapped), c.points) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(swapped, c.swapped);
  }
}

TEST(LineStepping, EveryOctantHasOnePointPerMajorStepAndBothEnds) {
  for (int dx = -6; dx <= 6; ++dx)
    for (int dy = -6; dy <= 6; ++dy) {
      const Points points = Trace(100, 100, 100 + dx, 100 + dy);
      // For dx = 5 and dy = -2, the major axis is x, so max(5, 2) + 1 gives 6 points.
      ASSERT_EQ(points.size(), static_cast<size_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
      EXPECT_NE(std::find(points.begin(), points.end(), std::pair{100, 100}), points.end());
      EXPECT_NE(std::find(points.begin(), points.end(), std::pair{100 + dx, 100 + dy}), points.end());
      // Reversing the ends must give the identical list, so each segment has one pixel set
      // whichever end is given first.
      EXPECT_EQ(points, Trace(100 + dx, 100 + dy, 100, 100));
    }
}

TEST(LineOfSight, BlockedOnlyByCodesAboveThreeNinetyNineAnywhereOnTheLine) {
  struct Case { int x, y, code; bool blocked; };
  const Case cases[] = {
      {63, 113, 399, false}, {63, 113, 400, true},   // the middle of the line
      {63, 113, 358, false},                          // walls do not block sight
      {13, 113, 400, true},  {113, 113, 9999, true},  // at the shooter's and the target's centre
      {63, 114, 500, false},                          // beside the line
  };
  for (const Case& c : cases) {
    auto w = std::make_unique<World>();
    // Anchors are counter corners; the line runs between centres 13 pixels in, here from (13, 113)
    // to (113, 113).
    w->SelX = 0, w->SelY = 100;     // centre (13, 113)
    w->TargetX = 100, w->TargetY = 100;  // centre (113, 113)
    w->TerrainLayer.Write(c.x, c.y) = c.code;
    // Starting from 7, neither 0 nor 1, shows CheckLineOfSight writes LosBlocked on every call.
    w->LosBlocked = 7;
    CheckLineOfSight(*w);
    EXPECT_EQ(w->LosBlocked, c.blocked ? 1 : 0) << c.x << "," << c.y << " code " << c.code;
    EXPECT_EQ(w->LineX1, 13);  // swapped so the start has the smaller x
    EXPECT_EQ(w->LineX2, 113);
  }
}

TEST(TracePath, SwappedPathStartsAtTheDestinationAndEmptyPathChangesNothing) {
  auto w = std::make_unique<World>();
  w->SelX = 100, w->SelY = 50, w->TargetX = 40, w->TargetY = 50;
  TracePath(*w);
  // Points from x 40 to 100 inclusive: 100 - 40 + 1 gives 61.
  EXPECT_EQ(w->LinePointCount, 61);
  EXPECT_EQ(w->LineReversed, 1);
  EXPECT_EQ((std::array{w->LinePoints[0][1], w->LinePoints[0][2]}), (std::array{40, 50}));
  EXPECT_EQ((std::array{w->LinePoints[60][1], w->LinePoints[60][2]}), (std::array{100, 50}));
  EXPECT_EQ(w->LinePoints[61][1], 900);
  // The clear reaches row 802 in column 0 but not row 803, whatever the point count.
  EXPECT_EQ(w->LinePoints[802][0], 900);
  EXPECT_EQ(w->LinePoints[803][0], 0);

  w->TargetX = 100;  // the same anchor: nothing written, the last direction kept
  w->LinePoints[5][4] = 3;
  TracePath(*w);
  EXPECT_EQ(w->LineReversed, 1);
  EXPECT_EQ(w->LinePointCount, 61);
  EXPECT_EQ(w->LinePoints[0][1], 900);  // the table is still cleared first
  EXPECT_EQ(w->LinePoints[5][4], 3);    // columns 4..6 are never touched
}

}  // namespace
}  // namespace pf
