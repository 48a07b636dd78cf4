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

}  // namespace pf
