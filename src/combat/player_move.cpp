#include "combat/player_move.h"

#include "board/line.h"
#include "board/results_pages.h"
#include "combat/opportunity_fire.h"
#include "combat/shots.h"

namespace pf {

namespace {

constexpr int32_t kNoPoint = 900;  // LinePoints rows beyond the path hold 900

bool IsPathPoint(const World& w, int64_t row) {
  if (row < 0 || row >= static_cast<int64_t>(w.LinePoints.size())) return false;
  return w.LinePoints[row][1] < kNoPoint && w.LinePoints[row][2] < kNoPoint;
}

// Where the walk along the traced path starts: the unit's own point is the first row of
// the path, or its last when the trace ran the other way. -1 when the path is empty.
int64_t WalkStart(const World& w) {
  const bool reversed = w.LineReversed == 1;
  int64_t found = -1;
  for (int64_t row = 0; row < 800; ++row)
    if (w.LinePoints[row][1] < kNoPoint) {
      found = row;
      if (!reversed) break;
    }
  return found;
}

// Carries every value of the counter from one anchor to the other.
void CarryUnit(World& w, int fromX, int fromY, int toX, int toY) {
  for (Layer* layer : {&w.UnitCodeLayer, &w.StrengthLayer, &w.ArmorLayer, &w.StatusLayer, &w.FiredLayer,
                       &w.ShakenLayer, &w.MoveLeftLayer, &w.MoveFullLayer, &w.AntiArmorLayer}) {
    layer->Write(toX, toY) = layer->at(fromX, fromY);
    layer->Write(fromX, fromY) = 0;
  }
}

// The walk itself; returns when the unit has stopped.
void Walk(World& w, Frames& frames) {
  // With the destination on the unit's own anchor nothing is traced: the rows are all
  // empty and the walk finds no point.
  TracePath(w);
  const int64_t direction = w.LineReversed == 1 ? -1 : 1;
  int64_t index = WalkStart(w);

  TakeSnapshot(w);
  w.TurnJustEnded = 0;
  w.PlayerAttackResult = 0;
  int stalls = 0;
  do {
    const int32_t fromX = w.SelX, fromY = w.SelY;
    // A wall stops the unit without using up its move.
    if (WallAhead(w.TerrainLayer, w.SelX, w.SelY, w.TargetX, w.TargetY)) return;
    // (Movement left on the layer also means the anchor lies on it.)
    if (w.MoveLeftLayer.get(w.SelX, w.SelY) < 1) {
      w.StatusLayer.set(w.SelX, w.SelY, kStatusMoved);
      return;
    }
    const int64_t next = index >= 0 ? index + direction : -1;
    if (IsPathPoint(w, next)) {
      const int32_t x = w.LinePoints[next][1], y = w.LinePoints[next][2];
      // Only anchors block: a counter may stand partly over another.
      if (Layer::Inside(x, y) && w.UnitCodeLayer.at(x, y) == 0) {
        CarryUnit(w, w.SelX, w.SelY, x, y);
        w.SelX = x;
        w.SelY = y;
        index = next;
        int32_t& left = w.MoveLeftLayer.Write(x, y);
        left = Wrap32(int64_t{left} - 1);
        if (left < 1) w.StatusLayer.Write(x, y) = kStatusMoved;
      }
    }
    w.SelCode = 0;
    if (w.ShowSteps == 1) {
      // A wheel turned while the unit walks must not hand the walk over to another unit:
      // the wheel is taken as read.
      w.LastWheel = frames.Keys().PointerWheel();
      frames.Board(BoardVariant::kBattle, {}, FrameEnd::kShowAndPause);
    }
    if (w.SelX == w.TargetX && w.SelY == w.TargetY) return;
    if (w.SelX == fromX && w.SelY == fromY) ++stalls;
  } while (stalls < kStallPasses);
}

}  // namespace

bool WallAhead(const Layer& terrain, int32_t x, int32_t y, int32_t targetX, int32_t targetY) {
  const int64_t cx = int64_t{x} + 13, cy = int64_t{y} + 13;
  auto wall = [&](int64_t px, int64_t py) {
    return px >= 0 && py >= 0 && px < kLayerWidth && py < kLayerHeight &&
           IsWall(terrain.at(static_cast<int>(px), static_cast<int>(py)));
  };
  if (x < targetX && wall(cx + 1, cy)) return true;
  if (targetX < x && wall(cx - 1, cy)) return true;
  if (y < targetY && wall(cx, cy + 1)) return true;
  if (targetY < y && wall(cx, cy - 1)) return true;
  return false;
}

void MoveSelectedUnit(World& w, Frames& frames) {
  ClearAttackLog(w);
  w.AttackLogRow = 0;
  w.MoverX = w.SelX;
  w.MoverY = w.SelY;
  const int32_t code = w.UnitCodeLayer.get(w.SelX, w.SelY);
  if (code >= kFirstFixedCode && code <= kLastFriendlyCounter) return;  // fixed units stay put

  if (w.TargetX == 0 && w.TargetY == 0) {
    w.StatusLayer.set(w.SelX, w.SelY, kStatusMoved);
  } else if (w.StatusLayer.get(w.SelX, w.SelY) != kStatusMoved) {
    ClickDestination(w.TargetX, w.TargetY);
    Walk(w, frames);
  }

  // Every order, even one that took no step, gives the computer its chance to fire.
  w.MoverX = w.SelX;
  w.MoverY = w.SelY;
  OpportunityFireScan(w, frames, Shooters::kComputer);
  w.Aim::ClearSelection();
}

}  // namespace pf
