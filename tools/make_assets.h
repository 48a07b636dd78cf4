#pragma once
#include <string>

namespace pf {

// Writes the whole program folder content into dir: the picture catalogue in gfx/, the
// settings file gfx/values.txt (window, no delay), modules/menu.txt, the 27 scenario
// folders (board, counters, info picture, savedata.dat) compiled from the sources in
// scenarioDir (a1-NAME.txt .. c9-NAME.txt) and the user folder's pictures. Returns false
// with a message in *error when a source is wrong or a file cannot be written; nothing
// is written before every source has been read and compiled.
bool MakeAssets(const std::string& dir, const std::string& scenarioDir, std::string* error);

// The scenario sources of the source tree the tool was built from.
std::string DefaultScenarioDir();

}  // namespace pf
