#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "replay.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// A copy of the laid-out program folder: the save and load keys write and read saved games
// there, never in the player's own folder.
class PlayFolder {
 public:
  PlayFolder() : dir_(fs::temp_directory_path() / ("pf_battle_keys_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::copy(PF_GAME_DIR, dir_, fs::copy_options::recursive);
  }
  ~PlayFolder() { fs::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }
  fs::path SaveOf(int scenario) const { return dir_ / "modules" / ("module" + std::to_string(scenario)) / "userstuff/save.dat"; }
  // Each run starts without a saved game, so no run loads what another saved.
  void ForgetSaves() const {
    for (int s = 1; s <= 9; ++s) {
      fs::remove(SaveOf(s));
      fs::remove(SaveOf(s).parent_path() / "turn.dat");
    }
  }

 private:
  fs::path dir_;
};

ReplayResult Play(const PlayFolder& folder, const std::string& script) {
  folder.ForgetSaves();
  const fs::path path = fs::temp_directory_path() / ("pf_battle_keys_" + std::to_string(::getpid()) + ".script");
  std::ofstream(path) << script;
  ReplayResult r = RunReplay(path.string(), folder.Dir(), "");
  fs::remove(path);
  return r;
}

// Scenario 1 with its rifle platoon selected.
const std::string kRiflesSelected = "key Enter\nwait 2\nkey 1\nwait 3\nclick left 312 434\nwait 2\n";
// The same platoon, moved at once (N) to a point inside its reach.
const std::string kRiflesMoved = kRiflesSelected + "key N\nclick left 330 400\nwait 4\n";
// Rail Junction, and there the tank troop's attack on the anti-tank platoon, up to the
// tick's click.
const std::string kRailJunction = "key Enter\nwait 3\nclick left 300 222\nwait 4\n";
const std::string kTanksAim =
    "click left 273 413\nwait 2\npointer 343 393\nwait 3\nclick right 343 393\nwait 3\nclick left 355 433\n";
const std::string kReport = "pointer 200 585\nwait 2\nshot report\nwait 1\n";

// What the run with the addition must show against the run without it; the state of the
// battle (hash and generator) is always the same.
enum class Expect {
  kSameRun,          // every frame alike: the key is the button's click
  kOtherPicture,     // the same frames but for the marked one, which shows the addition
  // Each shot's 82 frames of dice shown as 10: the run with the addition waits 72 frames
  // less after the tick, and only a throw over by then leaves the same battle.
  kFewerDiceFrames,
  // The computer's last turn watched again for five frames, then stopped by Escape: the
  // run with the addition shows those frames more, and its battle frames are the same.
  kFiveFramesWatched,
};

struct Case {
  const char* what;
  std::string with, without;
  Expect expect;
  std::string untouched = "";  // neither: the battle must differ from it, the key acts
  // The marked frame of the run with the addition that shows it, and its pinned digest.
  std::pair<std::string, uint64_t> pinned = {};
};

TEST(BattleKeys, ChangeNothingOfTheBattleButWhatTheyAreFor) {
  const PlayFolder folder;
  const std::string endTurn = "click left 765 582\nwait 900\nkey Escape\nwait 3\n";
  const std::string farmTurnPlayed = "key Enter\nwait 2\nkey 6\nwait 3\n" + endTurn;
  const Case cases[] = {
      {"O: the reach outline", kRiflesSelected + "key O\nwait 2\npointer 360 380\nwait 2\nshot board\nwait 1\n" +
                                   "key N\nclick left 360 380\nwait 4\n",
       kRiflesSelected + "wait 2\npointer 360 380\nwait 2\nshot board\nwait 1\nkey N\nclick left 360 380\nwait 4\n",
       Expect::kOtherPicture},
      {"T: take back", kRiflesMoved + "pointer 502 582\nkey T\nwait 2\nshot after\nwait 1\n",
       kRiflesMoved + "click left 502 582\nwait 3\nshot after\nwait 1\n", Expect::kSameRun,
       kRiflesMoved + "pointer 502 582\nwait 2\nshot after\nwait 1\n"},
      {"S: save", kRiflesMoved + "pointer 665 582\nkey S\nwait 2\nshot after\nwait 1\n",
       kRiflesMoved + "click left 665 582\nwait 3\nshot after\nwait 1\n", Expect::kSameRun,
       kRiflesMoved + "pointer 665 582\nwait 2\nshot after\nwait 1\n"},
      {"L: load", kRiflesSelected + "click left 665 582\nwait 3\n" + kRiflesMoved.substr(kRiflesSelected.size()) +
                      "pointer 710 582\nkey L\nwait 2\nshot after\nwait 1\n",
       kRiflesSelected + "click left 665 582\nwait 3\n" + kRiflesMoved.substr(kRiflesSelected.size()) +
           "click left 710 582\nwait 3\nshot after\nwait 1\n",
       Expect::kSameRun,
       kRiflesSelected + "click left 665 582\nwait 3\n" + kRiflesMoved.substr(kRiflesSelected.size()) +
           "pointer 710 582\nwait 2\nshot after\nwait 1\n"},
      {"X: end turn", "key Enter\nwait 2\nkey 6\nwait 3\npointer 765 582\nkey X\nwait 899\nkey Escape\nwait 3\n",
       "key Enter\nwait 2\nkey 6\nwait 3\n" + endTurn, Expect::kSameRun,
       "key Enter\nwait 2\nkey 6\nwait 3\npointer 765 582\nwait 899\nkey Escape\nwait 3\n"},
      // The turn's results page, seen 130 frames after the end of turn with W, 890 without.
      {"W: the computer's turn",
       "key Enter\nwait 2\nkey 6\nwait 3\nkey W\nwait 1\nclick left 765 582\nwait 130\nshot results\nwait 770\n"
       "key Escape\nwait 3\n",
       "key Enter\nwait 2\nkey 6\nwait 3\nwait 1\nclick left 765 582\nwait 890\nshot results\nwait 10\n"
       "key Escape\nwait 3\n",
       Expect::kSameRun},
      {"W: the dice of the player's shot", kRailJunction + "key W\nwait 1\n" + kTanksAim + "wait 12\n" + kReport,
       kRailJunction + "wait 1\n" + kTanksAim + "wait 84\n" + kReport, Expect::kFewerDiceFrames},
      // The farm's first turn: four moves, an opportunity shot and a direct shot, both missed.
      {"M: the computer's last turn on the board", farmTurnPlayed + "key M\nwait 2\nshot board\nwait 1\n",
       farmTurnPlayed + "wait 2\nshot board\nwait 1\n", Expect::kOtherPicture, "", {"board", 0xd37644bdf9a5b3f3}},
      // Pressed before there is a turn to show, M only says so: the M after the turn shows it.
      {"M before the first computer turn", "key Enter\nwait 2\nkey 6\nwait 3\nkey M\n" + endTurn +
                                              "key M\nwait 2\nshot board\nwait 1\n",
       farmTurnPlayed + "wait 2\nshot board\nwait 1\n", Expect::kOtherPicture, "", {"board", 0xd37644bdf9a5b3f3}},
      {"Backspace: the computer's last turn again",
       farmTurnPlayed + "key Backspace\nwait 3\nshot watching\nwait 2\nkey Escape\nwait 2\nshot after\nwait 1\n",
       farmTurnPlayed + "wait 2\nshot after\nwait 1\n", Expect::kFiveFramesWatched, "",
       {"watching", 0x2278551724c75808}},
      // Nothing to watch again before the first computer turn of a battle, nor after a load.
      {"Backspace before any computer turn", "key Enter\nwait 2\nkey 6\nwait 3\nkey Backspace\nwait 3\n",
       "key Enter\nwait 2\nkey 6\nwait 3\nwait 3\n", Expect::kSameRun},
      {"Backspace after a load", farmTurnPlayed + "key S\nwait 2\nkey L\nwait 2\nkey Backspace\nwait 3\n",
       farmTurnPlayed + "key S\nwait 2\nkey L\nwait 2\nwait 3\n", Expect::kSameRun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayResult with = Play(folder, c.with);
    const ReplayResult without = Play(folder, c.without);
    ASSERT_TRUE(with.ok) << with.error;
    ASSERT_TRUE(without.ok) << without.error;
    EXPECT_EQ(with.stateHash, without.stateHash);
    EXPECT_EQ(with.rngState, without.rngState);
    switch (c.expect) {
      case Expect::kSameRun: EXPECT_EQ(ReplayReport(with), ReplayReport(without)); break;
      case Expect::kOtherPicture:
        EXPECT_EQ(with.frames, without.frames);
        ASSERT_EQ(with.shots.size(), 1u);
        ASSERT_EQ(without.shots.size(), 1u);
        EXPECT_NE(with.shots[0].second, without.shots[0].second);
        break;
      case Expect::kFewerDiceFrames:
        EXPECT_EQ(with.frames, without.frames - (82 - 10));
        EXPECT_EQ(with.shots, without.shots) << "the same battle report after the shot";
        break;
      case Expect::kFiveFramesWatched:
        EXPECT_EQ(with.frames, without.frames + 5);
        ASSERT_EQ(with.shots.size(), 2u);
        EXPECT_EQ(with.shots[1], without.shots.at(0)) << "the same board after the watching";
        break;
    }
    if (!c.pinned.first.empty()) {
      const auto shot = std::find_if(with.shots.begin(), with.shots.end(),
                                     [&](const auto& s) { return s.first == c.pinned.first; });
      ASSERT_NE(shot, with.shots.end());
      EXPECT_EQ(*shot, c.pinned) << std::hex << "the picture is " << shot->second;
    }
    if (!c.untouched.empty()) {
      const ReplayResult untouched = Play(folder, c.untouched);
      ASSERT_TRUE(untouched.ok) << untouched.error;
      EXPECT_NE(untouched.stateHash, with.stateHash) << "the key did nothing";
    }
  }
}

}  // namespace
}  // namespace pf
