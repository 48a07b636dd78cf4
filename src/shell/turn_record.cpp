#include "shell/turn_record.h"

#include <cmath>
#include <utility>

namespace pf {

void BattleRecorder::Shot(const ShotSeen& shot) {
  if (shot.logRow >= 0) rowKinds_.Written(world_, shot.logRow, shot.kind);
  if (!recording_) return;
  turn_.shots.push_back(shot);
  if (shot.removed) turn_.removed.push_back({shot.targetCode, shot.targetX, shot.targetY});
}

void BattleRecorder::Moved(const MoveSeen& move) {
  if (!recording_) return;
  // A unit moving again goes on from where its line ends; only one unit stands on an
  // anchor, and the latest line ending there is that unit's.
  for (auto line = turn_.moves.rbegin(); line != turn_.moves.rend(); ++line)
    if (line->code == move.code && line->toX == move.fromX && line->toY == move.fromY) {
      line->toX = move.toX;
      line->toY = move.toY;
      return;
    }
  if (move.fromX != move.toX || move.fromY != move.toY)
    turn_.moves.push_back({move.code, move.fromX, move.fromY, move.toX, move.toY});
}

void BattleRecorder::StartTurn() {
  turn_ = {};
  recording_ = true;
  // The kept world is made once and then copied over, turn after turn.
  if (turnStart_) *turnStart_ = world_;
  else turnStart_ = std::make_unique<World>(world_);
}

void BattleRecorder::Forget() {
  turn_ = {};
  recording_ = false;
  turnStart_.reset();
}

namespace {

constexpr int kCentre = 13;
// Moves in yellow, apart from both kinds of fire and from the counters' white symbols.
constexpr uint32_t kMoveColour = 0xFFF0E442u;
constexpr uint32_t kRemovedColour = 0xFFFFFFFFu;
constexpr uint32_t kHaloColour = 0xFF000000u;

// A line with a dark rim, so that it reads on light fields and dark woods alike; the
// dashes of a dashed line each have their rim, and the board shows between them.
void HaloLine(Sketch& s, int x1, int y1, int x2, int y2, uint32_t colour, bool dashed = false) {
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
    s.ColourLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, kHaloColour, dashed);
  s.ColourLine(x1, y1, x2, y2, colour, dashed);
}

// The arrow of a move: a bar across where the unit started, its line, and a head of two
// strokes at the end. The head lands on the counter, so it is drawn large.
void DrawMoveArrow(Sketch& s, const RecordedMove& m) {
  const int x1 = m.fromX + kCentre, y1 = m.fromY + kCentre, x2 = m.toX + kCentre, y2 = m.toY + kCentre;
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length < 1) return;
  const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
  const auto offset = [](double v) { return static_cast<int>(std::lround(v)); };
  // A stroke from (x, y) along the direction turned by `angle` from the move's.
  const auto stroke = [&](int x, int y, double angle, double reach) {
    const double c = std::cos(angle), sn = std::sin(angle);
    HaloLine(s, x, y, x + offset((ux * c - uy * sn) * reach), y + offset((uy * c + ux * sn) * reach), kMoveColour);
  };
  constexpr double kPi = 3.14159265358979;
  constexpr double kHead = 10, kSpread = 0.5, kBar = 4;
  HaloLine(s, x1, y1, x2, y2, kMoveColour);
  stroke(x1, y1, kPi / 2, kBar);
  stroke(x1, y1, -kPi / 2, kBar);
  stroke(x2, y2, kPi - kSpread, kHead);
  stroke(x2, y2, kPi + kSpread, kHead);
}

// A bold cross over the counter's square: each stroke two pixels wide in a dark rim.
void DrawRemovedCross(Sketch& s, const RemovedUnit& r) {
  for (const auto& [x1, x2] : {std::pair{r.x + 3, r.x + 22}, std::pair{r.x + 22, r.x + 3}}) {
    for (int d = -1; d <= 2; ++d) s.ColourLine(x1 + d, r.y + 3, x2 + d, r.y + 22, kHaloColour);
    for (int d = 0; d <= 1; ++d) s.ColourLine(x1 + d, r.y + 3, x2 + d, r.y + 22, kRemovedColour);
  }
}

}  // namespace

void DrawTurnRecord(const TurnRecord& record, Sketch& s) {
  for (const RecordedMove& m : record.moves) DrawMoveArrow(s, m);
  for (const ShotSeen& shot : record.shots)
    HaloLine(s, shot.shooterX + kCentre, shot.shooterY + kCentre, shot.targetX + kCentre, shot.targetY + kCentre,
             FireColour(shot.kind), !shot.hit);
  for (const RemovedUnit& r : record.removed) DrawRemovedCross(s, r);
}

}  // namespace pf
