#pragma once
#include <cstdint>

#include "world/world.h"

namespace pf {

// What a crowded board holds.
struct CrowdedBoardShape {
  int blocksPerSide = 10;  // blocks of units, each side's in a column of its own
  int blockSide = 6;       // units along each side of a block
  int spacing = 4;         // pixels between neighbouring anchors in a block
  int strays = 300;        // empty cells with movement left, as a hand-made file may hold
  uint32_t seed = 1;
};

// A hostile board made in code: both sides' units packed in blocks facing each other
// across the middle of the map, with mixed allowances and strengths, and movement left
// on stray empty cells. The world is reset first; the generator is left at its start.
void MakeCrowdedBoard(World& w, const CrowdedBoardShape& shape = {});

}  // namespace pf
