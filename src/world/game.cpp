/*
 * Joins paths onto the game's program folder, and ends a frame with the notice, the pointer
 * picture at the pointer, then presentation.
 */
#include "world/game.h"

#include "platform/files.h"

namespace pf {

std::string Game::Path(const std::string& relative) const { return JoinPath(dir, relative); }

void EndFrame(Game& g) {
  DrawNotice(g);
  g.platform.DrawPicture(g.pictures.Gfx("pointer.png"), g.platform.PointerX(), g.platform.PointerY());
  g.platform.ShowFrame();
}

}  // namespace pf
