#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "replay.h"
#include "scratch_folder.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Plays a script from start-up in a fresh copy of the shipped program folder, after
// `prepare` has changed the copy; `settingsAfter` receives the settings file as the run
// left it.
ReplayResult Play(const std::string& script, const std::function<void(const fs::path&)>& prepare = {},
                  std::string* settingsAfter = nullptr) {
  ScratchFolder folder(PF_GAME_DIR);
  if (!folder.Ok()) {
    ReplayResult failed;
    failed.error = folder.Error();
    return failed;
  }
  if (prepare) prepare(folder.Dir());
  const fs::path path = fs::path(folder.Dir()) / "test.script";
  WriteText(path, script);
  ReplayResult r = RunReplay(path.string(), folder.Dir(), "");
  if (settingsAfter) *settingsAfter = ReadText(fs::path(folder.Dir()) / "gfx/values.txt");
  return r;
}

std::string Hex(uint64_t digest) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, digest);
  return text;
}

void ExpectSameBattle(const ReplayResult& a, const ReplayResult& b) {
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(a.stateHash, b.stateHash);
  EXPECT_EQ(a.rngState, b.rngState);
  EXPECT_EQ(a.frames, b.frames);
}

// Scenario 1: the rifle platoon moved, the unit marks on (U), the machine guns selected,
// the pointer away from the board; J, when given, comes before the marks are looked at, and
// its words in the control bar have gone by then. Then the machine guns move.
std::string MarksScript(const std::string& keys) {
  return "key Enter\nwait 2\nkey 1\nwait 3\nclick left 312 434\nwait 2\nkey N\nclick left 330 400\nwait 4\n"
         "key U\n" + keys + "click left 372 442\nwait 130\npointer 600 100\nwait 1\nshot marks\nwait 1\n"
         "click left 380 420\nwait 4\n";
}

// J draws the marks with shapes and the selection with brackets; the battle is the same
// with or without them, and the choice is kept on line 8 of the settings file, where the
// next game finds it.
TEST(ShapedMarks, ShowTheMarksByShapeWithoutChangingTheBattle) {
  std::string settings;
  const ReplayResult with = Play(MarksScript("key J\n"), {}, &settings);
  const ReplayResult without = Play(MarksScript(""));
  ExpectSameBattle(with, without);
  ASSERT_EQ(with.shots.size(), 1u);
  ASSERT_EQ(without.shots.size(), 1u);
  EXPECT_NE(with.shots[0].second, without.shots[0].second) << "the shapes show";
  EXPECT_EQ(Hex(with.shots[0].second), "81b823a52452a770");
  EXPECT_NE(settings.find("\nmove preview (P) Y or N: Y\nshaped unit marks (J) Y or N: Y\n"), std::string::npos)
      << settings;

  const ReplayResult kept = Play(MarksScript(""), [](const fs::path& dir) {
    WriteText(dir / "gfx/values.txt", ReadText(dir / "gfx/values.txt") + "P Y\nJ Y\n");
  });
  ExpectSameBattle(kept, without);
  ASSERT_EQ(kept.shots.size(), 1u);
  EXPECT_EQ(kept.shots[0].second, with.shots[0].second) << "line 8 says Y: the game starts with the shapes";
}

// Hollin's goal made the first turn's (in the copy's goals file only): at the end of the
// computer's turn the banner says how the goal came out, then goes after its 240 frames.
// It is pixels only: the battle, the generator and the frames are the same as without it.
TEST(GoalBanner, SaysTheOutcomeAtTheEndOfTheGoalTurnWithoutChangingTheBattle) {
  const std::string script =
      "key Enter\nwait 2\nkey 1\nwait 3\nclick left 765 582\nwait 600\nkey Escape\nwait 2\nshot banner\nwait 1\n"
      "wait 235\nshot last\nwait 1\nshot gone\nwait 1\nclick left 765 582\nwait 600\nkey Escape\nwait 2\n"
      "shot next_turn\nwait 1\n";
  const ReplayResult with = Play(script, [](const fs::path& dir) {
    std::string goals = ReadText(dir / "modules/goals.txt");
    const size_t at = goals.find("\n10 Hollin\n");
    ASSERT_NE(at, std::string::npos) << goals;
    goals.replace(at, 11, "\n1 Hollin\n");
    WriteText(dir / "modules/goals.txt", goals);
  });
  const ReplayResult without = Play(script);
  ExpectSameBattle(with, without);
  ASSERT_EQ(with.shots.size(), 4u);
  ASSERT_EQ(without.shots.size(), 4u);
  EXPECT_NE(with.shots[0].second, without.shots[0].second) << "the banner shows";
  EXPECT_NE(with.shots[1].second, without.shots[1].second) << "for 240 frames";
  EXPECT_EQ(with.shots[2].second, without.shots[2].second) << "and then goes";
  EXPECT_EQ(with.shots[3].second, without.shots[3].second) << "not raised again at the next turn's end";
  EXPECT_EQ(Hex(with.shots[0].second), "dd9172d14fe8431b");
}

}  // namespace
}  // namespace pf
