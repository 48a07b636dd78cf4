#pragma once
#include <string>

namespace pf {

// Writes the whole program folder content into dir: the picture catalogue in gfx/, the
// settings file gfx/values.txt (window, no delay), modules/menu.txt, the 27 scenario
// folders (board, counters, info picture, savedata.dat) and the user folder's pictures.
// Returns false with a message in *error when a file cannot be written.
bool MakeAssets(const std::string& dir, std::string* error);

}  // namespace pf
