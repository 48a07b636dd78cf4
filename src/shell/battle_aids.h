#pragma once
#include <cstdint>
#include <string>

#include "board/frames.h"
#include "shell/game.h"

namespace pf {

// Aids to reading the battle that the game adds beside its rules: a line saying why a
// click did nothing, and the keys that show more of the board. They read the world and
// draw; none of them draws a number, changes the world or shows a frame of its own.

// The selected unit as a click found it, before the rules acted on the click.
struct ClickStart {
  int32_t selX = 0, selY = 0, selCode = 0;
  int32_t moveLeft = 0, hqBonus = 0, status = 0, fired = 0;
};
ClickStart ClickStartOf(const World& w);

// A left click on the board that the rules answered with a selection (or none).
void SayWhySelectionDidNothing(Game& g, const ClickStart& before);
// A left click inside the reach that ordered no move: a fixed unit stays put.
void SayWhyMoveDidNothing(Game& g, const ClickStart& before);
// A right click inside the reach: no enemy under the pointer, or the unit has fired.
void SayWhyAttackDidNothing(Game& g, const ClickStart& before, bool noTarget);
// A right click on the board outside the selected unit's reach, which the rules ignore.
void SayWhyRightClickDidNothing(Game& g);

// The control bar's message area (the result messages and status words from x 240),
// covered by up to two lines of the game's own; a newline separates them.
void DrawMessageArea(Sketch& s, const std::string& text);
// The hint while it lasts; one frame of it is used up.
void DrawHint(Game& g, Sketch& s);

// Key R with an enemy unit selected also shows the enemy HQ's command square.
void DrawEnemyHqSquares(const World& w, Sketch& s);

}  // namespace pf
