/*
 * Runs the front screens. Start-up loads the picture catalogue, reads the settings and opens the
 * screen. The title, help and scenario menu pages each loop one frame at a time: they read keys
 * and the pointer, draw, and call EndFrame, until they return the NextScreen to go to. World
 * fields such as TitleClicked and ScenarioIndex carry state from page to page. The menu sets
 * ScenarioIndex from clicks, digits or its keyboard highlight; an index of 1 or more starts the
 * battle, and a failed start sets it back to 0.
 */
#include "shell/front_screens.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "shell/battle_start.h"
#include "shell/continue_battle.h"
#include "world/catalogue.h"
#include "shell/game.h"
#include "shell/settings.h"

namespace pf {

namespace {
// One line however many are missing: a folder that was never laid out lacks all of them.
std::string MissingPicturesMessage(const std::string& dir, const std::vector<std::string>& missing) {
  // Only the first three paths are named. Each is shortened to its part after dir when it starts
  // with dir, skipping a separating '/': dir "/g" and "/g/gfx/a.png" give "gfx/a.png".
  std::string names;
  for (size_t i = 0; i < missing.size() && i < 3; ++i) {
    const std::string& path = missing[i];
    const bool inside = path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0;
    names += (i ? ", " : "") + (inside ? path.substr(dir.size() + (path[dir.size()] == '/')) : path);
  }
  // Five missing pictures read "a, b, c and 2 more".
  if (missing.size() > 3) names += " and " + std::to_string(missing.size() - 3) + " more";
  return "The game's folder " + dir + " lacks " + std::to_string(missing.size()) +
         " picture(s) the game needs (missing or not readable): " + names + ".";
}
}  // namespace

bool StartUp(Game& g, std::string* problem) {
  // A catalogue decoded in advance is taken only when it was started for this same folder;
  // otherwise it is loaded now. Either way the result is the list of pictures that could not be
  // had.
  const std::vector<std::string> missing = g.catalogueAhead && g.catalogueAhead->Dir() == g.dir
                                               ? g.catalogueAhead->Take(&g.pictures)
                                               : LoadCatalogue(g.dir, &g.pictures);
  if (!missing.empty()) {
    *problem = MissingPicturesMessage(g.dir, missing);
    std::fprintf(stderr, "pixelfront: %s\n", problem->c_str());
    return false;
  }
  // Set only once every picture is in hand.
  g.catalogueLoaded = true;

  World& w = g.world;
  const Settings settings = ReadSettings(g.Path("gfx/values.txt"));
  // The five delays of gfx/values.txt are copied into DelayCount1..5 in order.
  w.DelayCount1 = settings.delay[0];
  w.DelayCount2 = settings.delay[1];
  w.DelayCount3 = settings.delay[2];
  w.DelayCount4 = settings.delay[3];
  w.DelayCount5 = settings.delay[4];
  w.WindowedMode = settings.windowed ? 1 : 0;
  g.showPreview = settings.preview;
  g.shapedMarks = settings.shapedMarks;
  // The screen opens only after the catalogue has been checked, so a folder lacking pictures fails
  // before any screen exists. A settings problem waits until the screen is open, so it can be
  // shown on it.
  g.platform.OpenScreen(settings.windowed);
  g.platform.HidePointer();
  ReadGoals(g);
  // On stderr and, now that there is a screen, across the top of it.
  if (!settings.problem.empty()) ShowNotice(g, settings.problem);

  // Start values set on every successful start-up; the labels stay empty until menu.txt is read on
  // entering the menu.
  w.HqRadius = 100;
  w.HqBonus = 35;
  w.MenuLabels.fill("");
  return true;
}

NextScreen TitlePage(Game& g, bool cameBack) {
  World& w = g.world;
  Platform& p = g.platform;
  p.SetTitle(kProgramTitle);
  // Looked for once a visit; a title that passes straight on to the menu offers nothing.
  const bool passesOn = w.TitleClicked == 1 && !cameBack;
  // Found once, before the loop, so each frame draws the same offer.
  const ContinueOffer offer = passesOn ? ContinueOffer{} : FindContinueOffer(g);
  for (;;) {
    // Every frame clears the picked row, page and attack, and ScenarioIndex.
    w.ShowPickedAttack = w.ResultsPickRow = w.ResultsPickPage = 0;
    p.ClearFrame();
    w.ScenarioIndex = 0;
    // Keys are read before drawing, so a frame that leaves the page draws nothing more. Continue
    // is taken only when the offer is shown and the battle really continues; otherwise the page
    // stays.
    if (p.KeyPresses(kKeyEnter)) return NextScreen::kMenu;
    if (p.KeyPresses(KeyLetter('H'))) return NextScreen::kHelp;
    // In a web page there is no program to leave, and no page before this one.
    if (p.KeyPresses(kKeyEscape) && p.HasProgramToLeave()) return NextScreen::kQuit;
    if (p.KeyPresses(KeyLetter(kContinueKey)) && offer.Shown() && ContinueBattle(g, offer)) return NextScreen::kBattle;
    p.DrawPicture(g.pictures.Gfx(Pic::Title1), 0, 0);
    DrawContinueLine(offer, p.Screen());
    bool clicked = false;
    if (p.ButtonHeld(kButtonLeft)) {
      // Taken before waiting for the release, so the click counts where the button went down.
      const bool onLine = OnContinueLine(offer, p.PointerX(), p.PointerY());
      p.WaitForRelease(kButtonLeft);
      w.TitleClicked = 1;
      clicked = true;
      // Still a click on the title: when the battle cannot be continued it leads to the menu.
      if (onLine && ContinueBattle(g, offer)) return NextScreen::kBattle;
    }
    // Once the title has been left by a click, later returns pass straight to the menu.
    if (w.TitleClicked == 1 && (clicked || !cameBack)) return NextScreen::kMenu;
    EndFrame(g);
  }
}

NextScreen HelpPage(Game& g) {
  Platform& p = g.platform;
  p.SetTitle(kProgramTitle);
  for (;;) {
    // Cleared every frame: leaving by Enter or Escape leaves the title to be shown on the next
    // visit, while a click sets it again.
    g.world.TitleClicked = 0;
    p.ClearFrame();
    if (p.KeyPresses(kKeyEnter)) return NextScreen::kMenu;
    if (p.KeyPresses(kKeyEscape)) return p.HasProgramToLeave() ? NextScreen::kQuit : NextScreen::kBack;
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
  // Each column is 200 wide from x 41, and each row is 14 high and 15 apart from y 96. For
  // example, (250, 111) falls in column 1, row 1, which gives entry 12. The rectangle at y
  // 231..244 is the first column's tenth row.
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 9; ++k)
      if (x >= 41 + 200 * c && x <= 239 + 200 * c && y >= 96 + 15 * k && y <= 109 + 15 * k) return 10 * c + k + 1;
  if (x >= 41 && x <= 239 && y >= 231 && y <= 244) return 0;
  return -1;
}

void ReadScenarioNames(Game& g) {
  std::vector<uint8_t> bytes;
  std::string error;
  // An unreadable file leaves the names as they were.
  if (!ReadWholeFile(g.Path("modules/names.txt"), &bytes, &error)) return;
  ByteReader names(bytes);
  // One line per index, taken in the order ScenarioIndexes gives them.
  for (int index : ScenarioIndexes()) g.scenarioNames[index] = names.ReadTextLine();
}

std::string ScenarioName(const Game& g, int index) {
  if (index == kUserFolderIndex) return "User folder";
  const auto it = g.scenarioNames.find(index);
  return it != g.scenarioNames.end() && !it->second.empty() ? it->second : ScenarioFolder(index);
}

MenuCursor MoveMenuCursor(MenuCursor cursor, int key) {
  // The first arrow only shows the highlight where it stands, without moving it.
  if (!cursor.shown) {
    cursor.shown = true;
    return cursor;
  }
  // Only the first column has the tenth row, the user folder.
  const auto lastRow = [](int column) { return column == 0 ? 9 : 8; };
  if (key == kKeyUp) cursor.row = std::max(0, cursor.row - 1);
  if (key == kKeyDown) cursor.row = std::min(lastRow(cursor.column), cursor.row + 1);
  if (key == kKeyLeft) cursor.column = std::max(0, cursor.column - 1);
  if (key == kKeyRight) cursor.column = std::min(2, cursor.column + 1);
  // Moving right from the user folder's row lands on row 8 of the next column.
  cursor.row = std::min(cursor.row, lastRow(cursor.column));
  return cursor;
}

int MenuCursorIndex(const MenuCursor& cursor) {
  // Column 1, row 2 gives 13.
  return cursor.row == 9 ? kUserFolderIndex : 10 * cursor.column + cursor.row + 1;
}

void EnterScenarioMenu(Game& g) {
  std::vector<uint8_t> bytes;
  std::string error;
  // On a read failure the labels, pictures, names and menuPicturesLoaded stay as they were.
  if (!ReadWholeFile(g.Path("modules/menu.txt"), &bytes, &error)) {
    std::fprintf(stderr, "pixelfront: %s; the menu shows no labels\n", error.c_str());
    return;
  }
  World& w = g.world;
  // menu.txt is read on every entry, but its labels are taken only the first time.
  if (!w.MenuLabelsSet) {
    const std::vector<std::string> labels = MenuLabelsFromFile(bytes);
    for (int i = 0; i < 10; ++i) w.MenuLabels[i] = labels[i];
    w.MenuLabelsSet = true;
  }
  for (int index : ScenarioIndexes()) {
    const std::string path = g.Path(ScenarioFolder(index) + "/userstuff/info.png");
    g.pictures.info[index] = LoadPicture(path);
    // Briefing pictures are loaded again on each entry; a missing one is named on stderr only once
    // per path, through reportedMissing.
    if (!g.pictures.info[index] && g.reportedMissing.insert(path).second)
      std::fprintf(stderr, "pixelfront: %s: missing or not a readable PNG\n", path.c_str());
  }
  g.menuPicturesLoaded = true;
  // Names for the window's title; without the file a battle is named by its folder.
  ReadScenarioNames(g);
}

namespace {

constexpr uint32_t kCursorGold = 0xFFE0B848u;  // the menu's headings

// The highlighted entry, its bullet and name framed over a light shade of gold, and its
// briefing as the pointer resting on it shows it (the user folder has none).
void DrawMenuCursor(Game& g, const MenuCursor& cursor) {
  if (!cursor.shown) return;
  Canvas& c = g.platform.Screen();
  // The frame is 200 wide and starts 4 pixels left of the entry's rectangle: column 1, row 2 spans
  // x 237..437 and y 130..144.
  const int x0 = 37 + 200 * cursor.column, y0 = 100 + 15 * cursor.row, x1 = x0 + 200, y1 = y0 + 14;
  c.ShadeRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0x40E0B848u);
  c.DrawSegment(x0, y0, x1, y0, kCursorGold);
  c.DrawSegment(x0, y1, x1, y1, kCursorGold);
  c.DrawSegment(x0, y0, x0, y1, kCursorGold);
  c.DrawSegment(x1, y0, x1, y1, kCursorGold);
  const int index = MenuCursorIndex(cursor);
  // The briefing is drawn at the same place where hovering shows it.
  if (g.menuPicturesLoaded && index != kUserFolderIndex) g.platform.DrawPicture(g.pictures.Info(index), 20, 260);
}

}  // namespace

NextScreen ScenarioMenu(Game& g) {
  World& w = g.world;
  Platform& p = g.platform;
  p.SetTitle(kProgramTitle);
  EnterScenarioMenu(g);
  MenuCursor cursor;
  // Remembered so that a later frame can tell that the pointer moved.
  int pointerX = p.PointerX(), pointerY = p.PointerY();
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
        // Only the entry under the pointer shows its briefing; a click there picks it, once the
        // button is released.
        if (MenuEntryAt(p.PointerX(), p.PointerY()) != index) continue;
        if (g.menuPicturesLoaded) p.DrawPicture(g.pictures.Info(index), 20, 260);
        if (p.ButtonHeld(kButtonLeft)) {
          p.WaitForRelease(kButtonLeft);
          w.ScenarioIndex = index;
        }
      }
    // A click on the tenth rectangle sets the index to 0, which starts nothing.
    if (MenuEntryAt(p.PointerX(), p.PointerY()) == 0 && p.ButtonHeld(kButtonLeft)) {
      p.WaitForRelease(kButtonLeft);
      w.ScenarioIndex = 0;
    }

    // The keyboard's highlight, taken as the entries' clicks are: the keys below still win.
    // Moving the pointer hands the menu back to it.
    if (p.PointerX() != pointerX || p.PointerY() != pointerY) cursor.shown = false;
    pointerX = p.PointerX(), pointerY = p.PointerY();
    // Arrows are read after the clicks. Enter, digits and Escape come later, and the last
    // assignment to ScenarioIndex in a frame wins.
    for (int key : {kKeyUp, kKeyDown, kKeyLeft, kKeyRight})
      if (p.KeyPresses(key)) cursor = MoveMenuCursor(cursor, key);
    if (p.KeyPresses(kKeyEnter) && cursor.shown) w.ScenarioIndex = MenuCursorIndex(cursor);
    DrawMenuCursor(g, cursor);

    if (p.KeyPresses(KeyLetter('Y'))) w.ShowSteps = 1;
    if (p.KeyPresses(KeyLetter('N'))) w.ShowSteps = 0;
    // Digit 0 stands for the user folder.
    if (p.KeyPresses(KeyDigit(0))) w.ScenarioIndex = kUserFolderIndex;
    for (int d = 1; d <= 9; ++d)
      if (p.KeyPresses(KeyDigit(d))) w.ScenarioIndex = d;
    if (p.KeyPresses(kKeyEscape)) return p.HasProgramToLeave() ? NextScreen::kQuit : NextScreen::kBack;
    // Presses not read by now are dropped, so none carry over into the next frame.
    p.ClearKeys();

    if (w.ScenarioIndex >= 1) {
      if (StartBattle(g)) return NextScreen::kBattle;
      w.ScenarioIndex = 0;  // the file could not be used: stay on the menu
    }
    EndFrame(g);
  }
}

}  // namespace pf
