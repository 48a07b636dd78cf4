#pragma once

namespace pf {

struct Game;

// Keys M and Backspace in the battle: the computer's last turn drawn on the board (on and
// off), and watched again.
void TurnRecordKeys(Game& g);

// Backspace: the last computer turn played again on the board, frame for frame as it was
// shown (W and F act as in a turn), from the world as its end-turn click found it; Escape
// stops it early. Then the battle is exactly as before the key: its world and generator
// are put back, nothing is saved and the turn's results pages do not open again. With no
// computer turn since the battle started or was loaded, a hint says so.
void WatchTurnAgain(Game& g);

}  // namespace pf
