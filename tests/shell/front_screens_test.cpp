#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "../support/program_folder.h"
#include "../support/screen_text.h"
#include "shell/battle_start.h"
#include "shell/continue_battle.h"
#include "shell/front_screens.h"
#include "world/turn_file.h"

namespace pf {
namespace {

using test::ProgramFolder;
using test::ScriptedRun;

TEST(MenuEntries, PointsMapToEntriesWithGapsBetweenRowsAndColumns) {
  struct Case { int x, y, entry; };
  const Case cases[] = {
      {41, 96, 1},   {239, 109, 1}, {40, 100, -1},  {240, 100, -1}, {50, 110, -1}, {50, 111, 2},
      {50, 229, 9},  {50, 230, -1}, {50, 231, 0},   {239, 244, 0},  {50, 245, -1}, {241, 96, 11},
      {439, 229, 19}, {441, 96, 21}, {639, 229, 29}, {640, 229, -1}, {250, 235, -1}, {0, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuEntryAt(c.x, c.y), c.entry) << c.x << "," << c.y;
}

TEST(MenuLabels, ShortFilesRepeatTheirLastLineAndLongOnesStopAtTen) {
  auto labels = [](const std::string& text) { return MenuLabelsFromFile(std::vector<uint8_t>(text.begin(), text.end())); };
  EXPECT_EQ(labels("a\r\nb\n"), (std::vector<std::string>{"a", "b", "b", "b", "b", "b", "b", "b", "b", "b"}));
  EXPECT_EQ(labels(""), std::vector<std::string>(10, ""));
  EXPECT_EQ(labels("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n")[9], "10");
}

// A scenario world with one unit of each side and recognisable values.
std::unique_ptr<World> SampleScenario(int marker) {
  auto w = std::make_unique<World>();
  w->UnitCodeLayer.Write(100, 100) = 1;
  w->StrengthLayer.Write(100, 100) = marker;
  w->MoveLeftLayer.Write(100, 100) = 120;
  w->MoveFullLayer.Write(100, 100) = 5;  // the battle start replaces it with the move left
  w->UnitCodeLayer.Write(700, 500) = 101;
  w->TerrainLayer.Write(300, 300) = 204;
  w->HqRadius = 90;
  w->HqBonus = 20;
  w->FriendlyNames[0] = "Headquarter" "Strength = ";
  return w;
}

class FrontScreens : public ::testing::Test {
 protected:
  FrontScreens() : folder_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    folder_.AddScenario(1, *SampleScenario(11));
    folder_.AddScenario(23, *SampleScenario(23));
  }
  ProgramFolder folder_;
};

TEST_F(FrontScreens, ClickOnAnEntryStartsItsScenario) {
  ScriptedRun run(folder_.Dir(), "key Enter\nwait 2\nclick left 500 131\nwait 3\n");  // third column, row 2
  EXPECT_EQ(run.world().ScenarioIndex, 23);
  EXPECT_EQ(run.world().StrengthLayer.at(100, 100), 23);
}

TEST_F(FrontScreens, ClickBetweenRowsChoosesNothing) {
  ScriptedRun run(folder_.Dir(), "key Enter\nwait 2\nclick left 100 110\nwait 3\n");
  EXPECT_EQ(run.world().ScenarioIndex, 0);
  EXPECT_EQ(run.world().UnitCodeLayer.at(100, 100), 0);
}

TEST_F(FrontScreens, DigitKeysChooseAndTheHighestDigitPressedWins) {
  ScriptedRun run(folder_.Dir(), "key Enter\nwait 2\nkey 1\nkey 0\nwait 3\n");
  EXPECT_EQ(run.world().ScenarioIndex, 1);  // "0" is tested before "1".."9"
  ScriptedRun user(folder_.Dir(), "key Enter\nwait 2\nkey 0\nwait 3\n");
  EXPECT_EQ(user.world().ScenarioIndex, kUserFolderIndex);
  EXPECT_EQ(user.world().LoadedLit, 1);
}

TEST_F(FrontScreens, ScenarioLoadFillsTheWorldAndKeepsThePreviousBattleInTheBackups) {
  ScriptedRun run(folder_.Dir(), "key Enter\nwait 2\nkey 1\nwait 3\n");
  const World& w = run.world();
  EXPECT_EQ(w.UnitCodeLayer.at(100, 100), 1);
  EXPECT_EQ(w.UnitCodeLayer.at(700, 500), 101);
  EXPECT_EQ(w.TerrainLayer.at(300, 300), 204);
  EXPECT_EQ(w.MoveFullLayer.at(100, 100), 120);
  EXPECT_EQ(w.UnitCodeBackup.at(100, 100), 0);  // the snapshot was taken before the file
  EXPECT_EQ(w.HqRadius, 90);
  EXPECT_EQ(w.HqBonus, 20);
  EXPECT_EQ(w.ActiveHqRadius, 90);  // the battle copies the scenario's radius every frame
  EXPECT_EQ(w.FriendlyNames[0], "HeadquarterStrength = ");
  EXPECT_EQ((std::array{w.DieWhite1, w.DieWhite2, w.DieRed1, w.DieRed2}), (std::array{1, 6, 4, 3}));
  EXPECT_EQ(w.LoadedLit, 1);
}

TEST(BattleStart, CopiesMoveAllowanceDrawsTwiceAndClearsTheBattleValues) {
  auto w = std::make_unique<World>();
  w->MoveLeftLayer.Write(799, 599) = 80;
  w->MoveFullLayer.Write(3, 3) = 9;
  w->SelCode = w->Score = w->TurnNumber = w->EnemyArmorLast = w->ShowHqSquare = 7;
  w->DieRed2 = 6;
  BattleStartSettings(*w);
  EXPECT_EQ(w->MoveFullLayer.at(799, 599), 80);
  EXPECT_EQ(w->MoveFullLayer.at(3, 3), 0);
  EXPECT_EQ((std::array{w->SelCode, w->Score, w->TurnNumber, w->EnemyArmorLast, w->ShowHqSquare}),
            (std::array{0, 0, 0, 0, 0}));
  EXPECT_EQ(w->DieRed2, 3);
  EXPECT_EQ(w->ActiveHqRadius, 100);
  Rng expected;  // two discarded draws of two steps each
  expected.Skip(4);
  EXPECT_EQ(w->rng.State(), expected.State());
}

TEST_F(FrontScreens, LeavingWithYReturnsToTheTitleAndTheSameScenarioReloadsWhole) {
  ScriptedRun run(folder_.Dir(),
                  "key Enter\nwait 2\nkey 1\nwait 3\nkey Escape\nwait 2\nkey N\nwait 2\n"
                  "key Escape\nwait 2\nkey Y\nwait 2\nkey Enter\nwait 2\nkey 1\nwait 2\n");
  EXPECT_EQ(run.world().ScenarioIndex, 1);
  EXPECT_EQ(run.world().UnitCodeBackup.at(100, 100), 1);  // the previous battle, snapshotted by the reload
  EXPECT_EQ(run.world().UnitCodeLayer.at(100, 100), 1);
}

TEST_F(FrontScreens, ClickedTitlePassesStraightToTheMenuLaterButHelpClearsIt) {
  ScriptedRun clicked(folder_.Dir(), "click left 5 5\nwait 2\nkey 1\nwait 2\nkey Escape\nwait 1\nkey Y\nwait 2\n");
  EXPECT_EQ(clicked.world().TitleClicked, 1);
  EXPECT_FALSE(clicked.quit);
  ScriptedRun quits(folder_.Dir(), "click left 5 5\nwait 2\nkey 1\nwait 2\nkey Escape\nwait 1\nkey Y\nwait 2\nkey Escape\nwait 2\n");
  EXPECT_TRUE(quits.quit);  // the Escape reached the menu, not the title
  ScriptedRun help(folder_.Dir(), "key H\nwait 2\nkey Enter\nwait 2\nkey Escape\nwait 2\n");
  EXPECT_EQ(help.world().TitleClicked, 0);
  EXPECT_TRUE(help.quit);
  EXPECT_EQ(help.exitCode, 0);
}

TEST_F(FrontScreens, BrokenScenarioFileLeavesWorldAsItWasAndSaysWhy) {
  std::vector<uint8_t> bytes = EncodeScenario(*SampleScenario(5));
  bytes.resize(bytes.size() - 100);
  test::WriteBytes(folder_.Path("modules/module2/userstuff/savedata.dat"), bytes);
  struct Case { int key; const char* file; const char* problem; };
  const Case cases[] = {{2, "module2/userstuff/savedata.dat", "unit names"},
                        {3, "module3/userstuff/savedata.dat", "cannot open"}};
  for (const Case& c : cases) {
    // Play scenario 1 first, leave, then choose the broken one.
    const std::string script = "key Enter\nwait 2\nkey 1\nwait 2\nkey Escape\nwait 1\nkey Y\nwait 2\nkey Enter\nwait 2\n";
    ScriptedRun before(folder_.Dir(), script);
    ScriptedRun run(folder_.Dir(), script + "key " + std::to_string(c.key) + "\nwait 3\n");
    EXPECT_EQ(StateHash(run.world()), StateHash(before.world()));
    EXPECT_NE(run.game.notice.text.find(c.file), std::string::npos) << run.game.notice.text;
    EXPECT_NE(run.game.notice.text.find(c.problem), std::string::npos) << run.game.notice.text;
  }
}

// Decoded at the start or in advance while the window opens, the same way.
// The window shows the error page (drawn without a picture of the folder) until a key,
// and stderr names the missing pictures in one line.
TEST(StartUp, MissingPicturesAreNamedOnAnErrorPageAndTheProgramStops) {
  for (const bool inAdvance : {false, true}) {
    SCOPED_TRACE(inAdvance ? "decoded in advance" : "decoded at the start");
    ProgramFolder folder("missing_pictures");
    std::filesystem::remove(folder.Path("gfx/title1.png"));
    std::filesystem::remove(folder.Path("gfx/redsix.png"));
    std::optional<CatalogueInAdvance> catalogue;
    if (inAdvance) catalogue.emplace(folder.Dir());
    ::testing::internal::CaptureStderr();
    ScriptedRun run(folder.Dir(), "wait 2\nkey Enter\nwait 2\n", catalogue ? &*catalogue : nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.exitCode, 1);
    const Canvas& page = run.platform.Screen();
    EXPECT_EQ(page.Pixel(400, 400), 0xFF181C28u) << "the error page";
    EXPECT_EQ(test::TextAt(page, 16, 16, 40), "Pixelfront cannot start");
    EXPECT_NE(test::TextAt(page, 16, 72, 96).find("lacks 2 picture(s) the game needs"), std::string::npos)
        << test::TextAt(page, 16, 72, 96);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("gfx/title1.png"), std::string::npos) << err;
    EXPECT_NE(err.find("gfx/redsix.png"), std::string::npos) << err;
  }
}

TEST(StartUp, PicturesDecodedInAdvanceAreThoseDecodedAtTheStart) {
  ProgramFolder folder("pictures_in_advance");
  CatalogueInAdvance catalogue(folder.Dir());
  ScriptedRun ahead(folder.Dir(), "wait 1\n", &catalogue);
  ScriptedRun atStart(folder.Dir(), "wait 1\n");
  for (int i = 0; i < kPicCount; ++i) {
    SCOPED_TRACE(PicFileName(static_cast<Pic>(i)));
    const Picture* a = ahead.game.pictures.gfx[i].get();
    const Picture* b = atStart.game.pictures.gfx[i].get();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, b->width);
    EXPECT_EQ(a->height, b->height);
    EXPECT_EQ(a->solid, b->solid);
    EXPECT_TRUE(a->pixels == b->pixels);
  }
}

// A settings file the game cannot use is reported like every other file problem: on
// stderr and in the box across the top of the title page.
TEST(StartUp, SettingsProblemsShowOnTheScreenAndOnStderr) {
  struct Case {
    const char* text;  // null: no settings file
    const char* problem;
  };
  const Case cases[] = {{nullptr, "cannot open"},
                        {"0\n0\n0\n", "has 3 lines, needs 6"},
                        {"0\n0\n0\n0\n0\nWindowed\n", "line 6 must end in Y"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    ProgramFolder folder("settings_problem");
    if (c.text) test::WriteText(folder.Path("gfx/values.txt"), c.text);
    else std::filesystem::remove(folder.Path("gfx/values.txt"));
    ::testing::internal::CaptureStderr();
    ScriptedRun run(folder.Dir(), "wait 3\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string& notice = run.game.notice.text;
    EXPECT_NE(notice.find("gfx/values.txt"), std::string::npos) << notice;
    EXPECT_NE(notice.find(c.problem), std::string::npos) << notice;
    EXPECT_NE(err.find(notice), std::string::npos) << err;
    EXPECT_GT(run.game.notice.framesLeft, 0);
    EXPECT_EQ(test::TextAt(run.platform.Screen(), 16, 6, 40), notice.substr(0, 40));
    EXPECT_TRUE(run.platform.Windowed());
  }
}

TEST(MenuCursor, ArrowsShowTheHighlightThenMoveItUpToTheEdges) {
  struct Case {
    MenuCursor from;
    int key;
    MenuCursor to;
    int index;  // what Enter starts there
  };
  const Case cases[] = {
      {{0, 0, false}, kKeyDown, {0, 0, true}, 1},   // the first press only shows it
      {{0, 0, false}, kKeyRight, {0, 0, true}, 1},
      {{0, 0, true}, kKeyDown, {0, 1, true}, 2},
      {{0, 0, true}, kKeyUp, {0, 0, true}, 1},
      {{0, 0, true}, kKeyLeft, {0, 0, true}, 1},
      {{0, 8, true}, kKeyDown, {0, 9, true}, kUserFolderIndex},  // under the first column
      {{0, 9, true}, kKeyDown, {0, 9, true}, kUserFolderIndex},
      {{0, 9, true}, kKeyRight, {1, 8, true}, 19},  // the other columns have nine rows
      {{1, 8, true}, kKeyDown, {1, 8, true}, 19},
      {{1, 3, true}, kKeyRight, {2, 3, true}, 24},
      {{2, 8, true}, kKeyRight, {2, 8, true}, 29},
      {{2, 0, true}, kKeyLeft, {1, 0, true}, 11},
  };
  for (const Case& c : cases) {
    const MenuCursor moved = MoveMenuCursor(c.from, c.key);
    EXPECT_EQ(moved, c.to) << c.from.column << "," << c.from.row << " key " << c.key;
    EXPECT_EQ(MenuCursorIndex(moved), c.index);
  }
}

// In a web page there is no program to leave: Escape on the title, help or menu page goes
// back one page, and on the title page it does nothing.
TEST(WebPageFrontScreens, EscapeGoesBackOnePage) {
  ProgramFolder folder("web_page_escape");
  constexpr uint32_t kTitle = 0xFFC02020u, kHelp = 0xFF2020C0u, kMenu = 0xFF20C020u;
  test::WriteSolidPng(folder.Path("gfx/title1.png"), 4, 4, kTitle);
  test::WriteSolidPng(folder.Path("gfx/title2.png"), 4, 4, kHelp);
  test::WriteSolidPng(folder.Path("gfx/nfo.png"), 4, 4, kMenu);
  struct Case {
    const char* script;
    uint32_t page;  // the page shown at the end, by the colour of its corner
  };
  const Case cases[] = {
      {"key Escape\nwait 3\n", kTitle},
      {"key H\nwait 2\nkey Escape\nwait 2\n", kTitle},
      {"key Enter\nwait 2\nkey Escape\nwait 2\n", kTitle},
      {"key H\nwait 2\nkey Enter\nwait 2\nkey Escape\nwait 2\n", kHelp},
      {"key H\nwait 2\nkey Enter\nwait 2\nkey Escape\nwait 2\nkey Escape\nwait 2\n", kTitle},
      // Left by a click, the title still stays when the menu's Escape comes back to it.
      {"click left 5 5\nwait 2\nkey Escape\nwait 3\n", kTitle},
      {"click left 5 5\nwait 2\nkey Escape\nwait 2\nclick left 5 5\nwait 2\n", kMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    HeadlessPlatform platform(ParseScript(c.script, "test script"), "", 1000);
    platform.PlayAsWebPage(true);
    Game game(platform, folder.Dir());
    EXPECT_THROW(RunGame(game), ScriptFinished) << "the program never ends in a web page";
    EXPECT_EQ(platform.Screen().Pixel(1, 1), c.page);
  }
}

// The title page offers the newest autosave of all the folders; its files are checked as a
// load checks them.
TEST_F(FrontScreens, ContinueOffersTheNewestAutosaveAndSaysWhenItCannotLoad) {
  test::WriteText(folder_.Path("modules/names.txt"), "Alpha\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nGamma\n");
  const auto autosave = [&](int index, int32_t turn, int minutesAgo, bool damaged = false) {
    const std::string userstuff = folder_.Path(ScenarioFolder(index) + "/userstuff/");
    std::vector<uint8_t> battle = EncodeScenario(*SampleScenario(turn));
    if (damaged) battle.resize(battle.size() / 2);
    TurnCells turns{};
    turns[1][1] = turn;
    test::WriteBytes(userstuff + "autosave.dat", battle);
    test::WriteBytes(userstuff + "autoturn.dat", EncodeTurnFile(turns));
    std::filesystem::last_write_time(userstuff + "autosave.dat",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
  };
  const auto offer = [&] {
    HeadlessPlatform platform({}, "", 100);
    Game g(platform, folder_.Dir());
    return FindContinueOffer(g);
  };
  EXPECT_FALSE(offer().Shown());
  autosave(23, 7, 5);
  EXPECT_EQ(offer().scenarioIndex, 23);
  EXPECT_EQ(offer().name, "Gamma");
  EXPECT_EQ(offer().turn, 7);
  autosave(1, 3, 1);
  EXPECT_EQ(offer().scenarioIndex, 1);
  EXPECT_EQ(offer().name, "Alpha");
  EXPECT_EQ(offer().turn, 3);
  autosave(kUserFolderIndex, 2, 0, true);
  EXPECT_EQ(offer().scenarioIndex, kUserFolderIndex);
  EXPECT_EQ(offer().name, "User folder");
  EXPECT_NE(offer().problem.find("userstuff/autosave.dat: the file is cut short"), std::string::npos)
      << offer().problem;

  // C on a damaged autosave says why and stays on the title page.
  ScriptedRun refused(folder_.Dir(), "key C\nwait 2\n");
  EXPECT_EQ(refused.world().ScenarioIndex, 0);
  EXPECT_NE(refused.game.notice.text.find("Cannot continue User folder: "), std::string::npos)
      << refused.game.notice.text;
  std::filesystem::remove(folder_.Path("userstuff/autosave.dat"));

  // C, or a click on the line, starts the scenario and loads the autosave in the battle's
  // first frame; the click is still a click on the title.
  for (const char* script : {"key C\nwait 2\n", "click left 400 565\nwait 3\n"}) {
    SCOPED_TRACE(script);
    ScriptedRun run(folder_.Dir(), script);
    EXPECT_EQ(run.world().ScenarioIndex, 1);
    EXPECT_EQ(run.world().StrengthLayer.at(100, 100), 3) << "the autosave's battle";
    EXPECT_EQ(run.world().TurnNumber, 3);
    EXPECT_EQ(run.game.hint.text, "autosave of turn 3 loaded");
    EXPECT_EQ(run.world().TitleClicked, script[0] == 'c' ? 1 : 0);
  }
}

// Y to A's question loads in the battle's next frame; a battle left before then (Escape
// and Y at once) takes nothing of it into the next battle.
TEST_F(FrontScreens, AnAutosaveAnsweredInTheBattleBeforeIsNotLoadedInTheNext) {
  for (int index : {1, 23}) {
    const std::string userstuff = folder_.Path(ScenarioFolder(index) + "/userstuff/");
    TurnCells turns{};
    turns[1][1] = 5;
    test::WriteBytes(userstuff + "autosave.dat", EncodeScenario(*SampleScenario(5)));
    test::WriteBytes(userstuff + "autoturn.dat", EncodeTurnFile(turns));
  }
  const std::string answered = "key Enter\nwait 2\nkey 1\nwait 2\nkey A\nwait 1\nkey Y\n";
  ScriptedRun loaded(folder_.Dir(), answered + "wait 2\n");
  EXPECT_EQ(loaded.world().TurnNumber, 5) << "Y loads";
  ScriptedRun left(folder_.Dir(), answered + "key Escape\nwait 1\nkey Y\nwait 2\nkey Enter\nwait 2\nclick left 500 131\nwait 3\n");
  EXPECT_EQ(left.world().ScenarioIndex, 23);
  EXPECT_EQ(left.world().TurnNumber, 0);
  EXPECT_EQ(left.world().StrengthLayer.at(100, 100), 23) << "the scenario's own start";
}

}  // namespace
}  // namespace pf
