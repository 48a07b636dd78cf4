#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/script_in_copy.h"

namespace pf {
namespace {

// Scenario 6 (Miller's Farm) with two turns played and their results pages closed, so that
// the statistics hold turns with shots of both sides.
const std::string kEndTurn = "click left 765 582\nwait 900\nkey Escape\nwait 3\n";
const std::string kTwoTurns = "key Enter\nwait 2\nkey 6\nwait 3\n" + kEndTurn + kEndTurn;

// The statistics page (key G) shows frames of its own and none of the battle's: the battle
// after it is the battle a run without it has after as many frames of the battle, world and
// generator alike, and the next computer turn plays out the same. G, Escape and a click
// close it.
TEST(StatisticsPage, ShowsFramesOfItsOwnAndChangesNothingOfTheBattle) {
  struct Case {
    const char* what;
    std::string page, battle;  // with the page open, and the battle's frames it stands for
    int64_t pageFrames;
    bool pinned = false;  // its shot "stats" is the page's pinned picture
  };
  const Case cases[] = {
      {"opened and closed with G", "key G\nwait 3\nshot stats\nwait 2\nkey G\nwait 2\n", "wait 2\n", 5, true},
      {"closed with Escape", "key G\nwait 3\nkey Escape\nwait 2\n", "wait 2\n", 3},
      // The click's release is waited for on the page, so the battle does not take it.
      {"closed with a click", "key G\nwait 3\nclick left 400 300\nwait 3\n", "pointer 400 300\nwait 2\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string after = "check after\n" + kEndTurn + "check end\n";
    const ReplayResult with = test::PlayScriptInCopy(kTwoTurns + "check before\n" + c.page + after);
    const ReplayResult without = test::PlayScriptInCopy(kTwoTurns + "check before\n" + c.battle + after);
    ASSERT_TRUE(with.ok) << with.error;
    ASSERT_TRUE(without.ok) << without.error;
    EXPECT_EQ(test::CheckNamed(with, "before"), test::CheckNamed(without, "before"));
    for (const char* name : {"after", "end"}) {
      SCOPED_TRACE(name);
      const ReplayCheck &a = test::CheckNamed(with, name), &b = test::CheckNamed(without, name);
      EXPECT_EQ(a.worldHash, b.worldHash);
      EXPECT_EQ(a.rngState, b.rngState);
      EXPECT_EQ(a.frames, b.frames + c.pageFrames);
    }
    EXPECT_EQ(with.stateHash, without.stateHash);
    EXPECT_EQ(with.rngState, without.rngState);
    if (!c.pinned) continue;
    // The page itself: the chart of two turns, the table and the luck of both sides.
    const auto shot =
        std::find_if(with.shots.begin(), with.shots.end(), [](const auto& s) { return s.first == "stats"; });
    ASSERT_NE(shot, with.shots.end());
    EXPECT_EQ(shot->second, 0x26b98c38ffcc3b1bull) << std::hex << "the page is " << shot->second;
  }
}

}  // namespace
}  // namespace pf
