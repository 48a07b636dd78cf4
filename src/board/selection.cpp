#include "board/selection.h"

#include <algorithm>

namespace pf {

namespace {

constexpr int kBoardLastRow = kBoardBottom;  // 565
// Backward scans start their columns at this row, so counters anchored lower are not met.
constexpr int kBackwardFirstRow = 540;

bool AnyUnit(int32_t code) { return code > 0; }
// The editor steps through the units of both sides.
bool IsEditorUnitCode(int32_t code) { return code >= 1 && code <= 199; }

struct ScanHit {
  bool found = false;
  int x = 0, y = 0;
  int32_t code = 0;
};

// Visits the board from the start anchor on: the first counter of the class met after
// the start anchor has been passed is the hit.
template <class InClass>
ScanHit CycleScan(World& w, int startX, int startY, bool forward, InClass inClass) {
  w.PrevPickX = startX;
  w.PrevPickY = startY;
  w.PickBeforePrev = 1;
  ScanHit hit;
  auto visit = [&](int x, int y) {
    const int32_t code = w.UnitCodeLayer.at(x, y);
    if (w.PickBeforePrev == 0 && code != 0 && inClass(code)) {
      hit = {true, x, y, code};
      return true;
    }
    if (x == w.PrevPickX && y == w.PrevPickY) w.PickBeforePrev = 0;
    return false;
  };
  if (forward) {
    for (int x = 0; x < kLayerWidth; ++x)
      for (int y = 0; y <= kBoardLastRow; ++y)
        if (visit(x, y)) return hit;
  } else {
    for (int x = kLayerWidth - 1; x >= 0; --x)
      for (int y = kBackwardFirstRow; y >= 0; --y)
        if (visit(x, y)) return hit;
  }
  return hit;
}

template <class InClass>
void KeyboardPick(World& w, bool forward, InClass inClass) {
  const int startX = w.PickX, startY = w.PickY;
  w.PickX = w.PickY = w.PickCode = 0;
  const ScanHit hit = CycleScan(w, startX, startY, forward, inClass);
  if (hit.found) {
    w.PickX = hit.x;
    w.PickY = hit.y;
    w.PickCode = hit.code;
  }
}

}  // namespace

void PickUnitAtPointer(World& w, int px, int py) {
  w.CpuHits = w.SelX = w.SelY = w.SelCode = w.SelHqBonus = 0;
  // Only anchors with x < px < x+25 and y < py < y+25 can hold the point.
  const int x0 = std::max(0, px - 24), x1 = std::min(kLayerWidth - 1, px - 1);
  const int y0 = std::max(0, py - 24), y1 = std::min(kLayerHeight - 1, py - 1);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (const int32_t code = w.UnitCodeLayer.at(x, y); code > 0) {
        w.SelX = x;
        w.SelY = y;
        w.SelCode = code;
      }
}

void PickTargetAtPointer(World& w, int px, int py) {
  w.TargetX = w.TargetY = w.TargetCode = 0;
  // Anchors with x <= px <= x+24; the window never reaches row or column 0.
  const int x0 = std::max(1, px - 24), x1 = std::min(kLayerWidth - 1, px);
  const int y0 = std::max(1, py - 24), y1 = std::min(kLayerHeight - 1, py);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (const int32_t code = w.UnitCodeLayer.at(x, y); code > 100) {
        w.TargetX = x;
        w.TargetY = y;
        w.TargetCode = code;
      }
}

void SelectNextUnit(World& w) {
  w.SelHqBonus = 0;
  const ScanHit hit = CycleScan(w, w.SelX, w.SelY, true, AnyUnit);
  w.SelX = hit.x;
  w.SelY = hit.y;
  w.SelCode = hit.code;
}

void PickNextFriendly(World& w) { KeyboardPick(w, true, IsFriendlyCode); }
void PickPreviousFriendly(World& w) { KeyboardPick(w, false, IsFriendlyCode); }
void PickNextEnemy(World& w) { KeyboardPick(w, true, IsEnemyCode); }
void PickPreviousEnemy(World& w) { KeyboardPick(w, false, IsEnemyCode); }
void PickNextUnit(World& w) { KeyboardPick(w, true, IsEditorUnitCode); }
void PickPreviousUnit(World& w) { KeyboardPick(w, false, IsEditorUnitCode); }

void ExamineSelectedTerrain(World& w) {
  w.SelTem = 0;
  const int64_t cx = int64_t{w.SelX} + 13, cy = int64_t{w.SelY} + 13;
  const int x0 = static_cast<int>(std::max<int64_t>(0, cx - 19));
  const int x1 = static_cast<int>(std::min<int64_t>(kLayerWidth - 1, cx + 19));
  const int y0 = static_cast<int>(std::max<int64_t>(0, cy - 19));
  const int y1 = static_cast<int>(std::min<int64_t>(kBoardLastRow, cy + 19));
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      switch (w.TerrainLayer.at(x, y)) {
        case 201: w.SelTem = 0; break;
        case 202: w.SelTem = 1; break;
        case 203: w.SelTem = 2; break;
        case 206: w.SelTem = -1; break;
        case 207: w.SelTem = -2; break;
        case 205: w.SelHqBonus = w.HqBonus; break;
        case 209: w.SelTerrainPenalty = w.HqBonus; break;
        default: break;
      }
    }
  w.SelTerrainKnown = 1;
}

void CheckHqInRange(World& w) {
  if (w.SelCode == 1) {
    w.SelHqBonus = 0;
    return;
  }
  // Only anchors strictly inside the radius box around the selected anchor can count.
  const int64_t r = w.ActiveHqRadius;
  const int x0 = static_cast<int>(std::clamp<int64_t>(int64_t{w.SelX} - r + 1, 0, kLayerWidth));
  const int x1 = static_cast<int>(std::clamp<int64_t>(int64_t{w.SelX} + r - 1, -1, kLayerWidth - 1));
  const int y0 = static_cast<int>(std::clamp<int64_t>(int64_t{w.SelY} - r + 1, 0, kBoardLastRow + 1));
  const int y1 = static_cast<int>(std::clamp<int64_t>(int64_t{w.SelY} + r - 1, -1, kBoardLastRow));
  for (int x = x0; x <= x1; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    for (int y = y0; y <= y1; ++y)
      if (codes[y] == 1) {
        w.SelHqBonus = w.HqBonus;
        return;
      }
  }
}

void ApplyMoveModifiers(World& w) {
  if (w.SelCode < 2 || w.SelCode > 98 || !Layer::Inside(w.SelX, w.SelY)) return;
  int32_t& moveLeft = w.MoveLeftLayer.at(w.SelX, w.SelY);
  int32_t& status = w.StatusLayer.at(w.SelX, w.SelY);
  if (w.SelHqBonus > 0 && status == 0) {
    moveLeft = Wrap32(int64_t{moveLeft} + w.SelHqBonus);
    status = 2;
  }
  if (w.SelHqBonus > 0 && status == 3) {
    moveLeft = Wrap32(int64_t{moveLeft} + w.SelHqBonus);
    status = 2;
  }
  if (w.SelTerrainPenalty > 0 && status == 0) {
    moveLeft = Wrap32(int64_t{moveLeft} - w.SelTerrainPenalty);
    status = 3;
    w.SelTerrainPenalty = 0;
  }
}

}  // namespace pf
