#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace pf {

struct Game;

// A scenario folder keeps two battles in its userstuff folder: the player's saved game
// (save.dat with its turn file turn.dat), written only by the save button, and the
// autosave (autosave.dat, autoturn.dat), written when each computer turn ends. Both pairs
// have the layouts of the scenario file and the turn file. Beside each pair, written in the
// same step, lie the battle's statistics (stats.dat, autostats.dat; shell/stats_file.h).
enum class SaveSlot { kPlayer, kAuto };

// Where a slot's files live: <folder>/userstuff/save.dat and turn.dat, or autosave.dat
// and autoturn.dat.
std::string SaveFilePath(const Game& g, int scenarioIndex, SaveSlot slot = SaveSlot::kPlayer);
std::string TurnFilePath(const Game& g, int scenarioIndex, SaveSlot slot = SaveSlot::kPlayer);
// The battle's statistics saved with the slot: stats.dat, or autostats.dat for the autosave.
std::string StatsFilePath(const Game& g, int scenarioIndex, SaveSlot slot = SaveSlot::kPlayer);
// Both, the battle's file first.
std::vector<std::string> SlotPaths(const Game& g, int scenarioIndex, SaveSlot slot);
// The slot's files as one pair, its statistics the companion.
FilePair SlotPair(const Game& g, int scenarioIndex, SaveSlot slot);

// Two games playing in one folder could save over each other's battles. The game keeps
// how it last found each slot's battle file (at start, and after each load and save of
// its own); before writing over a slot that changed since, the save button asks "Save
// over it Y/N?" and the autosave says that it replaced another game's autosave.
void RememberSlot(Game& g, const FilePair& pair);

// The save button: writes the world's layers, HQ values and names to save.dat and the turn
// counters to turn.dat of the current scenario folder, both as one pair, then flips
// SavedLit. A save that worked but has something to tell (the folder not flushed to disk,
// an interrupted save put aside) shows it in a notice. A save that cannot be made shows a notice naming the file and the problem,
// keeps the previous saved game as it was, leaves SavedLit alone and returns false.
bool SaveGame(Game& g);

// The load button: reads and checks both files whole before anything changes; only then
// takes a snapshot (so take-back returns to the state before the load), puts the files
// into the world and flips LoadedLit. A missing or broken file shows a notice naming it
// and the problem, changes nothing and returns false.
bool LoadGame(Game& g, SaveSlot slot = SaveSlot::kPlayer);

// The battle as the computer's turn left it, written to the autosave pair. Changes nothing
// in the battle (not the turn table, not a lit button); a failure shows a notice.
bool AutoSave(Game& g);

// Save and load answer in the control bar's message area: "saved turn 4", "loaded turn 4",
// "autosave of turn 7 loaded", or the file and the reason when they fail.

// A load that failed with `error`: the notice naming the file and the problem, and the
// short line.
void SayLoadFailed(Game& g, SaveSlot slot, const std::string& error);

// Reads and checks a slot's two files of a scenario folder as a load does, without
// changing the battle, and gives the turn number they hold. A file left half written by an
// interrupted save is settled first, as before every load.
bool CheckSavedSlot(Game& g, int scenarioIndex, SaveSlot slot, int32_t* turn, std::string* error);

}  // namespace pf
