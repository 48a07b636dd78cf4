#pragma once
#include <string>

#include "board/frames.h"
#include "world/world.h"

namespace pf {

// The advancing scripted player: one player's turn, played with the window's own clicks in
// main-loop frames that nobody sees (each with its draw, its board upkeep and its click
// handlers), up to but not including the end of turn. Every friendly counter in scan order
// fires at the first computer counter it can reach and see; one that cannot walks towards
// the nearest computer counter (with none left, the nearest objective marker) as far as
// its allowance reaches, and fires after the walk if it then can. The exact rule is in
// docs/tools.md. When `script` is given, the replay-script lines of the same clicks are
// appended to it: played in the window from the same state, they give the same game.
// Returns the number of attacks made.
int ScriptedPlayerAdvance(World& w, std::string* script = nullptr);

}  // namespace pf
