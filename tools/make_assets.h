#pragma once
#include <string>
#include <vector>

namespace pf {

// What a layout did, file by file.
struct AssetReport {
  int written = 0;    // missing, or untouched by the player and outdated, and so written
  int unchanged = 0;  // already as shipped
  int kept = 0;       // changed by the player (or the user folder's), left as they are
  std::vector<std::string> newlyKept;  // kept files not reported before, relative paths
  std::string repaired;                // damaged files laid out again, as the start says it; or empty
};

// Lays out the whole program folder content in dir: the picture catalogue in gfx/, the
// settings file gfx/values.txt (window, no delay), modules/menu.txt, names.txt and
// goals.txt, the 27 scenario folders (board, counters, info picture, savedata.dat)
// compiled from the sources in scenarioDir (a1-NAME.txt .. c9-NAME.txt) and the user
// folder's pictures.
//
// Over an existing folder it repairs without destroying the player's work, by the rules
// of LayOutFolder (shell/folder_layout.h): missing files are written, files still as they
// were laid out are brought up to date, files the player changed are kept; saved games
// and autosaves are never looked at.
//
// Returns false with a message in *error when a source is wrong or a file cannot be
// written; nothing is written before every source has been read and compiled.
bool MakeAssets(const std::string& dir, const std::string& scenarioDir, std::string* error,
                AssetReport* report = nullptr);

// The same from a folder laid out before (the build's share/pixelfront, an installed
// one) instead of drawing everything again.
bool LayOutFrom(const std::string& dir, const std::string& dataDir, std::string* error,
                AssetReport* report = nullptr);

// The scenario sources of the source tree the tool was built from.
std::string DefaultScenarioDir();

}  // namespace pf
