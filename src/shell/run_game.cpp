#include "shell/run_game.h"

#include <chrono>

#include "platform/files.h"
#include "shell/battle.h"
#include "shell/front_screens.h"
#include "shell/game.h"
#include "shell/shared_folder.h"

namespace pf {

int RunGame(Game& g, const std::string& startNotice) {
  const int64_t startedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  if (!StartUp(g)) return 1;
  std::string notice = startNotice;
  if (!ClaimProgramFolder(g, &notice)) {
    g.platform.CloseScreen();
    return 0;
  }
  const std::string tidied = TidyProgramFolder(g, startedAt);
  if (!tidied.empty()) notice += (notice.empty() ? "" : ". ") + tidied;
  if (!notice.empty()) ShowNotice(g, notice);
  NextScreen page = NextScreen::kTitle;
  NextScreen menuCameFrom = NextScreen::kTitle;  // where a web page's Escape on the menu goes back to
  bool cameBack = false;
  for (;;) {
    NextScreen next = NextScreen::kQuit;
    switch (page) {
      case NextScreen::kTitle: next = TitlePage(g, cameBack); break;
      case NextScreen::kHelp: next = HelpPage(g); break;
      case NextScreen::kMenu: next = ScenarioMenu(g); break;
      case NextScreen::kBattle: next = RunBattle(g); break;
      case NextScreen::kQuit:
      case NextScreen::kBack:  // never a page: it is turned into the page before, below
        g.platform.CloseScreen();
        return 0;
    }
    cameBack = next == NextScreen::kBack;
    if (cameBack) next = page == NextScreen::kMenu ? menuCameFrom : NextScreen::kTitle;
    if (next == NextScreen::kMenu) menuCameFrom = page;
    page = next;
  }
}

int RunProgram(Platform& platform, const std::string& programDir, const std::string& startNotice,
               CatalogueInAdvance* catalogue) {
  Game g(platform, programDir);
  g.catalogueAhead = catalogue;
  return RunGame(g, startNotice);
}

}  // namespace pf
