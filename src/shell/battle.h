#pragma once
#include <string>
#include <vector>

#include "shell/front_screens.h"
#include "board/frames.h"
#include "world/world.h"

namespace pf {

struct Game;

// The battle's main loop: one frame per pass until the player leaves the battle.
NextScreen RunBattle(Game& g);

// One frame of the battle: commands, board, control bar, then the frame is shown.
void BattleFrame(Game& g);

// "Leave Game Y/N?": shows the question and waits, without drawing, for Y or N.
// Returns true for Y.
bool AskLeaveGame(Game& g);

// The control bar's own pictures: end-turn, save, load and take-back buttons.
void DrawControlButtons(const World& w, Sketch& s);
// The result messages and the four dice.
void DrawResultsAndDice(const World& w, Sketch& s);

// The take-back button: back to the last snapshot, rewinding the turn counters when that
// snapshot is the one taken at the last end of turn.
void TakeBack(World& w);

// The end-turn button. When the player's turn resumes, the battle is autosaved.
void EndTurn(Game& g);

// The window's title during a battle: "Pixelfront - <scenario> - turn <n> - score <s>".
std::string BattleTitle(const Game& g);

// Key O: the square within which the pointer must be for a click to move the selected
// unit or to attack from it, as the board of `facts` tested it; only the parts on the
// board are drawn, and nothing for a selection that is not a friendly counter.
void DrawReachOutline(const BoardFacts& facts, Sketch& s);

// The result messages of the control bar, as (line 1, line 2) texts in drawing order.
struct ResultLine {
  int y;
  std::string text;
};
std::vector<ResultLine> ResultMessages(const World& w);

}  // namespace pf
