#include "combat/attack_prompt.h"

#include <algorithm>

#include "board/line.h"
#include "board/results_pages.h"
#include "combat/shots.h"

namespace pf {

namespace {

// Cycling looks for targets this close to both the old target and the prompt.
constexpr int kCycleReach = 35;
// The backward scans start their columns at this row.
constexpr int kBackwardFirstRow = 540;

bool IsTargetCode(int32_t code) { return code > 99 && code < 200; }

void CycleTarget(World& w, bool forward) {
  w.PrevPickX = w.PickX;
  w.PrevPickY = w.PickY;
  w.PickX = w.PickY = w.PickCode = 0;
  w.PickBeforePrev = 1;
  auto near = [](int v, int32_t a, int32_t b) {
    return int64_t{a} - kCycleReach < v && v < int64_t{a} + kCycleReach && int64_t{b} - kCycleReach < v &&
           v < int64_t{b} + kCycleReach;
  };
  // The candidate test comes before the start test, so the old target itself is never
  // taken again.
  auto visit = [&](int x, int y) {
    const int32_t code = w.UnitCodeLayer.at(x, y);
    if (IsTargetCode(code) && w.PickBeforePrev == 0 && near(x, w.PrevPickX, w.PromptX) &&
        near(y, w.PrevPickY, w.PromptY)) {
      w.PickX = x, w.PickY = y, w.PickCode = code;
      return true;
    }
    if (x == w.PrevPickX && y == w.PrevPickY) w.PickBeforePrev = 0;
    return false;
  };
  if (forward) {
    for (int x = 0; x < kLayerWidth; ++x)
      for (int y = 0; y <= kBoardBottom; ++y)
        if (visit(x, y)) return;
  } else {
    for (int x = kLayerWidth - 1; x >= 0; --x)
      for (int y = kBackwardFirstRow; y >= 0; --y)
        if (visit(x, y)) return;
  }
}

// An arrow key or Enter in the prompt: the next target near the old one, if any.
void StepTarget(World& w, bool forward, bool (*accept)(int32_t)) {
  w.PickX = w.TargetX, w.PickY = w.TargetY, w.PickCode = w.TargetCode;
  forward ? CycleTargetForward(w) : CycleTargetBackward(w);
  if (accept(w.PickCode)) w.TargetCode = w.PickCode, w.TargetX = w.PickX, w.TargetY = w.PickY;
  w.SelTerrainKnown = 0;
}

// Whether the pointer is strictly inside the box.
bool StrictlyInside(int px, int py, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
  return x0 < px && px < x1 && y0 < py && py < y1;
}

// The odds plate beside the tick, kept on the board and on the screen.
constexpr int kOddsWidth = 38, kOddsHeight = 20;
void DrawOdds(Sketch& s, int32_t promptX, int32_t promptY, const std::string& text) {
  int64_t x = int64_t{promptX} + 28;
  if (x + kOddsWidth > kLayerWidth) x = int64_t{promptX} - 4 - kOddsWidth;  // left of the pop-up
  int64_t y = std::min<int64_t>(int64_t{promptY} + 30, kBoardBottom + 1 - kOddsHeight);
  x = std::clamp<int64_t>(x, 0, kLayerWidth - kOddsWidth);
  y = std::max<int64_t>(y, 0);
  s.Picture(Pic::Odds, static_cast<int>(x), static_cast<int>(y));
  const int textX = static_cast<int>(x) + (kOddsWidth - 8 * static_cast<int>(text.size())) / 2;
  s.Label(text, textX, static_cast<int>(y) + 2);
}

std::string Num(int32_t v) { return std::to_string(v); }

}  // namespace

void CycleTargetForward(World& w) { CycleTarget(w, true); }
void CycleTargetBackward(World& w) { CycleTarget(w, false); }

int HitChancePercent(int32_t m) {
  const int hits = HitThrows(m);
  int percent = (hits * 100 + kDiceThrows / 2) / kDiceThrows;
  // Rounding must not turn a slim chance into none or a near certainty into a sure thing.
  if (hits > 0 && percent == 0) percent = 1;
  if (hits < kDiceThrows && percent == 100) percent = 99;
  return percent;
}

std::string HitChanceText(int32_t m, bool sightBlocked) {
  return std::to_string(sightBlocked ? 0 : HitChancePercent(m)) + "%";
}

void AttackPrompt(World& w, Frames& frames) {
  Input& in = frames.Keys();
  w.LastAttackMissed = 0;
  w.LosWasBad = 0;
  w.rng.RollRange(in.PointerX(), in.PointerY());  // opening the prompt uses up one draw
  w.PromptX = in.PointerX();
  w.PromptY = in.PointerY();
  while (!AttackPromptFrame(w, frames)) {
  }
}

bool AttackPromptFrame(World& w, Frames& frames) {
  Input& in = frames.Keys();
  w.PickX = w.PickY = w.PickCode = 0;
  // The wheel is taken as read before the board looks at it: a turn of the wheel must
  // not swap the attacker for another unit while the prompt is open.
  w.LastWheel = in.PointerWheel();
  // A first board whose picture would be cleared unseen: only its upkeep counts.
  BoardUpkeep(w, BoardVariant::kBattle, BoardPointer{in.PointerX(), in.PointerY(), in.PointerWheel()});

  if (in.KeyPresses(kKeyLeft)) StepTarget(w, true, IsTargetCode);
  if (in.KeyPresses(kKeyRight)) StepTarget(w, false, IsTargetCode);
  if (in.KeyPresses(kKeyEnter)) StepTarget(w, true, [](int32_t code) { return code > 99; });

  frames.Board(BoardVariant::kBattle, {}, FrameEnd::kHidden);
  w.PromptChoice = 0;
  const int32_t attackerCode = w.UnitCodeLayer.get(w.SelX, w.SelY);
  const int32_t targetCode = w.UnitCodeLayer.get(w.TargetX, w.TargetY);
  w.TargetTem = TerrainModifierAt(w.TerrainLayer, w.TargetX, w.TargetY);
  w.SelTerrainKnown = 1;
  CheckLineOfSight(w);
  const bool sightBlocked = w.LosBlocked == 1;

  if (in.ButtonHeld(kButtonLeft)) {
    const int px = in.PointerX(), py = in.PointerY();
    const int64_t x = w.PromptX, y = w.PromptY;
    if (StrictlyInside(px, py, x, x + 25, y + 27, y + 52)) w.PromptChoice = 1;  // the tick
    if (StrictlyInside(px, py, x, x + 25, y, y + 26)) w.PromptChoice = 2;       // the cross
  }
  if (w.PromptChoice > 0) {
    // The click on the tick or cross is used up here: let go of it before the battle
    // goes on, or the battle would take the same press as a click on the board.
    in.WaitForRelease(kButtonLeft);
    in.ClearKeys();
    if (in.PointerY() > kBoardBottom) {
      in.WarpPointer(in.PointerX(), kBoardBottom - 1);
      w.PromptY = kBoardBottom - 1;
    }
    return true;
  }

  const int32_t preview = BattleModifier(w, w.SelX, w.SelY, w.TargetX, w.TargetY);
  frames.Over(
      [&](Sketch& s) {
        s.Picture(Pic::BackN, 489, 565);
        if (IsFriendlyCounter(attackerCode)) s.Counter(attackerCode, 500, 570);
        if (IsEnemyCounter(targetCode)) s.Counter(targetCode, 550, 570);
        if (IsTargetCode(w.TargetCode)) {
          const int tx = w.TargetX, ty = w.TargetY;
          s.Label("Arm=" + Num(w.ArmorLayer.get(tx, ty)) + " AP=" + Num(w.AntiArmorLayer.get(tx, ty)) +
                      " TEM=" + Num(w.TargetTem) + " R=" + Num(w.MoveLeftLayer.get(tx, ty)),
                  580, 570);
          s.Label("Strength=" + Num(w.StrengthLayer.get(tx, ty)) + " Shk-" + Num(w.ShakenLayer.get(tx, ty)), 580,
                  582);
        }
        s.Picture(Pic::Back, w.PromptX - 2, w.PromptY - 2);
        if (IsFriendlyCounter(attackerCode)) s.Counter(attackerCode, w.PromptX, w.PromptY);
        s.Picture(Pic::Cross, w.PromptX, w.PromptY);
        if (IsEnemyCounter(targetCode)) s.Counter(targetCode, w.PromptX, w.PromptY + 27);
        s.Picture(Pic::Tick, w.PromptX, w.PromptY + 27);
        if (sightBlocked) s.Picture(Pic::Eye, w.PromptX + 5, w.PromptY + 37);
        DrawOdds(s, w.PromptX, w.PromptY, HitChanceText(preview, sightBlocked));
        s.Label(" BattleMod=" + Num(preview), 225, 582);
      },
      FrameEnd::kShowAndPause);
  return false;
}

void PlayerAttack(World& w, Frames& frames) {
  w.FireMode = 0;
  w.ShowPickedAttack = w.ResultsPickRow = w.ResultsPickPage = w.ResultsPage = 0;
  ClearAttackLog(w);
  w.LosWasBad = 0;
  w.LastAttackMissed = 0;
  w.AttackerX = w.SelX, w.AttackerY = w.SelY, w.AttackerCode = w.SelCode;
  if (w.TargetX == 0 && w.TargetY == 0) return w.Aim::ClearSelection();  // no enemy under the pointer
  if (w.FiredLayer.get(w.AttackerX, w.AttackerY) == 1) return w.Aim::ClearSelection();  // it has fired this turn
  w.PickX = w.PickY = w.PickCode = 0;
  w.LastHitX = w.LastHitY = 0;

  AttackPrompt(w, frames);
  if (w.PromptChoice != 1) return;

  TakeSnapshot(w);
  w.TurnJustEnded = 0;
  // A refused shot leaves take-back at the moment of the order.
  if (ShotRefusedByLineOfSight(w)) return;
  ResolveAttack(w, frames, ShotKind::kPlayerDirect);
}

}  // namespace pf
