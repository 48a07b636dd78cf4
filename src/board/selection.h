#pragma once
#include "world/world.h"

namespace pf {

// Selects the counter under the pointer: the last anchor in scan order whose 25-pixel
// square strictly contains the point; nothing when there is none. Clears CpuHits and the
// HQ bonus.
void PickUnitAtPointer(World& w, int px, int py);

// Sets the attack target: the last computer counter (code above 100) in scan order whose
// square, first row and column included, contains the point. Anchors in row or column 0
// are never picked.
void PickTargetAtPointer(World& w, int px, int py);

// The cycling scans. Each visits the board from a start anchor onwards and takes the
// first counter of its class after it, without wrapping around.
void SelectNextUnit(World& w);        // any side, from the selection; clears it after the last
void PickNextFriendly(World& w);      // into PickX/PickY/PickCode
void PickPreviousFriendly(World& w);  // backwards, rows 540..0
void PickNextEnemy(World& w);
void PickPreviousEnemy(World& w);
// The editor's scans: a unit of either side (codes 1..199).
void PickNextUnit(World& w);
void PickPreviousUnit(World& w);  // backwards, rows 540..0

// Looks at the terrain in the 39x39 box around the selected counter's centre: the
// terrain effect modifier (SelTem), bonus ground (SelHqBonus) and penalty ground
// (SelTerrainPenalty). Marks the terrain as known.
void ExamineSelectedTerrain(World& w);

// Gives the selected unit the HQ bonus when an HQ counter stands within ActiveHqRadius
// of its anchor. Never takes a bonus away; the HQ itself gets none.
void CheckHqInRange(World& w);

// Adds the HQ bonus to the selected friendly unit's movement once per turn, or takes the
// terrain penalty once and only before the bonus.
void ApplyMoveModifiers(World& w);

}  // namespace pf
