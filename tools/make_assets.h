#pragma once
#include <string>

namespace pf {

// What a layout did, file by file.
struct AssetReport {
  int written = 0;    // missing, or differing from what the game ships, and so written
  int unchanged = 0;  // already as written here
  int kept = 0;       // the player's own, left as they are
};

// Lays out the whole program folder content in dir: the picture catalogue in gfx/, the
// settings file gfx/values.txt (window, no delay), modules/menu.txt, the 27 scenario
// folders (board, counters, info picture, savedata.dat) compiled from the sources in
// scenarioDir (a1-NAME.txt .. c9-NAME.txt) and the user folder's pictures.
//
// Over an existing folder it repairs: every file that is missing or differs from what it
// writes is written again, and the rest is left untouched. The player's files are never
// overwritten: gfx/values.txt once it exists, the saved games (save.dat, turn.dat, which it
// never writes) and whatever is in the user folder; it only adds what those lack.
//
// Returns false with a message in *error when a source is wrong or a file cannot be
// written; nothing is written before every source has been read and compiled.
bool MakeAssets(const std::string& dir, const std::string& scenarioDir, std::string* error,
                AssetReport* report = nullptr);

// The scenario sources of the source tree the tool was built from.
std::string DefaultScenarioDir();

}  // namespace pf
