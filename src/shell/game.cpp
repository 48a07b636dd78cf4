/*
 * Joins a path relative to the game's program folder.
 */
#include "shell/game.h"

#include "platform/files.h"

namespace pf {

std::string Game::Path(const std::string& relative) const { return JoinPath(dir, relative); }

}  // namespace pf
