#pragma once
#include <cstdint>

#include "board/frames.h"
#include "combat/opportunity_fire.h"
#include "world/world.h"

namespace pf {

// How one computer move ended.
enum class MoveEnding {
  kNoDestination,  // no destination given: marked as moved where it stands
  kAlreadyMoved,   // marked before: nothing happens, not even opportunity fire
  kUsedUp,         // the step budget ran out
  kBlocked,        // a wall ahead in the direction of the destination
  kArrived,        // on one of the four corners 12 pixels diagonally off the destination
  kStalled,        // five iterations without progress: left unmarked, free to move again
};

struct ComputerMove {
  MoveEnding ending;
  int32_t x, y;  // the anchor where the unit stopped (before the opportunity fire)
};

// Walks the computer unit at the selection pixel by pixel towards (TargetX, TargetY) for
// at most MoveBudget - 1 iterations, showing every step, then lets the friendly units fire
// at it where it stopped (their scan finds its shooters in `turnIndex` when given). Leaves
// the selection cleared.
ComputerMove MoveComputerUnit(World& w, Frames& frames, OpportunityIndex* turnIndex = nullptr);

// Whether a terrain code stops a computer unit: walls and the barriers meant for it.
constexpr bool StopsComputerUnits(int32_t terrain) { return terrain >= kFirstWall && terrain <= kLastBarrier; }

}  // namespace pf
