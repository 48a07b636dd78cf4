#include "advance_player.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "board/line.h"
#include "board/selection.h"
#include "combat/attack_prompt.h"
#include "combat/player_move.h"

namespace pf {

namespace {

// The advancing player's mouse. The pointer stays where the last click was; a button is
// held from its click until the game waits for its release. Script time passes as in a
// replay: one step for each shown frame and one for each wait for a release, and a change
// armed for "after the next shown frame" comes in like a script command after a wait.
class ClickInput : public Input {
 public:
  explicit ClickInput(std::string* script) : script_(script) {}

  int KeyPresses(int) override { return 0; }
  void ClearKeys() override {}
  int PointerX() const override { return x_; }
  int PointerY() const override { return y_; }
  int PointerWheel() const override { return 0; }
  int ButtonHeld(int button) override { return held_ == button ? 1 : 0; }
  void WaitForRelease(int button) override {
    if (held_ != button) return;
    held_ = 0;
    ++steps_;
  }
  void WarpPointer(int x, int y) override { x_ = x, y_ = y; }
  void PumpInput() override { ++steps_; }

  // A click seen by the next frame.
  void Click(int button, int x, int y) {
    held_ = button, x_ = x, y_ = y;
    Record(button, x, y);
  }
  // A click seen by the frame after the next shown one.
  void ClickAfterNextFrame(int button, int x, int y) { armed_ = {button, x, y}; }
  void FrameShown() {
    ++steps_;
    if (!armed_) return;
    const Armed a = *armed_;
    armed_.reset();
    Click(a.button, a.x, a.y);
  }
  // The wait that lets the last frames run.
  void Finish() {
    if (script_ && steps_ > recordedSteps_) *script_ += "wait " + std::to_string(steps_ - recordedSteps_) + "\n";
    recordedSteps_ = steps_;
  }

 private:
  struct Armed {
    int button, x, y;
  };
  void Record(int button, int x, int y) {
    if (!script_) return;
    Finish();
    const char* name = button == kButtonLeft ? "left" : button == kButtonRight ? "right" : "middle";
    *script_ += "click " + std::string(name) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }

  std::string* script_;
  int x_ = 0, y_ = 0, held_ = 0;
  std::optional<Armed> armed_;
  int64_t steps_ = 0, recordedSteps_ = 0;
};

// Frames nobody sees, with the advancing player's mouse: the board's upkeep for every
// board frame, and script time for every shown one.
class ClickFrames : public Frames {
 public:
  ClickFrames(World& w, ClickInput& in) : world_(w), in_(in) {}
  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn&, FrameEnd end, const HqAnchors* hqs) override {
    const BoardFacts facts = BoardUpkeep(world_, variant, PointerFor(world_, in_), hqs);
    Count(end);
    return facts;
  }
  void Over(const SketchFn&, FrameEnd end) override { Count(end); }
  void Blank(const SketchFn&, FrameEnd end) override { Count(end); }
  void Pause() override {}
  Input& Keys() override { return in_; }
  int64_t Shown() const override { return shown_; }

 private:
  void Count(FrameEnd end) {
    if (end == FrameEnd::kHidden) return;
    ++shown_;
    in_.FrameShown();
  }
  World& world_;
  ClickInput& in_;
  int64_t shown_ = 0;
};

bool Within(int px, int py, int x0, int y0, int x1, int y1) { return px >= x0 && px <= x1 && py >= y0 && py <= y1; }

// One frame of the battle's main loop with no key pressed and the pointer on the board:
// its draw, the board's upkeep, and the clicks on the board in the order the window takes
// them (a move order, an attack order, a pick).
void MainLoopFrame(World& w, Frames& frames, ClickInput& in) {
  if (w.AttackLogRow > 200) w.AttackLogRow = 200;
  w.ActiveHqRadius = w.HqRadius;
  w.rng.RollRange(in.PointerX() + 17, in.PointerY() + 25);
  if (w.SelCode == 0) w.PlayerAttackResult = 0;
  frames.Board(BoardVariant::kBattle, {}, FrameEnd::kHidden);

  const int px = in.PointerX(), py = in.PointerY();
  if (w.MoveMode == 1 && in.ButtonHeld(kButtonLeft) && Within(px, py, 1, 1, 783, 549)) {
    in.WaitForRelease(kButtonLeft);
    w.TargetX = px;
    w.TargetY = py;
    MoveSelectedUnit(w, frames);
    w.SelTerrainKnown = 0;
  }
  if (w.MoveMode == 1 && in.ButtonHeld(kButtonRight) && Within(px, py, 1, 1, 799, 564)) {
    in.WaitForRelease(kButtonRight);
    PickTargetAtPointer(w, px, py);
    PlayerAttack(w, frames);
    w.SelTerrainKnown = 0;
  }
  if (in.ButtonHeld(kButtonLeft) && Within(px, py, 1, 1, 799, 564)) {
    in.WaitForRelease(kButtonLeft);
    w.PlayerAttackResult = 0;
    PickUnitAtPointer(w, px, py);
    w.SelTerrainKnown = 0;
  }
  w.LastWheel = in.PointerWheel();
  frames.Over({}, FrameEnd::kShow);
}

struct Player {
  World& w;
  ClickInput& in;
  ClickFrames& frames;

  void ClickFrame(int button, int x, int y) {
    in.Click(button, x, y);
    MainLoopFrame(w, frames, in);
  }
  void IdleFrame() { MainLoopFrame(w, frames, in); }

  // A click that picks nothing the player could move: right of the move area, where no
  // friendly counter lies under the pointer.
  void Deselect() {
    for (int y = 560; y >= 1; y -= 25)
      if (!IsFriendlyCounter(UnitUnderPointer(w.UnitCodeLayer, 799, y).code)) return ClickFrame(kButtonLeft, 799, y);
    for (int x = 775; x >= 1; x -= 25)
      if (!IsFriendlyCounter(UnitUnderPointer(w.UnitCodeLayer, x, 560).code)) return ClickFrame(kButtonLeft, x, 560);
  }

  // Picks the unit whose anchor is (x, y), then lets one frame pass so that its HQ and
  // terrain modifiers are on its movement. True when it is the selected unit.
  bool Select(int x, int y) {
    if (x + 1 > 799 || y + 1 > 564) return false;
    if (IsFriendlyCounter(w.SelCode)) Deselect();
    ClickFrame(kButtonLeft, x + 1, y + 1);  // the counter's top-left pixel: nothing else is picked there
    IdleFrame();
    return w.SelX == x && w.SelY == y && IsFriendlyCounter(w.SelCode);
  }

  // The selected unit attacks the first computer counter in scan order that lies strictly
  // within its movement left on both axes, that it sees and that a right click at the
  // counter's centre picks; the tick is clicked in the prompt's second frame.
  bool Attack() {
    const int x = w.SelX, y = w.SelY;
    const int64_t r = w.MoveLeftLayer.at(x, y);
    if (r <= 0 || w.FiredLayer.at(x, y) != 0) return false;
    const int x0 = static_cast<int>(std::max<int64_t>(0, x - r + 1));
    const int x1 = static_cast<int>(std::min<int64_t>(kLayerWidth - 1, x + r - 1));
    const int y0 = static_cast<int>(std::max<int64_t>(0, y - r + 1));
    const int y1 = static_cast<int>(std::min<int64_t>(kBoardBottom, y + r - 1));
    for (int tx = x0; tx <= x1; ++tx)
      for (int ty = y0; ty <= y1; ++ty) {
        if (!IsEnemyCounter(w.UnitCodeLayer.at(tx, ty))) continue;
        if (TraceSight(w.TerrainLayer, tx + 13, ty + 13, x + 13, y + 13).blocked) continue;
        const int px = tx + 13, py = ty + 13;
        if (!Within(px, py, 1, 1, 799, 564) || py + 39 > 599) continue;
        const UnitAt picked = TargetUnderPointer(w.UnitCodeLayer, px, py);
        if (picked.x != tx || picked.y != ty) continue;
        in.ClickAfterNextFrame(kButtonLeft, px + 12, py + 39);  // the prompt's tick
        ClickFrame(kButtonRight, px, py);
        return w.FiredLayer.at(x, y) == 1;
      }
    return false;
  }

  // The nearest computer counter's centre (squared distance between anchors, the first in
  // scan order on a tie), or with none left the nearest objective pixel. False: neither.
  bool Destination(int x, int y, int* dx, int* dy, int* stop) const {
    int64_t best = -1;
    for (int ex = 0; ex < kLayerWidth; ++ex)
      for (int ey = 0; ey <= kBoardBottom; ++ey)
        if (IsEnemyCounter(w.UnitCodeLayer.at(ex, ey))) {
          const int64_t d = int64_t{ex - x} * (ex - x) + int64_t{ey - y} * (ey - y);
          if (best < 0 || d < best) best = d, *dx = ex - x, *dy = ey - y, *stop = 26;
        }
    if (best >= 0) return true;
    for (int ox = 0; ox < kLayerWidth; ++ox)
      for (int oy = 0; oy <= kBoardBottom; ++oy)
        if (w.TerrainLayer.at(ox, oy) == kObjective) {
          const int64_t d = int64_t{ox - x - 13} * (ox - x - 13) + int64_t{oy - y - 13} * (oy - y - 13);
          if (best < 0 || d < best) best = d, *dx = ox - x - 13, *dy = oy - y - 13, *stop = 0;
        }
    return best >= 0;
  }

  // The selected unit walks towards its destination: a click on the point of the straight
  // line from its centre that its allowance reaches, stopping a counter's width short of a
  // computer counter. False when it does not move.
  bool Advance() {
    const int x = w.SelX, y = w.SelY;
    const int32_t code = w.SelCode;
    const int64_t r = w.MoveLeftLayer.at(x, y);
    if (code >= kFirstFixedCode || w.StatusLayer.at(x, y) == kStatusMoved || r <= 1) return false;
    int dx = 0, dy = 0, stop = 0;
    if (!Destination(x, y, &dx, &dy, &stop)) return false;
    const int64_t d = std::max(std::abs(dx), std::abs(dy));
    const int64_t k = std::min<int64_t>(r - 1, d - stop);
    if (k <= 0) return false;
    const int cx = x + 13, cy = y + 13;
    const int px = std::clamp(static_cast<int>(cx + dx * k / d), 1, 783);
    const int py = std::clamp(static_cast<int>(cy + dy * k / d), 1, 549);
    if (std::abs(px - cx) >= r || std::abs(py - cy) >= r || (px == cx && py == cy)) return false;
    ClickFrame(kButtonLeft, px, py);
    return true;
  }
};

}  // namespace

int ScriptedPlayerAdvance(World& w, std::string* script) {
  ClickInput in(script);
  ClickFrames frames(w, in);
  Player player{w, in, frames};
  // The turn's results pages are closed before the player's first frame.
  w.ResultsPage = 0;

  std::vector<std::pair<int, int>> units;
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y <= kBoardBottom; ++y)
      if (IsFriendlyCounter(w.UnitCodeLayer.at(x, y))) units.emplace_back(x, y);

  int attacks = 0;
  for (const auto& [x, y] : units) {
    if (!IsFriendlyCounter(w.UnitCodeLayer.at(x, y)) || !player.Select(x, y)) continue;
    if (player.Attack()) {
      ++attacks;
      continue;
    }
    if (!player.Advance()) continue;
    const int mx = w.MoverX, my = w.MoverY;
    if (IsFriendlyCounter(w.UnitCodeLayer.get(mx, my)) && player.Select(mx, my) && player.Attack()) ++attacks;
  }
  in.Finish();
  return attacks;
}

}  // namespace pf
