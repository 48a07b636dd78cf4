#pragma once
#include "board/frames.h"
#include "world/world.h"

namespace pf {

// Walks the selected unit pixel by pixel towards (TargetX, TargetY), the point the player
// clicked (its centre goes there), until it arrives, meets a wall, has no movement left
// or makes no progress for five passes; then the computer's units may fire at it where
// it stopped, and the selection is cleared. Units 13..15 never move: the order only
// clears the log.
void MoveSelectedUnit(World& w, Frames& frames);

// The walk gives up after this many passes without a step.
constexpr int kStallPasses = 5;

// The anchor a click at (x, y) sends the unit to: its centre goes to the clicked point.
inline void ClickDestination(int32_t& x, int32_t& y) {
  if (y > 13) y -= 13;
  if (x > 13) x -= 13;
}

// Whether the counter anchored at (x, y), walking to (targetX, targetY), faces a wall: one
// pixel beyond its centre, on any axis along which it still has to travel.
bool WallAhead(const Layer& terrain, int32_t x, int32_t y, int32_t targetX, int32_t targetY);

}  // namespace pf
