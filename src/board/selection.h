#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>
#include "world/world.h"

namespace pf {

// A unit found on the board by its anchor; code 0 means none.
struct UnitAt {
  int32_t x = 0, y = 0, code = 0;
  bool found() const { return code != 0; }
};

// This unit becomes the selection.
inline void SelectAnchor(World& w, const UnitAt& unit) {
  w.SelX = unit.x;
  w.SelY = unit.y;
  w.SelCode = unit.code;
}

// A scan's working values: the unit at (sx, sy) as the selection looking at the cell
// (tx, ty) as the target, codes read from the layer (0 where nothing stands).
inline void AimAt(World& w, int sx, int sy, int tx, int ty) {
  // Only read: the board must not count the two cells as written.
  const Layer& codes = w.UnitCodeLayer;
  SelectAnchor(w, {sx, sy, codes.at(sx, sy)});
  w.TargetX = tx;
  w.TargetY = ty;
  w.TargetCode = codes.at(tx, ty);
}

// The counter under a point: the last anchor in scan order whose 25-pixel square strictly
// contains the point.
UnitAt UnitUnderPointer(const Layer& codes, int px, int py);
// The attack target under a point: the last computer counter (code above 100) in scan
// order whose square, first row and column included, contains the point. Anchors in row
// or column 0 are never found.
UnitAt TargetUnderPointer(const Layer& codes, int px, int py);

// The cycling scans visit the board from a start anchor onwards (backwards from row 540
// down) and take the first counter of a class met after the start anchor, without
// wrapping around. passedStart tells whether the start anchor was met at all.
// kEitherSide: the editor's scans, units of both sides (codes 1..199).
enum class UnitClass { kAny, kFriendly, kEnemy, kEitherSide };
struct CycleHit {
  UnitAt unit;
  bool passedStart = false;
};
CycleHit CycleScan(const Layer& codes, int startX, int startY, bool forward, UnitClass unitClass);

// Selects the counter under the pointer (nothing when there is none). Clears CpuHits and
// the HQ bonus.
void PickUnitAtPointer(World& w, int px, int py);
// Sets the attack target (TargetX/Y/Code) from the point.
void PickTargetAtPointer(World& w, int px, int py);

// The cycling scans as the game runs them, keeping their state in PrevPickX, PrevPickY and
// PickBeforePrev.
void SelectNextUnit(World& w);        // any side, from the selection; clears it after the last
void PickNextFriendly(World& w);      // from PickX/PickY into PickX/PickY/PickCode
void PickPreviousFriendly(World& w);  // backwards, rows 540..0
void PickNextEnemy(World& w);
void PickPreviousEnemy(World& w);
// The editor's scans: a unit of either side (codes 1..199).
void PickNextUnit(World& w);
void PickPreviousUnit(World& w);  // backwards, rows 540..0

// What the terrain in the 39x39 box around a counter's centre says: the terrain effect
// modifier of the last modifier code in scan order, and whether bonus or penalty ground
// lies in it.
struct TerrainAround {
  int32_t tem = 0;
  bool bonusGround = false;
  bool penaltyGround = false;
};
TerrainAround LookAtTerrain(const Layer& terrain, int anchorX, int anchorY);

// Looks at the terrain around the selected counter: SelTem, and the HQ bonus (SelHqBonus)
// or the penalty (SelTerrainPenalty) where that ground lies. Marks the terrain as known.
void ExamineSelectedTerrain(World& w);

// Whether an HQ counter is anchored strictly within radius of an anchor, on both axes.
bool HqInRange(const Layer& codes, int x, int y, int32_t radius);

// The anchors of the HQ counters on the board rows, found once for a stretch of frames in
// which no cell can come to hold the HQ code (the computer's turn, where units only move
// under their own codes or are removed), so that each frame need not search its square.
// A listed anchor counts only while it still holds the HQ.
struct HqAnchors {
  std::vector<std::pair<int, int>> cells;
};
HqAnchors FindHqAnchors(const Layer& codes);
// The same, looking only at `unitCells` (x * kLayerHeight + y, ascending, among them every
// cell that holds a unit).
HqAnchors FindHqAnchors(const Layer& codes, std::span<const int32_t> unitCells);
// HqInRange for such a stretch of frames: the same answer.
bool HqInRange(const HqAnchors& anchors, const Layer& codes, int x, int y, int32_t radius);

// Gives the selected unit the HQ bonus when an HQ stands within ActiveHqRadius of it.
// Never takes a bonus away; the HQ itself gets none. With `anchors`, the HQs are looked
// up there instead of searched.
void CheckHqInRange(World& w, const HqAnchors* anchors = nullptr);

// Adds the HQ bonus to the selected friendly unit's movement once per turn, or takes the
// terrain penalty once and only before the bonus.
void ApplyMoveModifiers(World& w);

}  // namespace pf
