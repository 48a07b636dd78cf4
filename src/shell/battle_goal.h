#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/frames.h"

namespace pf {

struct Game;

// Each scenario's briefing sets a goal: places to take or hold by the end of a given turn.
// When the battle's turn counter reaches that turn at the end of a computer turn, a banner
// over the board says how the goal came out, from the score and the objectives held as the
// turn left them. The battle goes on as before: the goal is the briefing's yardstick, not
// an end of the battle. The banner only reads the world and draws, in the battle frame.

struct ScenarioGoal {
  int turn = 0;                     // the turn whose end decides it (the briefing's "turns")
  std::vector<std::string> places;  // the places it names, as the map labels them
};

// The goals ship in modules/goals.txt, one line per scenario in menu order (A1..A9, B1..B9,
// C1..C9): the turn, a space, then the places separated by "|" ("25 Ashby|Gibbet
// Hill|the Crossway"). Lines starting with "#" are comments.
std::string GoalsFileText(const std::vector<ScenarioGoal>& inMenuOrder);
// Reads that file into goals by scenario index; false with a message naming the file and
// the line when it is damaged (the goals are then all left out).
bool ParseGoals(const std::vector<uint8_t>& bytes, const std::string& fileName, std::map<int, ScenarioGoal>* goals,
                std::string* error);

// How the goal came out, by this rule, in this order:
// - met: a score of +50 or more, and more objectives held than the enemy holds;
// - failed: a score of -50 or less;
// - undecided: anything else.
enum class GoalOutcome { kMet, kFailed, kUndecided };
GoalOutcome DecideGoal(int32_t score, int32_t objectivesHeld, int32_t enemyObjectivesHeld);

// How the battle stood when a turn ended.
struct GoalTurnEnd {
  int32_t turn = 0, score = 0, held = 0, enemyHeld = 0;
};

// "Goal met: Hollin is yours", "Goal met: Ashby, Gibbet Hill and the Crossway are yours",
// "Goal failed", "Goal undecided". The banner shows at most kGoalBannerColumns characters
// a line.
constexpr size_t kGoalBannerColumns = 98;
std::string GoalOutcomeText(const ScenarioGoal& goal, GoalOutcome outcome);
// The banner's second line: "End of turn 10: score +60, objectives held 1 to 0. The battle goes on."
std::string GoalFactsText(const GoalTurnEnd& end);
// A line for a page that lists the battle's turns: "Goal of turn 10: Goal met: Hollin is
// yours (score +60, objectives held 1 to 0)"; empty when `end` is not the end of the
// goal's turn.
std::string GoalOutcomeLine(const ScenarioGoal& goal, const GoalTurnEnd& end);
// The same for the battle being played: empty until the end of its goal's turn has been
// played in this battle, and while the battle is back before that turn (a take-back of
// that turn, or a load).
std::string GoalOutcomeLine(const Game& g);
// The line for the statistics page: the battle's own, or the goal turn's record in its
// statistics (a battle loaded after its goal turn).
std::string GoalLineOfRecord(Game& g);

// What the game keeps about the goals.
struct GoalWatch {
  std::map<int, ScenarioGoal> goals;   // by scenario index, from modules/goals.txt
  std::string problemShown;            // the last message about that file, said once
  int scenario = 0;                    // the battle whose goal turn ended last, and how
  std::optional<GoalTurnEnd> decided;
  int bannerFrames = 0;                // frames the banner still shows
};
constexpr int kGoalBannerFrames = 240;

// Reads modules/goals.txt at start-up; a damaged or missing file is said, and no battle
// shows the banner.
void ReadGoals(Game& g);
// A new battle: nothing of the last one's goal shows.
void ForgetGoalTurn(Game& g);
// After every end of turn: at the end of the goal's turn the banner is raised, each time
// that end is played (after a take-back too).
void WatchGoalTurn(Game& g);
// The banner while it lasts, and while the battle stands at the end of the goal's turn;
// one frame of it is used up.
void DrawGoalBanner(Game& g, Sketch& s);

}  // namespace pf
