#pragma once
#include <string>

namespace pf {

class Platform;
class CatalogueInAdvance;

// Runs the whole program on a platform in a program folder: start-up, front screens and
// battles, until the player leaves. Returns the process exit code. startNotice, when
// given, is shown on the first screen (what the folder check kept, say). `catalogue`, when
// given, is the folder's picture catalogue already being decoded.
int RunProgram(Platform& platform, const std::string& programDir, const std::string& startNotice = "",
               CatalogueInAdvance* catalogue = nullptr);

struct Game;
// The same on a game made by the caller, which can look at its world afterwards.
int RunGame(Game& g, const std::string& startNotice = "");

}  // namespace pf
