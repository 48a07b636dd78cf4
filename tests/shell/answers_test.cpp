#include <gtest/gtest.h>

#include <filesystem>

#include "../support/saved_game_fixture.h"
#include "shell/answers.h"
#include "shell/saved_game.h"
#include "world/turn_file.h"

namespace pf {
namespace {

using test::FillBattle;
using test::SaveFolder;
using test::TestName;

// The problems the game's file code reports, cut to what fits the message area.
TEST(ShortReason, KeepsWhyTheSystemRefusedOrTheProblemWithoutItsDetails) {
  struct Case {
    const char* problem;
    const char* reason;
  };
  const Case cases[] = {
      {"cannot open (No such file or directory)", "no such file or directory"},
      {"cannot save (Permission denied)", "permission denied"},
      {"cannot replace (No space left on device); the previous file is kept", "no space left on device"},
      {"cannot save (/f/save.dat: cannot save (File too large)); the previous files are kept", "file too large"},
      {"cannot save or load here (Resource temporarily unavailable)", "resource temporarily"},
      {"is a folder, not a file; the previous files are kept", "is a folder, not a file"},
      {"is a named pipe, not a file the game can read", "is a named pipe"},
      {"is too large (1073741824 bytes; a game file holds at most 67108864)", "is too large"},
      {"the file is cut short: it ends inside the StrengthLayer layer (layer 2 of 10)", "the file is cut short"},
      {"37 bytes, but a turn file is exactly 100 bytes (25 numbers)", "37 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortReason(c.problem), c.reason) << c.problem;
}

// A failed save or load names the file and the reason in the message area, beside the
// notice at the top of the screen that keeps the whole message; a good one names its turn.
TEST(SaveAndLoadAnswers, NameTheTurnOrTheFileAndTheReason) {
  SaveFolder folder(TestName());
  auto g = folder.NewGame();
  FillBattle(g->world, 1);
  g->world.TurnNumber = 4;
  ASSERT_TRUE(SaveGame(*g));
  EXPECT_EQ(g->hint.text, "saved turn 4");
  EXPECT_EQ(g->hint.framesLeft, kHintFrames);
  g->world.TurnNumber = 9;
  ASSERT_TRUE(LoadGame(*g));
  EXPECT_EQ(g->hint.text, "loaded turn 4");
  ASSERT_TRUE(AutoSave(*g));
  ASSERT_TRUE(LoadGame(*g, SaveSlot::kAuto));
  EXPECT_EQ(g->hint.text, "autosave of turn 4 loaded");

  test::WriteBytes(folder.TurnPath(), std::vector<uint8_t>(37, 0));
  EXPECT_FALSE(LoadGame(*g));
  EXPECT_EQ(g->hint.text, "not loaded: turn.dat\n37 bytes");
  EXPECT_NE(g->notice.text.find(folder.TurnPath() + ": 37 bytes, but"), std::string::npos) << g->notice.text;

  std::filesystem::remove(folder.Userstuff() + "/autosave.dat");
  EXPECT_FALSE(LoadGame(*g, SaveSlot::kAuto));
  EXPECT_EQ(g->hint.text, "not loaded: autosave.dat\nno such file or directory");

  std::filesystem::remove(folder.SavePath());
  std::filesystem::create_directory(folder.SavePath());
  EXPECT_FALSE(SaveGame(*g));
  EXPECT_EQ(g->hint.text, "not saved: save.dat\nis a folder, not a file");
  EXPECT_EQ(g->world.TurnNumber, 4) << "the loads that failed changed nothing";
}

// A asks only about an autosave that would load; one that would not is answered as the
// failed load, without a question.
TEST(AutosaveQuestion, AsksWithTheAutosavesTurnOrSaysWhyItCannotLoad) {
  SaveFolder folder(TestName());
  auto g = folder.NewGame();
  FillBattle(g->world, 2);
  AskToLoadAutosave(*g);
  EXPECT_FALSE(g->autosaveQuestion.open);
  EXPECT_EQ(g->hint.text, "not loaded: autosave.dat\nno such file or directory");
  EXPECT_NE(g->notice.text.find("Cannot load the autosave: " + folder.Userstuff() + "/autosave.dat"),
            std::string::npos)
      << g->notice.text;

  g->world.TurnNumber = 7;
  ASSERT_TRUE(AutoSave(*g));
  g->world.TurnNumber = 8;
  const uint64_t hash = StateHash(g->world);
  AskToLoadAutosave(*g);
  EXPECT_TRUE(g->autosaveQuestion.open);
  EXPECT_EQ(g->autosaveQuestion.turn, 7);
  EXPECT_EQ(StateHash(g->world), hash) << "asking reads the files only";
}

}  // namespace
}  // namespace pf
