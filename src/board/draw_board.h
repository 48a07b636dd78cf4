#pragma once

namespace pf {

struct Game;

// Which board picture to compose: the battle itself, or one of the cut-down boards behind
// the combat displays.
enum class BoardVariant {
  kBattle,          // the main loop, moves, the attack prompt, computer moves
  kComputerAttack,  // announcement frames of a computer unit's attack
  kFriendlyDice,    // dice frames of a shot by a friendly unit
  kComputerDice,    // dice frames of a shot by a computer unit
};

// Composes the board into the back buffer: board picture, terrain markers, counters,
// selection frame, pointer line and the selected unit's status lines. While drawing it
// keeps the selected unit's terrain, HQ bonus and penalty up to date, decides MoveMode
// (pointer inside the selected unit's reach) and steps the selection when the wheel
// turned. Does not show the frame.
void DrawBoard(Game& g, BoardVariant variant = BoardVariant::kBattle);

// The square of half-width ActiveHqRadius around a point, clamped to the board.
void DrawHqSquareAround(Game& g, int cx, int cy);

}  // namespace pf
