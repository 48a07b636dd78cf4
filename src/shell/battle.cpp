#include "shell/battle.h"

#include "world/game.h"

namespace pf {

namespace {

// The board picture and every counter anchored where it can be drawn whole.
void DrawBattleView(Game& g) {
  Platform& p = g.platform;
  const World& w = g.world;
  p.ClearFrame();
  p.DrawPicture(g.pictures.board.get(), 0, 0);
  for (int x = 0; x <= 774; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    for (int y = 0; y <= 541; ++y)
      if (codes[y] != 0) p.DrawPicture(g.pictures.Counter(codes[y]), x, y);
  }
}

}  // namespace

bool AskLeaveGame(Game& g) {
  Platform& p = g.platform;
  p.ClearFrame();
  p.DrawLabel("Leave Game Y/N?", 100, 100);
  EndFrame(g);
  for (;;) {
    p.PumpInput();
    if (p.KeyPresses(KeyLetter('Y'))) return true;
    if (p.KeyPresses(KeyLetter('N'))) return false;
  }
}

NextScreen RunBattle(Game& g) {
  Platform& p = g.platform;
  for (;;) {
    // A "no" sends the game back to the Escape test once more before the next frame.
    while (p.KeyPresses(kKeyEscape))
      if (AskLeaveGame(g)) return NextScreen::kTitle;
    DrawBattleView(g);
    EndFrame(g);
  }
}

}  // namespace pf
