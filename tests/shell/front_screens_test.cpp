#include <gtest/gtest.h>

#include <optional>

#include "../support/program_folder.h"
#include "../support/screen_text.h"
#include "shell/battle_start.h"
#include "shell/front_screens.h"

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
TEST(StartUp, MissingPicturesAreAllNamedAndTheProgramStops) {
  for (const bool inAdvance : {false, true}) {
    SCOPED_TRACE(inAdvance ? "decoded in advance" : "decoded at the start");
    ProgramFolder folder("missing_pictures");
    std::filesystem::remove(folder.Path("gfx/title1.png"));
    std::filesystem::remove(folder.Path("gfx/redsix.png"));
    std::optional<CatalogueInAdvance> catalogue;
    if (inAdvance) catalogue.emplace(folder.Dir());
    ::testing::internal::CaptureStderr();
    ScriptedRun run(folder.Dir(), "wait 1\n", catalogue ? &*catalogue : nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.exitCode, 1);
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

}  // namespace
}  // namespace pf
