#pragma once
#include "shell/front_screens.h"

namespace pf {

struct Game;

// The battle screen: runs frames until the player leaves the battle.
NextScreen RunBattle(Game& g);

// "Leave Game Y/N?": shows the question and waits, without drawing, for Y or N.
// Returns true for Y.
bool AskLeaveGame(Game& g);

}  // namespace pf
