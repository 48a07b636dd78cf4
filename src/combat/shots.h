#pragma once
#include <cstdint>

#include "board/frames.h"
#include "world/world.h"

namespace pf {

// Every shot of the battle, whoever fires it, is decided by the one combat rule here.

// The four kinds of shot: they share the rule and differ in their bookkeeping.
enum class ShotKind { kPlayerDirect, kPlayerOpportunity, kComputerDirect, kComputerOpportunity };

// The terrain effect modifier (-2..+2) of a counter anchored at (x, y): the last modifier
// code met, in scan order, in the 39 by 39 box around its centre (board rows only).
int32_t TerrainModifierAt(const Layer& terrain, int x, int y);

// The battle modifier of a shot by the unit anchored at a against the one at d, never
// clamped. When `defenderTem` is given it receives the defender's terrain modifier used.
int32_t BattleModifier(const World& w, int ax, int ay, int dx, int dy, int32_t* defenderTem = nullptr);

// The values of a unit that a shot weighs, read at its anchor (0 off the layers).
struct ShotValues {
  int32_t strength = 0, armor = 0, antiArmor = 0, shaken = 0;
};
ShotValues ShotValuesAt(const World& w, int x, int y);
// The same modifier from the two units' values and the defender's terrain modifier, for a
// unit weighed where it does not stand yet (the odds of a move before it is made).
int32_t BattleModifierOf(const ShotValues& attacker, const ShotValues& defender, int32_t defenderTem);

// A shot throws two dice a side: 6^4 throws, all equally likely.
constexpr int kDiceThrows = 1296;
// How many of those throws hit with battle modifier m: m plus the shooter's two dice beat
// the other side's two. The same for both sides, whose dice are alike.
int HitThrows(int32_t m);

// Rolls the four dice with their 82 frames (21 rolling, 61 holding): 84 draws, four per
// rolling frame in the order DieWhite1, DieRed1, DieWhite2, DieRed2.
void RollDice(World& w, Frames& frames, bool friendlyShooter);

// The part of a shot after the line of sight has been found clear. The attacker is the
// selection and AttackerX/Y/Code, the defender TargetX/Y/Code.
void ResolveAttack(World& w, Frames& frames, ShotKind kind);

// The player's shot once ordered: the shooter is marked fired and its line of sight to
// the target traced. A blocked line refuses the shot: the unit keeps it, and the refusal
// shows in the control bar. Returns whether the shot was refused.
bool ShotRefusedByLineOfSight(World& w);

// A computer unit's direct attack: attacker the selection, friendly target TargetX/Y/Code
// (TargetX = TargetY = 0: no target).
void ComputerAttack(World& w, Frames& frames);
// The opportunity shots, called by the opportunity fire scans with the shooter selected
// and the unit that has just moved as the target. Each passes a gate roll first.
void ComputerOpportunityShot(World& w, Frames& frames);
void PlayerOpportunityShot(World& w, Frames& frames);

// Which side's units take opportunity shots at the unit that has just moved
// (MoverX, MoverY).
enum class Shooters { kComputer, kFriendly };

}  // namespace pf
