#pragma once
#include <cstdint>
#include <string>

#include "world/world.h"

namespace pf {

// Why a walk ends.
enum class WalkEnd { kArrives, kWall, kMovement, kBlocked, kOnto };

struct WalkPreview {
  int32_t stopX = 0, stopY = 0;  // the anchor where the walk would end
  WalkEnd end = WalkEnd::kArrives;
  int32_t otherCode = 0;  // kBlocked: the code of the counter whose anchor stops the walk;
                          // kOnto: the friendly counter under the pointer
};

// What a left click with the pointer at (px, py) would do to the selected unit (SelX,
// SelY), read without changing anything: the walk of MoveSelectedUnit with (px, py) as the
// clicked point, no draw, no write. The reason is the walk's (kArrives, kWall, kMovement,
// kBlocked), or kOnto when the pointer lies over another friendly counter, whatever the
// walk does. A unit already moved its last (status 1), or a click at 0,0, takes no step:
// its own anchor, kMovement. Fixed units (13..15) never walk and get no preview: their own
// anchor, kArrives.
WalkPreview PreviewWalk(const World& w, int px, int py);

// The words the control bar shows for it: "arrives", "wall", "out of movement",
// "blocked by <name>", "moves onto <name>", the name as the status line shows it without
// its trailing spaces.
std::string WalkEndText(const World& w, const WalkPreview& p);

// One word for the reason: arrives, wall, movement, blocked or onto.
const char* WalkEndWord(WalkEnd e);

}  // namespace pf
