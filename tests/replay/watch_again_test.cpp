#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/script_in_copy.h"

namespace pf {
namespace {

// Plays a script in a copy of the shipped program folder, every frame digested.
ReplayResult Play(const std::string& script) { return test::PlayScriptInCopy(script, true); }

// The digests of `count` frames after the first `from`.
std::vector<uint64_t> Frames(const ReplayResult& r, int64_t from, int64_t count) {
  if (from < 0 || count < 0 || from + count > static_cast<int64_t>(r.frameDigests.size())) return {};
  return {r.frameDigests.begin() + from, r.frameDigests.begin() + from + count};
}

// Scenario 6 (the enemy's columns come on at the farm), its first turn ended and the turn's
// results pages closed.
const std::string kTurnPlayed = "key Enter\nwait 2\nkey 6\nwait 3\nclick left 765 582\nwait 900\nkey Escape\nwait 3\n";

// After the watching: the record of the turn on the board, and the turn's results page.
const std::string kRecordAndResults =
    "key M\nwait 2\nshot board\nwait 1\nkey Space\nwait 2\nshot results\nwait 1\n";

// Backspace shows the last computer turn again, frame for frame, and leaves the battle as
// the key found it: the frame after the watching is the frame a run without the key makes
// right after "before", and the record of the turn and the signs of its shots are those
// of the turn. Escape stops the watching early and leaves the battle the same way.
TEST(WatchAgain, ShowsTheTurnFrameForFrameAndLeavesTheBattleAsItWas) {
  const ReplayResult without = Play(kTurnPlayed + "check before\nwait 1\ncheck after\n" + kRecordAndResults);
  ASSERT_TRUE(without.ok) << without.error;
  ASSERT_EQ(without.computerTurns.size(), 1u);
  const auto [beforeTurn, lastOfTurn] = without.computerTurns[0];
  const int64_t turnFrames = lastOfTurn - beforeTurn;
  ASSERT_GT(turnFrames, 100) << "the computer's turn shows its moves and shots";
  const ReplayCheck& before = test::CheckNamed(without, "before");
  const ReplayCheck& after = test::CheckNamed(without, "after");

  struct Case {
    const char* what;
    std::string keys;
    int64_t framesWatched;
  };
  const Case cases[] = {
      {"the whole turn", "key Backspace\nwait " + std::to_string(turnFrames + 1) + "\n", turnFrames},
      {"stopped by Escape after five frames", "key Backspace\nwait 5\nkey Escape\nwait 1\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayResult with = Play(kTurnPlayed + "check before\n" + c.keys + "check after\n" + kRecordAndResults);
    ASSERT_TRUE(with.ok) << with.error;
    EXPECT_EQ(test::CheckNamed(with, "before"), before);
    ASSERT_EQ(with.computerTurns.size(), 2u);
    EXPECT_EQ(with.computerTurns[1], std::make_pair(before.frames, before.frames + c.framesWatched));
    EXPECT_EQ(Frames(with, before.frames, c.framesWatched), Frames(without, beforeTurn, c.framesWatched));
    const ReplayCheck& watchedAfter = test::CheckNamed(with, "after");
    EXPECT_EQ(watchedAfter.worldHash, after.worldHash);
    EXPECT_EQ(watchedAfter.rngState, after.rngState);
    EXPECT_EQ(watchedAfter.frames, after.frames + c.framesWatched);
    EXPECT_EQ(with.stateHash, without.stateHash);
    EXPECT_EQ(with.shots, without.shots);
  }
}

}  // namespace
}  // namespace pf
