/*
 * Tests the preview tool command by running it with arguments, capturing what it prints on stdout
 * and stderr, and checking its one-line report against the same walk and fire odds worked out
 * in-process on the loaded battle. Accepted cases must match a fixed output form field by field.
 * Refused cases must print nothing on stdout, exit with 1 for a problem with the battle or the
 * selection and 2 for bad arguments, and put one line on stderr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "board/board_upkeep.h"
#include "combat/move_preview.h"
#include "combat/opportunity_odds.h"
#include "preview.h"
#include "simulate.h"
#include "world/catalogue.h"

namespace pf {
namespace {

// Builds the path of a shipped battle's save file under the game folder, inside the folder that
// ScenarioFolder gives for the index.
std::string ShippedBattle(int index) {
  return std::string(PF_GAME_DIR "/") + ScenarioFolder(index) + "/userstuff/savedata.dat";
}

struct ToolRun {
  int code;
  std::string out, err;
};

// Both captures have to start before PreviewCommand runs and be read back after it, so everything
// the command prints lands in the returned ToolRun instead of the test's own output.
ToolRun RunPreview(const std::vector<std::string>& args) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ToolRun r;
  r.code = PreviewCommand(args);
  r.out = ::testing::internal::GetCapturedStdout();
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

// Rail Junction: the two forces stand close enough for the computer's units to fire at a
// unit that walks towards them.
constexpr int kRailJunction = 19;

TEST(PreviewCommand, PrintsWhereTheWalkEndsAndTheOddsThere) {
  struct Case {
    int selX, selY, toX, toY;
    bool underFire;  // some shooter can hit it where it stops
  };
  const Case cases[] = {
      {250, 340, 320, 353, true},
      {330, 460, 400, 420, true},
      {260, 400, 343, 400, true},  // stops beside an enemy counter's anchor
      {160, 380, 175, 345, false},  // the pointer over another friendly counter
      {20, 450, 40, 430, false},
  };
  const std::string file = ShippedBattle(kRailJunction);
  // regex_match must cover the whole of stdout, so any extra output fails the case; the hit chance
  // is printed with four decimals.
  const std::regex form(
      R"(preview stop (\d+) (\d+) reason (arrives|wall|movement|blocked|onto) shooters (\d+) hit ([01]\.\d{4})\n)");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selX) + "," + std::to_string(c.selY) + " to " + std::to_string(c.toX) + "," +
                 std::to_string(c.toY));
    const ToolRun r = RunPreview({file, "--sel", std::to_string(c.selX), std::to_string(c.selY), "--to",
                              std::to_string(c.toX), std::to_string(c.toY), "--rng", "77"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, form)) << r.out;

    // The same battle, the unit picked and the pointer put there for one frame's upkeep.
    auto w = std::make_unique<World>();
    std::string error;
    ASSERT_TRUE(LoadForSimulation(file, *w, &error)) << error;
    // The selection is set as a click would leave it: the anchor, plus the unit code read from the
    // unit layer there.
    w->SelX = c.selX, w->SelY = c.selY, w->SelCode = w->UnitCodeLayer.at(c.selX, c.selY);
    w->ActiveHqRadius = w->HqRadius;
    // One frame of upkeep with the pointer at the target is what puts the board into move mode,
    // which the next assertion checks before the walk is previewed.
    BoardUpkeep(*w, BoardVariant::kBattle, {c.toX, c.toY, w->LastWheel});
    ASSERT_EQ(w->MoveMode, 1);
    const WalkPreview walk = PreviewWalk(*w, c.toX, c.toY);
    // The odds are taken from the selected anchor to where the walk stops, not to the pointer, so
    // a walk cut short is judged at its real end.
    const OpportunityOdds odds = OpportunityOddsAt(*w, c.selX, c.selY, walk.stopX, walk.stopY);

    EXPECT_EQ(std::stoi(m[1]), walk.stopX);
    EXPECT_EQ(std::stoi(m[2]), walk.stopY);
    EXPECT_EQ(m[3], WalkEndWord(walk.end));
    EXPECT_EQ(std::stoul(m[4]), odds.shooters.size());
    // A tolerance of 0.00005 is half of the last printed decimal, so it allows only the rounding
    // to four places.
    EXPECT_NEAR(std::stod(m[5]), odds.hit, 0.00005);
    EXPECT_EQ(odds.hit > 0, c.underFire);
  }
}

TEST(PreviewCommand, RefusesWhatNoClickWouldMove) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* problem;  // in the one line on stderr
  };
  const std::string rail = ShippedBattle(kRailJunction), farm = ShippedBattle(6);
  const std::string missing = std::string(PF_GAME_DIR) + "/no-such-battle.dat";
  const Case cases[] = {
      {{rail, "--sel", "1", "1", "--to", "20", "20"}, 1, "no friendly unit is anchored at 1,1"},
      {{rail, "--sel", "330", "380", "--to", "343", "400"}, 1, "no friendly unit is anchored at 330,380"},
      {{farm, "--sel", "320", "220", "--to", "343", "243"}, 1, "(code 13) is a fixed unit"},
      {{rail, "--sel", "220", "520", "--to", "500", "400"}, 1, "outside the reach of the unit at 220,520"},
      {{rail, "--sel", "20", "450", "--to", "40", "550"}, 1, "outside the move area"},
      {{missing, "--sel", "20", "450", "--to", "40", "430"}, 1, "cannot open"},
      {{rail, "--sel", "20", "450"}, 2, "usage: pixelfront-tool preview"},
      {{rail, "--sel", "20", "x", "--to", "40", "430"}, 2, "usage: pixelfront-tool preview"},
      {{rail, "--sel", "20", "450", "--to", "40", "430", "--rng", "0"}, 2, "usage: pixelfront-tool preview"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const ToolRun r = RunPreview(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    // Exit code 1 errors name the battle file first, as "error: <path>: ", so they must start with
    // that text; usage errors (code 2) are not held to it.
    if (c.code == 1) {
      EXPECT_EQ(r.err.find("error: " + c.args[0] + ": "), 0u) << r.err;
    }
    // The first newline must be the last character, so stderr holds one message line ending in a
    // newline.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

}  // namespace
}  // namespace pf
