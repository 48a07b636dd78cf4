/*
 * Finds counters on the unit-code layer by pointer position, by cycling scans and by HQ searches,
 * and writes what it finds into the selection, pick and target fields of World. The scans run
 * column by column, x outer and y inner. The pointer searches keep the last match in that order,
 * and the cycling scans keep the first match after their start. The terrain and HQ checks set
 * SelHqBonus and SelTerrainPenalty, which ApplyMoveModifiers then spends on the selected unit's
 * remaining movement.
 */
#include "board/selection.h"

#include <algorithm>
#include <utility>

namespace pf {

namespace {

constexpr int kBoardLastRow = kBoardBottom;  // 565
// Backward scans start their columns at this row, so counters anchored lower are not met.
constexpr int kBackwardFirstRow = 540;

bool InClass(int32_t code, UnitClass c) {
  switch (c) {
    case UnitClass::kAny: return code > 0;
    case UnitClass::kFriendly: return IsFriendlyCode(code);
    case UnitClass::kEnemy: return IsEnemyCode(code);
    case UnitClass::kEitherSide: return code >= 1 && code <= 199;
  }
  return false;
}

// Whether rows y0..y1 of a column hold the HQ code. Every board frame asks this for a
// square of up to 199 by 199 cells, so the cells are tested in blocks without an early
// exit, which the compiler turns into wide compares.
bool ColumnHoldsHq(const int32_t* codes, int y0, int y1) {
  constexpr int kBlock = 64;
  int y = y0;
  // For rows 0..565, eight blocks of 64 cover 512 cells and the tail checks the other 54; with y1
  // below y0, nothing is tested.
  for (; y + kBlock <= y1 + 1; y += kBlock) {
    int found = 0;
    for (int k = 0; k < kBlock; ++k) found |= codes[y + k] == kHqCode;
    if (found) return true;
  }
  for (; y <= y1; ++y)
    if (codes[y] == kHqCode) return true;
  return false;
}

template <class Visit>
bool ScanBoard(bool forward, Visit visit) {
  if (forward) {
    for (int x = 0; x < kLayerWidth; ++x)
      for (int y = 0; y <= kBoardLastRow; ++y)
        if (visit(x, y)) return true;
  } else {
    for (int x = kLayerWidth - 1; x >= 0; --x)
      for (int y = kBackwardFirstRow; y >= 0; --y)
        if (visit(x, y)) return true;
  }
  return false;
}

// Runs a cycling scan and keeps its state where the game keeps it.
CycleHit ScanFrom(World& w, int startX, int startY, bool forward, UnitClass unitClass) {
  const CycleHit hit = CycleScan(w.UnitCodeLayer, startX, startY, forward, unitClass);
  w.PrevPickX = startX;
  w.PrevPickY = startY;
  w.PickBeforePrev = hit.passedStart ? 0 : 1;
  return hit;
}

void KeyboardPick(World& w, bool forward, UnitClass unitClass) {
  const CycleHit hit = ScanFrom(w, w.PickX, w.PickY, forward, unitClass);
  // With nothing found, the pick falls to (0, 0) with code 0. A forward scan from there meets (0,
  // 0) first, so the next scan starts over just after it.
  w.PickX = hit.unit.x;
  w.PickY = hit.unit.y;
  w.PickCode = hit.unit.code;
}

}  // namespace

CycleHit CycleScan(const Layer& codes, int startX, int startY, bool forward, UnitClass unitClass) {
  CycleHit hit;
  ScanBoard(forward, [&](int x, int y) {
    const int32_t code = codes.at(x, y);
    // This is tested before the start check, so the start cell itself is never taken. A start the
    // scan never meets, such as row 550 going backwards, finds nothing and leaves passedStart
    // false.
    if (hit.passedStart && code != 0 && InClass(code, unitClass)) {
      hit.unit = {x, y, code};
      return true;
    }
    if (x == startX && y == startY) hit.passedStart = true;
    return false;
  });
  return hit;
}

UnitAt UnitUnderPointer(const Layer& codes, int px, int py) {
  UnitAt unit;
  // Only anchors with x < px < x+25 and y < py < y+25 can hold the point.
  const int x0 = std::max(0, px - 24), x1 = std::min(kLayerWidth - 1, px - 1);
  const int y0 = std::max(0, py - 24), y1 = std::min(kLayerHeight - 1, py - 1);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (const int32_t code = codes.at(x, y); code > 0) unit = {x, y, code};
  return unit;
}

UnitAt TargetUnderPointer(const Layer& codes, int px, int py) {
  UnitAt unit;
  // Anchors with x <= px <= x+24; the window never reaches row or column 0.
  const int x0 = std::max(1, px - 24), x1 = std::min(kLayerWidth - 1, px);
  const int y0 = std::max(1, py - 24), y1 = std::min(kLayerHeight - 1, py);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (const int32_t code = codes.at(x, y); code > 100) unit = {x, y, code};
  return unit;
}

void PickUnitAtPointer(World& w, int px, int py) {
  // Both are cleared even when no counter is found and the selection becomes (0, 0) with code 0.
  w.CpuHits = w.SelHqBonus = 0;
  SelectAnchor(w, UnitUnderPointer(w.UnitCodeLayer, px, py));
}

void PickTargetAtPointer(World& w, int px, int py) {
  const UnitAt target = TargetUnderPointer(w.UnitCodeLayer, px, py);
  w.TargetX = target.x;
  w.TargetY = target.y;
  w.TargetCode = target.code;
}

void SelectNextUnit(World& w) {
  w.SelHqBonus = 0;
  SelectAnchor(w, ScanFrom(w, w.SelX, w.SelY, true, UnitClass::kAny).unit);
}

void PickNextFriendly(World& w) { KeyboardPick(w, true, UnitClass::kFriendly); }
void PickPreviousFriendly(World& w) { KeyboardPick(w, false, UnitClass::kFriendly); }
void PickNextEnemy(World& w) { KeyboardPick(w, true, UnitClass::kEnemy); }
void PickPreviousEnemy(World& w) { KeyboardPick(w, false, UnitClass::kEnemy); }
void PickNextUnit(World& w) { KeyboardPick(w, true, UnitClass::kEitherSide); }
void PickPreviousUnit(World& w) { KeyboardPick(w, false, UnitClass::kEitherSide); }

TerrainAround LookAtTerrain(const Layer& terrain, int anchorX, int anchorY) {
  TerrainAround found;
  // The centre is anchor + 13, and the box reaches 19 each way, clamped to the layer and the board
  // rows. The values are 64-bit so that extreme anchors cannot overflow.
  const int64_t cx = int64_t{anchorX} + 13, cy = int64_t{anchorY} + 13;
  const int x0 = static_cast<int>(std::max<int64_t>(0, cx - 19));
  const int x1 = static_cast<int>(std::min<int64_t>(kLayerWidth - 1, cx + 19));
  const int y0 = static_cast<int>(std::max<int64_t>(0, cy - 19));
  const int y1 = static_cast<int>(std::min<int64_t>(kBoardLastRow, cy + 19));
  for (int x = x0; x <= x1; ++x) {
    const int32_t* column = terrain.Column(x);
    for (int y = y0; y <= y1; ++y) {
      const int32_t code = column[y];
      // A cell that TemOfCode accepts sets found.tem, with later cells overwriting earlier ones,
      // and is not tested as bonus or penalty ground.
      if (TemOfCode(code, &found.tem)) continue;
      if (code == kBonusGround) found.bonusGround = true;
      if (code == kPenaltyGround) found.penaltyGround = true;
    }
  }
  return found;
}

void ExamineSelectedTerrain(World& w) {
  const TerrainAround found = LookAtTerrain(w.TerrainLayer, w.SelX, w.SelY);
  w.SelTem = found.tem;
  if (found.bonusGround) w.SelHqBonus = w.HqBonus;
  // Both take the amount of HqBonus; where the ground is absent, each field keeps its earlier
  // value.
  if (found.penaltyGround) w.SelTerrainPenalty = w.HqBonus;
  w.SelTerrainKnown = 1;
}

bool HqInRange(const Layer& codes, int x, int y, int32_t radius) {
  // Only anchors strictly inside the radius box around the anchor can count.
  const int64_t r = radius;
  // With radius 10 at x 100 the columns are 91..109, the same cells as the strict test of the
  // anchors version. A box off the board clamps to an empty range (x0 = kLayerWidth or x1 = -1),
  // as does a radius of 0 or less.
  const int x0 = static_cast<int>(std::clamp<int64_t>(int64_t{x} - r + 1, 0, kLayerWidth));
  const int x1 = static_cast<int>(std::clamp<int64_t>(int64_t{x} + r - 1, -1, kLayerWidth - 1));
  const int y0 = static_cast<int>(std::clamp<int64_t>(int64_t{y} - r + 1, 0, kBoardLastRow + 1));
  const int y1 = static_cast<int>(std::clamp<int64_t>(int64_t{y} + r - 1, -1, kBoardLastRow));
  for (int cx = x0; cx <= x1; ++cx)
    if (ColumnHoldsHq(codes.Column(cx), y0, y1)) return true;
  return false;
}

HqAnchors FindHqAnchors(const Layer& codes) {
  HqAnchors anchors;
  // Columns without an HQ are passed over whole; anchors come out in column-major order.
  for (int x = 0; x < kLayerWidth; ++x)
    if (ColumnHoldsHq(codes.Column(x), 0, kBoardLastRow))
      for (int y = 0; y <= kBoardLastRow; ++y)
        if (codes.at(x, y) == kHqCode) anchors.cells.emplace_back(x, y);
  return anchors;
}

HqAnchors FindHqAnchors(const Layer& codes, std::span<const int32_t> unitCells) {
  HqAnchors anchors;
  for (const int32_t cell : unitCells) {
    const int x = cell / kLayerHeight, y = cell % kLayerHeight;
    // Rows past 565 lie off the board rows and are skipped, as in the full search.
    if (y <= kBoardLastRow && codes.at(x, y) == kHqCode) anchors.cells.emplace_back(x, y);
  }
  return anchors;
}

bool HqInRange(const HqAnchors& anchors, const Layer& codes, int x, int y, int32_t radius) {
  const int64_t r = radius;
  for (const auto& [hx, hy] : anchors.cells)
    if (hx > x - r && hx < x + r && hy > y - r && hy < y + r && codes.at(hx, hy) == kHqCode) return true;
  return false;
}

void CheckHqInRange(World& w, const HqAnchors* anchors) {
  // The HQ's bonus is zeroed; other units only gain the bonus here and never lose it.
  if (w.SelCode == kHqCode) {
    w.SelHqBonus = 0;
    return;
  }
  const bool inRange = anchors ? HqInRange(*anchors, w.UnitCodeLayer, w.SelX, w.SelY, w.ActiveHqRadius)
                               : HqInRange(w.UnitCodeLayer, w.SelX, w.SelY, w.ActiveHqRadius);
  if (inRange) w.SelHqBonus = w.HqBonus;
}

void ApplyMoveModifiers(World& w) {
  if (w.SelCode < 2 || w.SelCode > 98 || !Layer::Inside(w.SelX, w.SelY)) return;
  // Read first, and open the layers only to change them: every frame comes here, and a
  // column opened counts as changed for the next take-back point.
  const int x = w.SelX, y = w.SelY;
  auto status = [&] { return w.StatusLayer.at(x, y); };
  auto addMoveLeft = [&](int64_t change, int32_t newStatus) {
    int32_t& moveLeft = w.MoveLeftLayer.Write(x, y);
    moveLeft = Wrap32(int64_t{moveLeft} + change);
    w.StatusLayer.Write(x, y) = newStatus;
  };
  // The bonus goes first and sets the bonus status, so no penalty follows it in the same call. A
  // penalised unit can still take the bonus: with 10 moves left, a penalty of 3 gives 7, and a
  // bonus of 3 afterwards gives 10.
  if (w.SelHqBonus > 0 && (status() == kStatusFresh || status() == kStatusPenalty))
    addMoveLeft(w.SelHqBonus, kStatusBonus);
  if (w.SelTerrainPenalty > 0 && status() == kStatusFresh) {
    addMoveLeft(-int64_t{w.SelTerrainPenalty}, kStatusPenalty);
    // The penalty is spent once taken; while the status is not fresh, it stays set.
    w.SelTerrainPenalty = 0;
  }
}

}  // namespace pf
