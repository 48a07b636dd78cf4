#include "shell/battle_goal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "../support/program_folder.h"
#include "platform/headless_platform.h"
#include "shell/game.h"
#include "world/catalogue.h"

namespace pf {
namespace {

const ScenarioGoal kHollin{10, {"Hollin"}};
const ScenarioGoal kHeath{25, {"Ashby", "Gibbet Hill", "the Crossway"}};

// The rule on the ends of turn it must tell apart: the score's two thresholds, ties and
// leads in the objectives, and the places named as the goal names them.
TEST(GoalRule, DecidesFromTheScoreAndTheObjectivesHeldAtTheGoalTurn) {
  struct Case {
    int32_t score, held, enemyHeld;
    const ScenarioGoal* goal;
    const char* text;
  };
  const Case cases[] = {
      {50, 1, 0, &kHollin, "Goal met: Hollin is yours"},
      {100, 3, 0, &kHeath, "Goal met: Ashby, Gibbet Hill and the Crossway are yours"},
      {60, 2, 1, &kHeath, "Goal met: Ashby, Gibbet Hill and the Crossway are yours"},
      {45, 3, 0, &kHeath, "Goal undecided"},  // the objectives without the score
      {100, 1, 1, &kHollin, "Goal undecided"},  // a tie holds nothing
      {100, 0, 0, &kHollin, "Goal undecided"},
      {0, 0, 0, &kHollin, "Goal undecided"},
      {-45, 0, 1, &kHollin, "Goal undecided"},
      {-50, 2, 0, &kHollin, "Goal failed"},  // the objectives do not make up for the losses
      {-100, 0, 3, &kHeath, "Goal failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " " + std::to_string(c.held) + ":" + std::to_string(c.enemyHeld));
    EXPECT_EQ(GoalOutcomeText(*c.goal, DecideGoal(c.score, c.held, c.enemyHeld)), c.text);
    const GoalTurnEnd end{c.goal->turn, c.score, c.held, c.enemyHeld};
    EXPECT_EQ(GoalOutcomeLine(*c.goal, end), "Goal of turn " + std::to_string(c.goal->turn) + ": " + c.text +
                                                   " (score " + (c.score > 0 ? "+" : "") + std::to_string(c.score) +
                                                   ", objectives held " + std::to_string(c.held) + " to " +
                                                   std::to_string(c.enemyHeld) + ")");
  }
  EXPECT_EQ(GoalOutcomeLine(kHollin, GoalTurnEnd{9, 100, 1, 0}), "") << "not the goal's turn";
  EXPECT_EQ(GoalFactsText(GoalTurnEnd{10, 60, 1, 0}),
            "End of turn 10: score +60, objectives held 1 to 0. The battle goes on.");
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The file the game ships reads back as written; a damaged one is refused whole, with the
// file and the line named.
TEST(GoalsFile, ReadsWhatIsShippedAndRefusesDamage) {
  std::vector<ScenarioGoal> shipped(ScenarioIndexes().size(), kHollin);
  shipped[18] = kHeath;  // C1
  std::map<int, ScenarioGoal> read;
  std::string error;
  ASSERT_TRUE(ParseGoals(Bytes(GoalsFileText(shipped)), "goals.txt", &read, &error)) << error;
  EXPECT_EQ(read.at(21).places, kHeath.places);
  EXPECT_EQ(read.at(21).turn, 25);
  EXPECT_EQ(read.at(29).places, kHollin.places);

  std::string good;
  for (size_t i = 1; i < ScenarioIndexes().size(); ++i) good += "10 Hollin\n";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"", "goals.txt: has 0 goals, needs one for each of the 27 scenarios"},
      {good, "goals.txt: has 26 goals"},
      {good + "10 Hollin\n10 Hollin\n", "goals.txt: line 28: one goal more than the 27 scenarios"},
      {"0 Hollin\n" + good, "goals.txt: line 1: starts with '0' where the goal's turn"},
      {"# a comment\n100 Hollin\n" + good, "goals.txt: line 2: starts with '100'"},
      {"ten Hollin\n" + good, "goals.txt: line 1: starts with 'ten'"},
      {"10\n" + good, "goals.txt: line 1: names an empty place"},
      {"10 Hollin||Ashby\n" + good, "goals.txt: line 1: names an empty place"},
      {"10 Hol\x01lin\n" + good, "goals.txt: line 1: names a place with a character the font cannot draw"},
      {"\n" + good, "goals.txt: line 1: starts with ''"},
      {"10 " + std::string(300, 'x') + "\n" + good, "goals.txt: line 1: longer than 200 characters"},
  };
  for (const Case& c : cases) {
    std::map<int, ScenarioGoal> kept = {{1, kHollin}};
    EXPECT_FALSE(ParseGoals(Bytes(c.text), "goals.txt", &kept, &error)) << c.message;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_EQ(kept.size(), 1u) << "nothing read from a damaged file is used";
  }
  // Line ends of either kind, comments anywhere.
  ASSERT_TRUE(ParseGoals(Bytes("# goals\r\n" + good + "# the last\r\n12 Pike Wood\r\n"), "goals.txt", &read, &error))
      << error;
  EXPECT_EQ(read.at(29).turn, 12);
  EXPECT_EQ(read.at(29).places, std::vector<std::string>{"Pike Wood"});
}

// A friendly counter holding the objective at (400, 300): the board of the tests below.
void HoldObjective(World& w) {
  w.TerrainLayer.Write(400, 300) = kObjective;
  w.UnitCodeLayer.Write(390, 290) = 2;
}

// The end of the goal's turn raises the banner for 240 frames, each time it is played; the
// outcome is read without storing anything in the world, and its line lasts while the battle
// stands at or past that turn.
TEST(GoalTurn, RaisesTheBannerAtTheEndOfTheGoalTurnAndChangesNothing) {
  HeadlessPlatform platform({}, "", 10);
  Game g(platform, "");
  g.goal.goals[1] = ScenarioGoal{3, {"Hollin"}};
  World& w = g.world;
  HoldObjective(w);
  w.ScenarioIndex = 1;
  w.Score = 60;
  w.ObjectivesHeld = 7;  // as the report left them last: not the goal's to change
  w.TurnNumber = 2;
  WatchGoalTurn(g);
  EXPECT_EQ(g.goal.bannerFrames, 0) << "not the goal's turn";
  EXPECT_EQ(GoalOutcomeLine(g), "");

  w.TurnNumber = 3;
  const uint64_t before = StateHash(w);
  WatchGoalTurn(g);
  EXPECT_EQ(StateHash(w), before);
  EXPECT_EQ(w.ObjectivesHeld, 7);
  EXPECT_EQ(g.goal.bannerFrames, kGoalBannerFrames);
  EXPECT_EQ(GoalOutcomeLine(g), "Goal of turn 3: Goal met: Hollin is yours (score +60, objectives held 1 to 0)");

  w.TurnNumber = 4;
  EXPECT_NE(GoalOutcomeLine(g), "") << "it stays once decided";
  w.TurnNumber = 2;  // the goal's turn taken back
  EXPECT_EQ(GoalOutcomeLine(g), "");
  w.TurnNumber = 3;  // and played again, with another outcome
  w.Score = -50;
  g.goal.bannerFrames = 0;
  WatchGoalTurn(g);
  EXPECT_EQ(g.goal.bannerFrames, kGoalBannerFrames);
  EXPECT_EQ(GoalOutcomeLine(g), "Goal of turn 3: Goal failed (score -50, objectives held 1 to 0)");

  w.ScenarioIndex = 2;  // another scenario, whose goal turn has not been played
  EXPECT_EQ(GoalOutcomeLine(g), "");
  ForgetGoalTurn(g);
  w.ScenarioIndex = 1;
  EXPECT_EQ(GoalOutcomeLine(g), "");
  EXPECT_EQ(g.goal.bannerFrames, 0);
}

// A sketch that keeps the coloured texts it is asked to draw.
class TextSketch : public Sketch {
 public:
  void Picture(Pic, int, int) override {}
  void Counter(int32_t, int, int) override {}
  void Label(std::string_view, int, int) override {}
  void Segment(int, int, int, int) override {}
  void ColourLabel(std::string_view text, int, int, uint32_t) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

// The banner lasts its frames while the battle stands at the end of the goal's turn.
TEST(GoalTurn, BannerSaysTheOutcomeForItsFramesThenGoes) {
  HeadlessPlatform platform({}, "", 10);
  Game g(platform, "");
  g.goal.goals[1] = ScenarioGoal{3, {"Hollin"}};
  HoldObjective(g.world);
  g.world.ScenarioIndex = 1;
  g.world.TurnNumber = 3;
  g.world.Score = 100;
  WatchGoalTurn(g);
  for (int frame = 1; frame <= kGoalBannerFrames + 1; ++frame) {
    TextSketch s;
    DrawGoalBanner(g, s);
    if (frame <= kGoalBannerFrames) {
      const std::vector<std::string> said = {"Goal met: Hollin is yours",
                                             "End of turn 3: score +100, objectives held 1 to 0. The battle goes on."};
      ASSERT_EQ(s.texts, said) << frame;
    } else {
      EXPECT_TRUE(s.texts.empty());
    }
  }
  // Raised again, it goes at once when the battle leaves the goal's turn, either way.
  for (const int32_t turn : {4, 2}) {
    g.world.TurnNumber = 3;
    WatchGoalTurn(g);
    g.world.TurnNumber = turn;
    TextSketch s;
    DrawGoalBanner(g, s);
    EXPECT_TRUE(s.texts.empty()) << turn;
    g.world.TurnNumber = 3;
    DrawGoalBanner(g, s);
    EXPECT_TRUE(s.texts.empty()) << "not back when the turn comes back: " << turn;
  }
}

// A program folder whose goals file is missing or damaged still plays; the player is told
// once, and no banner is raised.
TEST(GoalsFile, ADamagedFileIsSaidOnceAndRaisesNoBanner) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pf_goals_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  HeadlessPlatform platform({}, "", 10);
  Game g(platform, dir.string());
  ReadGoals(g);
  EXPECT_NE(g.notice.text.find("modules/goals.txt"), std::string::npos) << g.notice.text;
  test::WriteText((dir / "modules/goals.txt").string(), "10 Hollin\nbad\n");
  ReadGoals(g);
  EXPECT_NE(g.notice.text.find("goals.txt: line 2: starts with 'bad'"), std::string::npos) << g.notice.text;
  g.notice = Notice{};
  ReadGoals(g);
  EXPECT_EQ(g.notice.text, "") << "said once";
  g.world.ScenarioIndex = 1;
  g.world.TurnNumber = 10;
  WatchGoalTurn(g);
  EXPECT_EQ(g.goal.bannerFrames, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pf
