/*
 * Reads each scenario's goal from a text file, judges at the end of the goal's turn whether it was
 * met, and reports that as a timed banner and as lines for pages that list turns. ReadGoals parses
 * the file once into GoalWatch.goals, keyed by scenario index. WatchGoalTurn runs after each end
 * of turn: at the goal's turn it records the standing in GoalWatch.decided and starts the banner's
 * frame count. DrawGoalBanner spends one frame of that count per call and drops the banner once
 * the world's turn or scenario no longer matches the record. ForgetGoalTurn clears the record for
 * a new battle, and the GoalOutcomeLine overloads and GoalLineOfRecord turn the record, or the
 * turn statistics, into text.
 */
#include "shell/battle_goal.h"

#include <algorithm>

#include "platform/files.h"
#include "shell/battle_report.h"
#include "shell/game.h"
#include "world/catalogue.h"

namespace pf {

namespace {

// ReadGoals passes this through g.Path both to read the file and to name it in every error
// message.
constexpr char kGoalsFile[] = "modules/goals.txt";
// Checked before anything else, so an overlong line is refused even when it is otherwise well
// formed.
constexpr size_t kLongestGoalLine = 200;

constexpr uint32_t kBannerGold = 0xFFF0D890u;
constexpr uint32_t kBannerPale = 0xFFE8E8E0u;
constexpr uint32_t kBannerGround = 0xE0101820u;  // dark, with a little of the board showing through
// In the upper third of the board, below where a notice stands, so that the middle of the
// board, where most goals lie, stays in sight.
constexpr int kBannerTop = 72, kBannerHeight = 60;

// Only positive values get a sign added: 60 gives "+60", 0 gives "0" and -20 gives "-20".
std::string Signed(int32_t v) { return (v > 0 ? "+" : "") + std::to_string(v); }

// "A", "A and B", "A, B and C".
std::string JoinPlaces(const std::vector<std::string>& places) {
  // Every name after the first gets a separator, and the last one gets " and ": three places give
  // "A, B and C", two give "A and B", one gives "A" alone.
  std::string text;
  for (size_t i = 0; i < places.size(); ++i) {
    if (i > 0) text += i + 1 == places.size() ? " and " : ", ";
    text += places[i];
  }
  return text;
}

// On false, problem holds a short phrase that ParseGoals prefixes with the file name and line;
// goal may already be partly filled, but ParseGoals then discards it.
bool ParseGoalLine(const std::string& line, ScenarioGoal* goal, std::string* problem) {
  if (line.size() > kLongestGoalLine) {
    *problem = "longer than " + std::to_string(kLongestGoalLine) + " characters";
    return false;
  }
  // With no space the whole line is read as the turn, and rest below is empty.
  const size_t space = line.find(' ');
  const std::string turn = line.substr(0, space);
  const bool digits = std::all_of(turn.begin(), turn.end(), [](char c) { return c >= '0' && c <= '9'; });
  // The turn must be one or two digits and not zero: "25" passes; "0", "100", "2a" and a blank
  // line fail. The digit check runs first, so stoi never sees a non-digit or an overflow.
  if (turn.empty() || turn.size() > 2 || !digits || std::stoi(turn) < 1) {
    *problem = "starts with '" + turn.substr(0, 12) + "' where the goal's turn, 1 to 99, should stand";
    return false;
  }
  goal->turn = std::stoi(turn);
  goal->places.clear();
  // The places are split on '|', and bar is clamped to rest.size() so the last piece runs to the
  // end. The loop goes on while at <= size, so an empty rest or a trailing '|' yields one empty
  // piece and fails: "25" alone and "25 Ashby|" are both refused.
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  size_t at = 0;
  do {
    const size_t bar = std::min(rest.find('|', at), rest.size());
    const std::string place = rest.substr(at, bar - at);
    // Only printable ASCII, codes 32 to 126, is accepted.
    if (place.empty() || !std::all_of(place.begin(), place.end(), [](char c) { return c >= 32 && c <= 126; })) {
      *problem = place.empty() ? "names an empty place" : "names a place with a character the font cannot draw";
      return false;
    }
    goal->places.push_back(place);
    at = bar + 1;
  } while (at <= rest.size());
  return true;
}

}  // namespace

// Writes the format that ParseGoals reads, after two comment lines. Goals go out in the order
// given, so the vector must be in menu order for the file to read back onto the same scenarios.
std::string GoalsFileText(const std::vector<ScenarioGoal>& inMenuOrder) {
  std::string text =
      "# The briefings' goals, one line a scenario in menu order (A1..A9, B1..B9, C1..C9): the\n"
      "# turn whose end decides the goal, a space, then the places it names, separated by |.\n";
  for (const ScenarioGoal& goal : inMenuOrder) {
    text += std::to_string(goal.turn) + " ";
    for (size_t i = 0; i < goal.places.size(); ++i) text += (i ? "|" : "") + goal.places[i];
    text += "\n";
  }
  return text;
}

// Non-comment lines are matched to ScenarioIndexes() in turn: the nth one becomes the goal of the
// nth index. On any error *goals is left as it was.
bool ParseGoals(const std::vector<uint8_t>& bytes, const std::string& fileName, std::map<int, ScenarioGoal>* goals,
                std::string* error) {
  const std::vector<int>& indexes = ScenarioIndexes();
  std::map<int, ScenarioGoal> read;
  const std::string text(bytes.begin(), bytes.end());
  size_t at = 0;
  // lineNumber counts every line, comments included, so messages match what an editor shows. A
  // final newline adds no empty line, because at then moves past the end. A blank line is not
  // skipped and fails in ParseGoalLine.
  for (int lineNumber = 1; at < text.size(); ++lineNumber) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Lines ending in CRLF are read the same as LF lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('#')) continue;
    const std::string where = fileName + ": line " + std::to_string(lineNumber) + ": ";
    // This is checked before the line is parsed, so a surplus line is reported even when it is
    // well formed.
    if (read.size() == indexes.size()) {
      *error = where + "one goal more than the " + std::to_string(indexes.size()) + " scenarios of the menu";
      return false;
    }
    ScenarioGoal goal;
    std::string problem;
    if (!ParseGoalLine(line, &goal, &problem)) {
      *error = where + problem;
      return false;
    }
    read[indexes[read.size()]] = std::move(goal);
  }
  if (read.size() < indexes.size()) {
    *error = fileName + ": has " + std::to_string(read.size()) + " goals, needs one for each of the " +
             std::to_string(indexes.size()) + " scenarios of the menu";
    return false;
  }
  *goals = std::move(read);
  return true;
}

// Examples: a score of 60 with 1 objective to 0 is met; 60 with 1 to 1 is undecided; -50 is failed
// whatever the objectives.
GoalOutcome DecideGoal(int32_t score, int32_t objectivesHeld, int32_t enemyObjectivesHeld) {
  if (score >= 50 && objectivesHeld > enemyObjectivesHeld) return GoalOutcome::kMet;
  if (score <= -50) return GoalOutcome::kFailed;
  return GoalOutcome::kUndecided;
}

std::string GoalOutcomeText(const ScenarioGoal& goal, GoalOutcome outcome) {
  switch (outcome) {
    case GoalOutcome::kMet:
      // The verb follows the count: one place gives "is yours", two or more give "are yours".
      return "Goal met: " + JoinPlaces(goal.places) + (goal.places.size() > 1 ? " are" : " is") + " yours";
    case GoalOutcome::kFailed: return "Goal failed";
    case GoalOutcome::kUndecided: return "Goal undecided";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

std::string GoalFactsText(const GoalTurnEnd& end) {
  return "End of turn " + std::to_string(end.turn) + ": score " + Signed(end.score) + ", objectives held " +
         std::to_string(end.held) + " to " + std::to_string(end.enemyHeld) + ". The battle goes on.";
}

std::string GoalOutcomeLine(const ScenarioGoal& goal, const GoalTurnEnd& end) {
  // The line is empty unless end is exactly the goal's turn.
  if (end.turn != goal.turn) return "";
  return "Goal of turn " + std::to_string(goal.turn) + ": " +
         GoalOutcomeText(goal, DecideGoal(end.score, end.held, end.enemyHeld)) + " (score " + Signed(end.score) +
         ", objectives held " + std::to_string(end.held) + " to " + std::to_string(end.enemyHeld) + ")";
}

std::string GoalOutcomeLine(const Game& g) {
  const GoalWatch& watch = g.goal;
  const auto goal = watch.goals.find(watch.scenario);
  // The line is empty when nothing has been recorded, when the recorded scenario has no goal or is
  // not the one loaded, or when the world is back before the recorded turn. From that turn on, the
  // line stays.
  if (!watch.decided || goal == watch.goals.end() || watch.scenario != g.world.ScenarioIndex ||
      g.world.TurnNumber < watch.decided->turn)
    return "";
  return GoalOutcomeLine(goal->second, *watch.decided);
}

std::string GoalLineOfRecord(Game& g) {
  // The line recorded in this battle comes first. Otherwise the statistics' turns are searched for
  // the goal's turn, and the standing is rebuilt from that turn's end record.
  if (std::string line = GoalOutcomeLine(g); !line.empty()) return line;
  // A battle loaded past its goal turn still has that turn in its statistics.
  const auto goal = g.goal.goals.find(g.world.ScenarioIndex);
  if (goal == g.goal.goals.end()) return "";
  for (const TurnStats& t : g.stats.Now().turns)
    if (t.end.turn == goal->second.turn)
      return GoalOutcomeLine(goal->second, GoalTurnEnd{t.end.turn, t.end.score, t.end.sides[kYourSide].objectives,
                                                       t.end.sides[kEnemySide].objectives});
  return "";
}

void ReadGoals(Game& g) {
  std::vector<uint8_t> bytes;
  std::string error;
  std::map<int, ScenarioGoal> goals;
  // Both steps write into the same error, so the message comes from whichever fails first.
  if (ReadWholeFile(g.Path(kGoalsFile), &bytes, &error) && ParseGoals(bytes, g.Path(kGoalsFile), &goals, &error)) {
    g.goal.goals = std::move(goals);
    return;
  }
  // After a failure no goals are kept, so WatchGoalTurn finds none and no banner shows.
  g.goal.goals.clear();
  const std::string message = error + "; no banner will say how the briefings' goals came out";
  // A notice is shown only when the message differs from the last one shown, so reading the same
  // damaged file again stays quiet.
  if (message != g.goal.problemShown) ShowNotice(g, message);
  g.goal.problemShown = message;
}

void ForgetGoalTurn(Game& g) {
  // Scenario 0 with no decided record makes both GoalOutcomeLine(g) and DrawGoalBanner return at
  // once.
  g.goal.scenario = 0;
  g.goal.decided.reset();
  g.goal.bannerFrames = 0;
}

void WatchGoalTurn(Game& g) {
  const World& w = g.world;
  const auto goal = g.goal.goals.find(w.ScenarioIndex);
  // Acts only at the end of the goal's turn in a scenario that has a goal. Each such end
  // overwrites the record and restarts the banner's full count.
  if (goal == g.goal.goals.end() || w.TurnNumber != goal->second.turn) return;
  // The score as the computer's turn left it; the objectives counted without storing them,
  // so the battle report's values stay as the rules last set them.
  const HeldObjectives held = ObjectivesHeldOn(w);
  g.goal.scenario = w.ScenarioIndex;
  g.goal.decided = GoalTurnEnd{w.TurnNumber, w.Score, held.friendly, held.enemy};
  g.goal.bannerFrames = kGoalBannerFrames;
}

void DrawGoalBanner(Game& g, Sketch& s) {
  GoalWatch& watch = g.goal;
  if (watch.bannerFrames <= 0) return;
  const auto goal = watch.goals.find(watch.scenario);
  // The banner speaks of the turn just ended: once the battle has gone past it or back
  // before it, it has nothing more to say.
  if (!watch.decided || goal == watch.goals.end() || g.world.TurnNumber != watch.decided->turn ||
      g.world.ScenarioIndex != watch.scenario) {
    watch.bannerFrames = 0;
    return;
  }
  // One frame is used per call, so with kGoalBannerFrames at 240 the banner lasts 240 drawn frames
  // unless the turn or scenario changes first.
  --watch.bannerFrames;
  const GoalTurnEnd& end = *watch.decided;
  const std::string outcome = GoalOutcomeText(goal->second, DecideGoal(end.score, end.held, end.enemyHeld));
  const std::string facts = GoalFactsText(end);
  // 400 - 4 * n centres a text of n characters, each taken as 8 pixels wide, on 800 pixels: a
  // 50-character line starts at x 200.
  const auto centred = [](const std::string& text) { return std::max(0, 400 - 4 * static_cast<int>(text.size())); };
  // The box starts 16 pixels left of the longer line and is mirrored on the right (799 - left). A
  // 98-character line starts at 8, so left clamps to 0 and the box spans the whole width.
  const int left = std::max(0, std::min(centred(outcome), centred(facts)) - 16), right = 799 - left;
  const int bottom = kBannerTop + kBannerHeight - 1;
  s.Shade(left, kBannerTop, right - left + 1, kBannerHeight, kBannerGround);
  s.ColourLine(left, kBannerTop, right, kBannerTop, kBannerGold);
  s.ColourLine(left, bottom, right, bottom, kBannerGold);
  s.ColourLine(left, kBannerTop, left, bottom, kBannerGold);
  s.ColourLine(right, kBannerTop, right, bottom, kBannerGold);
  s.ColourLabel(outcome, centred(outcome), kBannerTop + 10, kBannerGold);
  s.ColourLabel(facts, centred(facts), kBannerTop + 32, kBannerPale);
}

}  // namespace pf
