#include "opponent/computer_move.h"

#include "combat/shots.h"

namespace pf {

namespace {

// The computer's step frames: the board with the moving unit selected and the computer's
// sign in the corner.
void StepFrame(Frames& frames, FrameEnd end) {
  frames.Board(BoardVariant::kBattle, [](Sketch& s) { s.Picture(Pic::Ai, 10, 540); }, end);
}

// The values a unit carries from cell to cell; the terrain stays with the map.
void CarryUnit(World& w, int dx, int dy) {
  const int x = w.SelX, y = w.SelY, nx = x + dx, ny = y + dy;
  for (Layer* layer : {&w.UnitCodeLayer, &w.StrengthLayer, &w.ArmorLayer, &w.StatusLayer, &w.FiredLayer,
                       &w.ShakenLayer, &w.MoveLeftLayer, &w.MoveFullLayer, &w.AntiArmorLayer}) {
    layer->Write(nx, ny) = layer->at(x, y);
    layer->Write(x, y) = 0;
  }
  w.SelX = nx;
  w.SelY = ny;
}

// One pixel in a direction, when the twelve cells ahead along the unit's own row or column
// hold no unit. Cells outside the layers read as free, but an anchor never leaves them.
void StepIfFree(World& w, int dx, int dy) {
  const int x = w.SelX, y = w.SelY;
  if (!Layer::Inside(x, y) || !Layer::Inside(x + dx, y + dy)) return;
  for (int i = 1; i <= 12; ++i)
    if (w.UnitCodeLayer.get(x + dx * i, y + dy * i) != 0) return;
  CarryUnit(w, dx, dy);
}

// Whatever ends the move, the friendly units get their opportunity fire at the unit where
// it stopped. A witness of the battle hears of the move first.
void EndMove(World& w, Frames& frames, bool mark, OpportunityIndex* turnIndex, int32_t startX, int32_t startY) {
  if (BattleWitness* witness = frames.Witness()) witness->Moved({w.SelCode, startX, startY, w.SelX, w.SelY});
  if (mark) w.StatusLayer.set(w.SelX, w.SelY, kStatusMoved);
  w.MoverX = w.SelX;
  w.MoverY = w.SelY;
  w.MoverCode = w.SelCode;
  OpportunityFireScan(w, frames, Shooters::kFriendly, turnIndex);
  w.Aim::ClearSelection();
}

bool WallAhead(const World& w) {
  const int64_t cx = int64_t{w.SelX} + 13, cy = int64_t{w.SelY} + 13;
  auto wall = [&](int64_t x, int64_t y) {
    return Layer::Inside(static_cast<int>(x), static_cast<int>(y)) &&
           StopsComputerUnits(w.TerrainLayer.at(static_cast<int>(x), static_cast<int>(y)));
  };
  return (w.TargetX > w.SelX && wall(cx + 1, cy)) || (w.TargetX < w.SelX && wall(cx - 1, cy)) ||
         (w.TargetY > w.SelY && wall(cx, cy + 1)) || (w.TargetY < w.SelY && wall(cx, cy - 1));
}

}  // namespace

ComputerMove MoveComputerUnit(World& w, Frames& frames, OpportunityIndex* turnIndex) {
  w.MoverX = w.SelX;
  w.MoverY = w.SelY;
  w.MoverCode = w.SelCode;
  const int32_t startX = w.SelX, startY = w.SelY;
  if (w.TargetX == 0 && w.TargetY == 0) {
    EndMove(w, frames, true, turnIndex, startX, startY);
    return {MoveEnding::kNoDestination, startX, startY};
  }
  if (w.StatusLayer.get(w.SelX, w.SelY) == kStatusMoved) {
    w.Aim::ClearSelection();
    return {MoveEnding::kAlreadyMoved, startX, startY};
  }
  w.PlayerAttackResult = 0;
  int stalls = 0;
  for (;;) {
    StepFrame(frames, FrameEnd::kShowAndPause);
    const int32_t beforeX = w.SelX, beforeY = w.SelY;
    w.MoveBudget = Wrap32(int64_t{w.MoveBudget} - 1);
    if (w.MoveBudget < 1) {
      EndMove(w, frames, true, turnIndex, startX, startY);
      return {MoveEnding::kUsedUp, beforeX, beforeY};
    }
    if (WallAhead(w)) {
      EndMove(w, frames, true, turnIndex, startX, startY);
      StepFrame(frames, FrameEnd::kHidden);
      return {MoveEnding::kBlocked, beforeX, beforeY};
    }
    const int64_t tx = w.TargetX, ty = w.TargetY;
    if (w.SelX < tx + 12) StepIfFree(w, 1, 0);
    if (w.SelY < ty + 12) StepIfFree(w, 0, 1);
    if (w.SelX > tx - 12) StepIfFree(w, -1, 0);
    if (w.SelY > ty - 12) StepIfFree(w, 0, -1);
    const int32_t x = w.SelX, y = w.SelY;
    if ((x == tx + 12 || x == tx - 12) && (y == ty + 12 || y == ty - 12)) {
      EndMove(w, frames, true, turnIndex, startX, startY);
      StepFrame(frames, FrameEnd::kShowAndPause);
      return {MoveEnding::kArrived, x, y};
    }
    if (x == beforeX && y == beforeY && ++stalls > 4) {
      EndMove(w, frames, false, turnIndex, startX, startY);
      StepFrame(frames, FrameEnd::kShowAndPause);
      return {MoveEnding::kStalled, x, y};
    }
  }
}

}  // namespace pf
