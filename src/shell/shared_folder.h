#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct Game;

// One game per program folder, and the tidying every start does there.

// The file whose lock marks a program folder as played in, held while the game runs. It
// is not the folder's own lock, which each save and load takes for its steps.
inline constexpr const char* kRunningMark = ".pixelfront-running";

// Folders below the program folder that start-up looks through for what interrupted
// writes left (modules/<scenario>/userstuff is three down).
inline constexpr int kLeftoverDepth = 4;

// Shows `lines` on a black page, as the rules ask "Leave Game Y/N?", and waits, without
// drawing, for Y (true) or N (false).
bool AskYesNo(Game& g, const std::vector<std::string>& lines);

// Takes the program folder's running mark. When another game holds it, asks whether to
// play on anyway; false when the player would rather quit. A mark that cannot be taken
// is said in *report.
bool ClaimProgramFolder(Game& g, std::string* report);

// Before the title page: settles every save slot and every pair record of the program
// folder, removes the temporaries of writes killed before `startedAtNs` (nanoseconds since
// the epoch), and remembers how each slot was found. Returns what the player should learn
// of it, or "".
std::string TidyProgramFolder(Game& g, int64_t startedAtNs);

}  // namespace pf
