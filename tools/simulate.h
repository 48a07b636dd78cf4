#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/frames.h"
#include "opponent/computer_turn.h"
#include "world/world.h"

namespace pf {

// The friendly side in a simulation: doing nothing, a simple scripted player that fires
// before each end of turn, or one that also walks towards the enemy with the window's clicks.
enum class FriendlySide { kHold, kFire, kAdvance };

// Puts a scenario data file or saved game into a fresh world the way a loaded saved game
// stands: its layers, HQ values and names, every other value as at the start of a battle,
// but with neither the battle start's two draws nor its movement copy. On a bad file
// returns false with one line naming the file and the problem.
bool LoadForSimulation(const std::string& path, World& w, std::string* error);

// The scripted player's fire: every friendly unit (codes 1..15) in scan order that has not
// fired and has movement left attacks the first computer unit (codes 101..115) in scan
// order whose anchor lies strictly within its movement in both axes and which it can see,
// through the resolution of a confirmed attack. Returns the number of attacks.
int ScriptedPlayerFire(World& w, Frames& frames);

// One end of turn as the simulation plays it: the scripted player's turn first when asked
// for. Returns the scripted player's attacks.
int SimulateTurn(World& w, Frames& frames, FriendlySide friendly, TurnScans scans);

// "turn <TurnNumber> score <Score> friendly-units <n> enemy-units <n> shots <AttackLogRow>
// rng <state>": the line printed after each turn.
std::string TurnLine(const World& w);

// A whole number from lo to hi, the whole text; false otherwise.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long* out);

// The `simulate` subcommand of pixelfront-tool; returns the exit code.
int SimulateCommand(const std::vector<std::string>& args);

}  // namespace pf
