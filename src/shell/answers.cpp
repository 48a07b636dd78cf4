#include "shell/answers.h"

#include <cctype>
#include <utility>

#include "platform/input.h"
#include "shell/battle.h"
#include "shell/control_bar.h"
#include "shell/saved_game.h"

namespace pf {

namespace {

constexpr size_t kLineChars = 31;  // what fits in the message area

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// At most a line, cut at a space where there is one.
std::string FitLine(const std::string& text) {
  if (text.size() <= kLineChars) return text;
  const size_t space = text.rfind(' ', kLineChars);
  return text.substr(0, space == std::string::npos ? kLineChars : space);
}

}  // namespace

std::string ShortReason(const std::string& problem) {
  // "cannot open (No such file or directory)": the words in brackets say why.
  if (problem.rfind("cannot ", 0) == 0) {
    const size_t close = problem.find(')');
    const size_t open = close == std::string::npos ? std::string::npos : problem.rfind(" (", close);
    if (open != std::string::npos) {
      std::string why = problem.substr(open + 2, close - open - 2);
      if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
      return FitLine(why);
    }
  }
  std::string reason = problem;
  for (const char* detail : {" (", "; ", ": "}) reason = reason.substr(0, reason.find(detail));
  if (reason.size() > kLineChars) reason = reason.substr(0, reason.find(", "));
  return FitLine(reason);
}

std::string FileProblemLine(const std::string& what, const std::string& error, const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (error.rfind(path + ": ", 0) == 0)
      return FitLine(what + ": " + FileName(path)) + "\n" + ShortReason(error.substr(path.size() + 2));
  return FitLine(what + (paths.empty() ? "" : ": " + FileName(paths.front()))) + "\n" + ShortReason(error);
}

std::string TakeBackLine(const Game& g) {
  const World& w = g.world;
  // The turn counters go back even when the board is as the take-back point holds it; the
  // board goes back to before the computer moved unless a load (or a random battle) made
  // a later take-back point.
  if (w.TurnJustEnded == 1)
    return w.SnapshotsTaken == g.turnTakeBackPoint ? "computer's turn taken back"
                                                  : "taken back to turn " + std::to_string(Wrap32(int64_t{w.TurnNumber} - 1));
  if (RestoreChangesNothing(w)) return "nothing to take back";
  // The battle's start made the take-back point before it put the scenario on the board.
  if (w.SnapshotsTaken == g.startTakeBackPoint) return "back to the board from\nbefore this battle";
  return "taken back";
}

void TakeBackAnswered(Game& g) {
  const std::string line = TakeBackLine(g);
  TakeBack(g.world);
  ShowHint(g, line);
}

void AskToLoadAutosave(Game& g) {
  int32_t turn = 0;
  std::string error;
  if (!CheckSavedSlot(g, g.world.ScenarioIndex, SaveSlot::kAuto, &turn, &error)) {
    SayLoadFailed(g, SaveSlot::kAuto, error);
    return;
  }
  g.autosaveQuestion = AutosaveQuestion{true, turn, false};
}

void AutosaveKey(Game& g) {
  if (std::exchange(g.autosaveQuestion.load, false)) LoadGame(g, SaveSlot::kAuto);
  if (g.platform.KeyPresses(KeyLetter(kLoadAutosaveKey))) AskToLoadAutosave(g);
}

void DrawAutosaveQuestion(const Game& g, Sketch& s) {
  if (!g.autosaveQuestion.open) return;
  s.Shade(0, 0, kScreenWidth, kScreenHeight, 0xFF000000u);
  s.Label("Load the autosave of turn " + std::to_string(g.autosaveQuestion.turn) + "? Y/N", 100, 100);
}

// Unlike the rules' question this one looks at the keys before it waits, so an answer
// given while its frame was shown takes no step of its own: N leaves the battle exactly as
// a frame without A would.
void AnswerAutosaveQuestion(Game& g) {
  if (!g.autosaveQuestion.open) return;
  Input& keys = g.frames.Keys();
  for (;;) {
    if (keys.KeyPresses(KeyLetter('Y'))) {
      g.autosaveQuestion = AutosaveQuestion{false, 0, true};
      return;
    }
    if (keys.KeyPresses(KeyLetter('N'))) {
      g.autosaveQuestion = AutosaveQuestion{};
      return;
    }
    keys.PumpInput();
  }
}

}  // namespace pf
