#pragma once
#include "world/world.h"

namespace pf {

// Replaces the units on the current map by a small random battle: three friendly groups
// in the lower middle, a friendly code-14 unit, three computer groups in the upper part.
// The terrain stays; the state before becomes the take-back snapshot; the selection,
// the attack results and the dice start afresh.
void GenerateRandomBattle(World& w);

}  // namespace pf
