#pragma once
#include <string>

namespace pf {

struct Game;

// Where the saved game of a scenario folder lives: <folder>/userstuff/save.dat and turn.dat.
std::string SaveFilePath(const Game& g, int scenarioIndex);
std::string TurnFilePath(const Game& g, int scenarioIndex);

// The save button: writes the world's layers, HQ values and names to save.dat and the turn
// counters to turn.dat of the current scenario folder, then flips SavedLit. A save that
// cannot be made shows a notice naming the file and the problem, keeps the previous saved
// game as it was, leaves SavedLit alone and returns false.
bool SaveGame(Game& g);

// The load button: reads and checks both files whole before anything changes; only then
// takes a snapshot (so take-back returns to the state before the load), puts the files
// into the world and flips LoadedLit. A missing or broken file shows a notice naming it
// and the problem, changes nothing and returns false.
bool LoadGame(Game& g);

}  // namespace pf
