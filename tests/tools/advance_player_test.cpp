#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "advance_player.h"
#include "simulate.h"
#include "../support/program_folder.h"
#include "world/catalogue.h"

namespace pf {
namespace {

using test::ProgramFolder;
using test::ScriptedRun;

// Counters of either side that stand somewhere else than before.
int UnitsMoved(const World& before, const World& after) {
  int moved = 0;
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y <= kBoardBottom; ++y)
      if (IsFriendlyCounter(before.UnitCodeLayer.at(x, y)) && after.UnitCodeLayer.at(x, y) == 0) ++moved;
  return moved;
}

// The advancing player's first turn, played on a battle the game has just started, and the
// clicks it made played as a replay script from the same start in the game's own main loop:
// both give the same game, draw for draw.
TEST(AdvancingPlayer, FirstTurnIsTheGameOfItsOwnClicks) {
  struct Case {
    int index;      // the shipped scenario put into the test folder
    int minMoved;   // friendly counters that walk in the turn, at least
    int minAttacks; // attacks made, at least
  };
  const Case cases[] = {
      {1, 3, 0},   // Hollin Crossroads: the friendly side walks towards the enemy
      {19, 1, 1},  // Rail Junction: the forces touch; units fire, others walk and fire
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scenario " + std::to_string(c.index));
    auto loaded = std::make_unique<World>();
    std::string error;
    ASSERT_TRUE(LoadForSimulation(std::string(PF_GAME_DIR "/") + ScenarioFolder(c.index) + "/userstuff/savedata.dat",
                                  *loaded, &error))
        << error;
    ProgramFolder folder("advance" + std::to_string(c.index));
    folder.AddScenario(1, *loaded);
    const std::string start = "key Enter\nwait 2\nkey 1\nwait 3\n";

    ScriptedRun before(folder.Dir(), start);
    ASSERT_EQ(before.world().ScenarioIndex, 1);
    auto played = std::make_unique<World>(before.world());
    std::string clicks;
    const int attacks = ScriptedPlayerAdvance(*played, &clicks);
    EXPECT_GE(attacks, c.minAttacks);
    EXPECT_GE(UnitsMoved(before.world(), *played), c.minMoved);
    ASSERT_NE(played->rng.State(), before.world().rng.State());

    ScriptedRun replayed(folder.Dir(), start + clicks);
    EXPECT_EQ(replayed.world().rng.State(), played->rng.State()) << clicks;
    EXPECT_EQ(StateHash(replayed.world()), StateHash(*played)) << clicks;
  }
}

}  // namespace
}  // namespace pf
