#include "shell/run_game.h"

#include "platform/files.h"
#include "shell/battle.h"
#include "shell/front_screens.h"
#include "shell/game.h"

namespace pf {

int RunGame(Game& g, const std::string& startNotice) {
  if (!StartUp(g)) return 1;
  if (!startNotice.empty()) ShowNotice(g, startNotice);
  NextScreen next = NextScreen::kTitle;
  for (;;) {
    switch (next) {
      case NextScreen::kTitle: next = TitlePage(g); break;
      case NextScreen::kHelp: next = HelpPage(g); break;
      case NextScreen::kMenu: next = ScenarioMenu(g); break;
      case NextScreen::kBattle: next = RunBattle(g); break;
      case NextScreen::kQuit: g.platform.CloseScreen(); return 0;
    }
  }
}

int RunProgram(Platform& platform, const std::string& programDir, const std::string& startNotice,
               CatalogueInAdvance* catalogue) {
  Game g(platform, programDir);
  g.catalogueAhead = catalogue;
  return RunGame(g, startNotice);
}

}  // namespace pf
