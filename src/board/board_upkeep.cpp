/*
 * Runs the world-changing part of a board frame without drawing anything. It looks up the
 * variant's rules, records the selection and the values the picture needs before they change, then
 * examines the terrain, applies the move modifiers, checks HQ range, sets MoveMode from the
 * pointer and steps the selection when the wheel turned.
 */
#include "board/board_upkeep.h"

#include "board/selection.h"

namespace pf {

namespace {

// RulesOf indexes this table by the BoardVariant value, so the rows must stay in the enum's order.
constexpr VariantRules kRules[] = {
    /* kBattle */ {false, true, false, true, false, true, VariantRules::kReach, VariantRules::kLine,
                   VariantRules::kAllTexts},
    /* kComputerAttack */ {true, true, false, true, false, false, VariantRules::kReach, VariantRules::kLine,
                           VariantRules::kNoComputerMoveText},
    /* kFriendlyDice */ {true, false, true, false, true, false, VariantRules::kNoReach, VariantRules::kNoLine,
                         VariantRules::kNoTexts},
    /* kComputerDice */ {true, false, true, false, true, false, VariantRules::kWideReach,
                         VariantRules::kLineUnlessSpent, VariantRules::kNoTexts},
};

}  // namespace

const VariantRules& RulesOf(BoardVariant variant) { return kRules[static_cast<int>(variant)]; }

BoardFacts BoardUpkeep(World& w, BoardVariant variant, const BoardPointer& pointer) {
  const VariantRules& rules = RulesOf(variant);
  BoardFacts f;
  f.pointer = pointer;
  f.selX = w.SelX, f.selY = w.SelY, f.selCode = w.SelCode;
  const int32_t code = w.SelCode;

  // The terrain under the selected unit, looked at once after each change.
  if (rules.resetPenalty) w.SelTerrainPenalty = 0;
  if (code >= 1 && w.SelTerrainKnown == 0) ExamineSelectedTerrain(w);
  f.selTem = w.SelTem;
  // Read before ApplyMoveModifiers and CheckHqInRange, so the facts keep the earlier allowance and
  // HQ bonus.
  f.moveLeftBeforeModifiers = w.MoveLeftLayer.get(w.SelX, w.SelY);
  f.attackerMoveLeft = w.MoveLeftLayer.get(w.AttackerX, w.AttackerY);
  f.hqBonusBeforeRange = w.SelHqBonus;

  if (rules.hqTextsAndModifiers) ApplyMoveModifiers(w);

  // HQ range, then the reach square: the HQ itself earns no bonus.
  w.MoveMode = 0;
  CheckHqInRange(w);
  if (code == kHqCode) w.SelHqBonus = 0;
  if (rules.reach != VariantRules::kNoReach && IsFriendlyCounter(code)) {
    int64_t r = w.MoveLeftLayer.get(w.SelX, w.SelY);
    if (rules.reach == VariantRules::kWideReach) r += w.SelHqBonus;
    // The anchor is the counter's top-left corner; +13 gives its centre. With SelX 100 and r 5,
    // the test holds only for pointer x from 109 to 117.
    const int64_t cx = int64_t{w.SelX} + 13, cy = int64_t{w.SelY} + 13;
    const int64_t px = pointer.x, py = pointer.y;
    if (cx - r < px && px < cx + r && cy - r < py && py < cy + r) w.MoveMode = 1;
  }
  f.moveMode = w.MoveMode;
  f.status = w.StatusLayer.get(w.SelX, w.SelY);
  f.fired = w.FiredLayer.get(w.SelX, w.SelY);
  f.moveLeft = w.MoveLeftLayer.get(w.SelX, w.SelY);

  // A turned wheel steps to the next unit, shown from the next frame.
  if (pointer.wheel != w.LastWheel) {
    w.PlayerAttackResult = 0;
    SelectNextUnit(w);
    w.SelTerrainKnown = 0;
  }
  return f;
}

}  // namespace pf
