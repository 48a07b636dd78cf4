#pragma once
#include <cstdint>

#include "world/world.h"

namespace pf {

// Which board to draw: the battle itself, or one of the cut-down boards behind the combat
// displays. Each also keeps the selected unit's values up to date in its own way.
enum class BoardVariant {
  kBattle,          // the main loop, moves, the attack prompt, computer moves
  kComputerAttack,  // announcement frames of a computer unit's attack
  kFriendlyDice,    // dice frames of a shot by a friendly unit
  kComputerDice,    // dice frames of a shot by a computer unit
};

// How each board differs from the battle board.
struct VariantRules {
  bool friendlyPassEarly;    // friendly counters right after the enemy ones, no objective on top
  bool resetPenalty;         // a penalty found is dropped unless taken in this call
  bool attackerValuesLine;   // the values line shows the shooter, with its shaken level
  bool hqTextsAndModifiers;  // HQ texts and the move modifiers
  bool attackerStrength;     // strength of the shooter, and the opportunity-fire caption
  bool squaresAndFrame;      // HQ squares and the selection frame
  enum { kReach, kNoReach, kWideReach } reach;
  enum { kLine, kNoLine, kLineUnlessSpent } pointerLine;
  enum { kAllTexts, kNoComputerMoveText, kNoTexts } statusTexts;
};
const VariantRules& RulesOf(BoardVariant variant);

// The pointer as the board sees it in one frame.
struct BoardPointer {
  int x = 0, y = 0;
  int wheel = 0;  // the wheel's running count
};

// What the board picture shows that is true only part-way through the upkeep: the
// selection before a wheel step moves it, the allowance before the move modifiers, the
// HQ bonus before the range check.
struct BoardFacts {
  int32_t selX = 0, selY = 0, selCode = 0;
  int32_t selTem = 0;
  int32_t moveLeftBeforeModifiers = 0;  // at the selection
  int32_t attackerMoveLeft = 0;         // at the shooter, for the dice boards
  int32_t hqBonusBeforeRange = 0;
  int32_t status = 0, fired = 0, moveLeft = 0;  // at the selection, after the modifiers
  int32_t moveMode = 0;
  BoardPointer pointer;
};

// Everything a board frame does to the world, in the order the board is drawn: the
// terrain under the selected unit looked at once after each change, the move modifiers,
// the HQ range, MoveMode from the reach square around the pointer, and the next unit
// selected when the wheel has turned. Returns what the picture of this frame needs.
// `hqAnchors`: where the HQs stand, when the caller knows no cell can become one (see
// HqAnchors); the result is the same as without.
struct HqAnchors;
BoardFacts BoardUpkeep(World& w, BoardVariant variant, const BoardPointer& pointer,
                       const HqAnchors* hqAnchors = nullptr);

}  // namespace pf
