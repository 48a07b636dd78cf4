/*
 * Builds a dense test board in code from a seeded Mersenne Twister. Both sides get square blocks
 * of units placed through one helper that fills every unit layer. An HQ is then set behind the
 * friendly blocks, and stray empty cells get movement left. The same shape and seed always give
 * the same board.
 */
#include "crowded_board.h"

#include <random>

namespace pf {

void MakeCrowdedBoard(World& w, const CrowdedBoardShape& shape) {
  // Start from an empty world, so nothing left from an earlier battle survives.
  w = World();
  std::mt19937 g(shape.seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  static constexpr int32_t kMoves[] = {0, 20, 40, 51, 60, 100, 140, 141, 200, 201, 250, 301, 400};
  auto unit = [&](int x, int y, int32_t code) {
    // Off-layer, below-board and already occupied cells are skipped, so where blocks overlap the
    // first unit placed keeps the cell.
    if (!Layer::Inside(x, y) || y > kBoardBottom || w.UnitCodeLayer.at(x, y) != 0) return;
    w.UnitCodeLayer.Write(x, y) = code;
    w.StrengthLayer.Write(x, y) = pick(1, 6);
    w.ArmorLayer.Write(x, y) = pick(0, 2);
    w.AntiArmorLayer.Write(x, y) = pick(0, 2);
    w.ShakenLayer.Write(x, y) = pick(0, 2);
    w.MoveLeftLayer.Write(x, y) = kMoves[pick(0, std::size(kMoves) - 1)];
    w.MoveFullLayer.Write(x, y) = w.MoveLeftLayer.at(x, y);
  };
  // Span of one block from first to last anchor: with the defaults (6 - 1) * 4 = 20 pixels.
  const int extent = (shape.blockSide - 1) * shape.spacing;
  for (int side = 0; side < 2; ++side) {
    for (int b = 0; b < shape.blocksPerSide; ++b) {
      // Two columns of blocks a side, the sides 60 pixels apart at the middle of the map.
      const int column = b % 2, row = b / 2;
      // Defaults: side 0, column 0 starts at 340 - 20 = 320 and ends at 340, while side 1 starts
      // at 400. Column 1 sits 50 further out: x 270 or 450.
      const int x0 = side == 0 ? 340 - extent - column * (extent + 30) : 400 + column * (extent + 30);
      // Rows step by 50 from y 40, plus up to 10 pixels of jitter; ten blocks make rows 0 to 4.
      const int y0 = 40 + row * (extent + 30) + pick(0, 10);
      for (int i = 0; i < shape.blockSide; ++i)
        for (int j = 0; j < shape.blockSide; ++j) {
          const int32_t code = side == 0 ? pick(1, 15) : pick(101, 115);
          unit(x0 + i * shape.spacing, y0 + j * shape.spacing, code);
        }
    }
  }
  // unit() refuses occupied cells, so the code here is cleared first.
  w.UnitCodeLayer.Write(300, 500) = 0;  // a place for the HQ behind the friendly blocks
  unit(300, 500, kHqCode);
  static constexpr int32_t kStrayMoves[] = {30, 60, 100, 150, 250, 400};
  for (int i = 0; i < shape.strays; ++i) {
    // Picks may repeat or hit units; only empty cells get movement.
    const int x = pick(0, 799), y = pick(0, kBoardBottom);
    if (w.UnitCodeLayer.at(x, y) == 0) w.MoveLeftLayer.Write(x, y) = kStrayMoves[pick(0, std::size(kStrayMoves) - 1)];
  }
  for (int i = 0; i < 6; ++i) w.TerrainLayer.set(pick(300, 500), pick(0, kBoardBottom), kTemZero);
  for (int i = 0; i < 4; ++i) w.TerrainLayer.set(pick(300, 500), pick(0, kBoardBottom), kBonusGround);
}

}  // namespace pf
