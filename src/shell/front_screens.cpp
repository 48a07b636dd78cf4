#include "shell/front_screens.h"

#include <cstdio>

#include "platform/files.h"
#include "shell/battle_start.h"
#include "world/catalogue.h"
#include "shell/game.h"
#include "shell/settings.h"

namespace pf {

bool StartUp(Game& g) {
  const std::vector<std::string> missing = g.catalogueAhead && g.catalogueAhead->Dir() == g.dir
                                               ? g.catalogueAhead->Take(&g.pictures)
                                               : LoadCatalogue(g.dir, &g.pictures);
  if (!missing.empty()) {
    std::fprintf(stderr, "pixelfront: the program folder %s lacks %zu picture(s) the game needs:\n", g.dir.c_str(),
                 missing.size());
    for (const std::string& path : missing) std::fprintf(stderr, "  %s (missing or not a readable PNG)\n", path.c_str());
    return false;
  }
  g.catalogueLoaded = true;

  World& w = g.world;
  const Settings settings = ReadSettings(g.Path("gfx/values.txt"));
  w.DelayCount1 = settings.delay[0];
  w.DelayCount2 = settings.delay[1];
  w.DelayCount3 = settings.delay[2];
  w.DelayCount4 = settings.delay[3];
  w.DelayCount5 = settings.delay[4];
  w.WindowedMode = settings.windowed ? 1 : 0;
  g.showPreview = settings.preview;
  g.shapedMarks = settings.shapedMarks;
  g.platform.OpenScreen(settings.windowed);
  g.platform.HidePointer();
  ReadGoals(g);
  // On stderr and, now that there is a screen, across the top of it.
  if (!settings.problem.empty()) ShowNotice(g, settings.problem);

  w.HqRadius = 100;
  w.HqBonus = 35;
  w.MenuLabels.fill("");
  return true;
}

NextScreen TitlePage(Game& g) {
  World& w = g.world;
  Platform& p = g.platform;
  p.SetTitle(kProgramTitle);
  for (;;) {
    w.ShowPickedAttack = w.ResultsPickRow = w.ResultsPickPage = 0;
    p.ClearFrame();
    w.ScenarioIndex = 0;
    if (p.KeyPresses(kKeyEnter)) return NextScreen::kMenu;
    if (p.KeyPresses(KeyLetter('H'))) return NextScreen::kHelp;
    if (p.KeyPresses(kKeyEscape)) return NextScreen::kQuit;
    p.DrawPicture(g.pictures.Gfx(Pic::Title1), 0, 0);
    if (p.ButtonHeld(kButtonLeft)) {
      p.WaitForRelease(kButtonLeft);
      w.TitleClicked = 1;
    }
    // Once the title has been left by a click, later returns pass straight to the menu.
    if (w.TitleClicked == 1) return NextScreen::kMenu;
    EndFrame(g);
  }
}

NextScreen HelpPage(Game& g) {
  Platform& p = g.platform;
  p.SetTitle(kProgramTitle);
  for (;;) {
    g.world.TitleClicked = 0;
    p.ClearFrame();
    if (p.KeyPresses(kKeyEnter)) return NextScreen::kMenu;
    if (p.KeyPresses(kKeyEscape)) return NextScreen::kQuit;
    p.DrawPicture(g.pictures.Gfx(Pic::Title2), 0, 0);
    if (p.ButtonHeld(kButtonLeft)) {
      g.world.TitleClicked = 1;
      return NextScreen::kMenu;
    }
    EndFrame(g);
  }
}

std::vector<std::string> MenuLabelsFromFile(const std::vector<uint8_t>& bytes) {
  ByteReader reader(bytes);
  std::vector<std::string> labels;
  while (!reader.StreamAtEnd() && labels.size() < 10) labels.push_back(reader.ReadTextLine());
  const std::string last = labels.empty() ? "" : labels.back();
  labels.resize(10, last);
  return labels;
}

int MenuEntryAt(int x, int y) {
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 9; ++k)
      if (x >= 41 + 200 * c && x <= 239 + 200 * c && y >= 96 + 15 * k && y <= 109 + 15 * k) return 10 * c + k + 1;
  if (x >= 41 && x <= 239 && y >= 231 && y <= 244) return 0;
  return -1;
}

namespace {

// Done every time the menu is entered.
void EnterMenu(Game& g) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(g.Path("modules/menu.txt"), &bytes, &error)) {
    std::fprintf(stderr, "pixelfront: %s; the menu shows no labels\n", error.c_str());
    return;
  }
  World& w = g.world;
  if (!w.MenuLabelsSet) {
    const std::vector<std::string> labels = MenuLabelsFromFile(bytes);
    for (int i = 0; i < 10; ++i) w.MenuLabels[i] = labels[i];
    w.MenuLabelsSet = true;
  }
  for (int index : ScenarioIndexes()) {
    const std::string path = g.Path(ScenarioFolder(index) + "/userstuff/info.png");
    g.pictures.info[index] = LoadPicture(path);
    if (!g.pictures.info[index] && g.reportedMissing.insert(path).second)
      std::fprintf(stderr, "pixelfront: %s: missing or not a readable PNG\n", path.c_str());
  }
  g.menuPicturesLoaded = true;
  // Names for the window's title; without the file a battle is named by its folder.
  if (ReadWholeFile(g.Path("modules/names.txt"), &bytes, &error)) {
    ByteReader names(bytes);
    for (int index : ScenarioIndexes()) g.scenarioNames[index] = names.ReadTextLine();
  }
}

}  // namespace

NextScreen ScenarioMenu(Game& g) {
  World& w = g.world;
  Platform& p = g.platform;
  p.SetTitle(kProgramTitle);
  EnterMenu(g);
  for (;;) {
    p.ClearFrame();
    p.DrawPicture(g.pictures.Gfx(Pic::M1), 0, 360);
    for (int k = 0; k < 10; ++k) p.DrawLabel(w.MenuLabels[k], 40, 100 + 15 * k);
    if (g.menuPicturesLoaded) p.DrawPicture(g.pictures.Gfx(Pic::Nfo), 0, 0);
    for (int x : {40, 240, 440, 640})
      for (int k = 0; k < 9; ++k) p.DrawPicture(g.pictures.Gfx(Pic::Sp), x, 100 + 15 * k);

    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 9; ++k) {
        const int index = 10 * c + k + 1;
        if (MenuEntryAt(p.PointerX(), p.PointerY()) != index) continue;
        if (g.menuPicturesLoaded) p.DrawPicture(g.pictures.Info(index), 20, 260);
        if (p.ButtonHeld(kButtonLeft)) {
          p.WaitForRelease(kButtonLeft);
          w.ScenarioIndex = index;
        }
      }
    if (MenuEntryAt(p.PointerX(), p.PointerY()) == 0 && p.ButtonHeld(kButtonLeft)) {
      p.WaitForRelease(kButtonLeft);
      w.ScenarioIndex = 0;
    }

    if (p.KeyPresses(KeyLetter('Y'))) w.ShowSteps = 1;
    if (p.KeyPresses(KeyLetter('N'))) w.ShowSteps = 0;
    if (p.KeyPresses(KeyDigit(0))) w.ScenarioIndex = kUserFolderIndex;
    for (int d = 1; d <= 9; ++d)
      if (p.KeyPresses(KeyDigit(d))) w.ScenarioIndex = d;
    if (p.KeyPresses(kKeyEscape)) return NextScreen::kQuit;
    p.ClearKeys();

    if (w.ScenarioIndex >= 1) {
      if (StartBattle(g)) return NextScreen::kBattle;
      w.ScenarioIndex = 0;  // the file could not be used: stay on the menu
    }
    EndFrame(g);
  }
}

}  // namespace pf
