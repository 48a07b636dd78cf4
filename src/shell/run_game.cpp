#include "shell/run_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/files.h"
#include "shell/battle.h"
#include "shell/front_screens.h"
#include "shell/game.h"
#include "shell/shared_folder.h"
#include "view/error_page.h"

namespace pf {

namespace {
constexpr const char* kMissingFilesRemedy =
    "Every start lays out what is missing from the game's shipped files: start the game again once the cause is "
    "put right. When the game's own files are damaged, install it again.";

// Without its pictures the game has no page to show the problem on but this one. What the
// folder check found (a layout that failed, a picture of the player's kept) comes with it:
// it is likely the cause, and says what to do.
int CannotStart(Game& g, const std::string& problem, const std::string& startNotice) {
  if (!startNotice.empty()) std::fprintf(stderr, "pixelfront: %s\n", startNotice.c_str());
  ShowErrorPage(g.platform, problem + "\n\n" + (startNotice.empty() ? std::string(kMissingFilesRemedy) : startNotice));
  return 1;
}
}  // namespace

int RunGame(Game& g, const std::string& startNotice) {
  const int64_t startedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  std::string problem;
  if (!StartUp(g, &problem)) return CannotStart(g, problem, startNotice);
  std::string notice = startNotice;
  if (!ClaimProgramFolder(g, &notice)) {
    g.platform.CloseScreen();
    return 0;
  }
  const std::string tidied = TidyProgramFolder(g, startedAt);
  if (!tidied.empty()) notice += (notice.empty() ? "" : notice.back() == '.' ? " " : ". ") + tidied;
  if (!notice.empty()) ShowNotice(g.notice, notice, kStartNoticeFrames);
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
    // The start's word on the folder stays while the title page does; past it, no longer
    // than any other notice.
    g.notice.framesLeft = std::min(g.notice.framesLeft, kNoticeFrames);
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
