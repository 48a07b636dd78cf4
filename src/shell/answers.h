#pragma once
#include <string>
#include <vector>

#include "board/frames.h"
#include "shell/game.h"

namespace pf {

// The game's answer to the control bar's actions (S, L, T, A and their buttons): one short
// line in the message area for two seconds, so that every press shows that it worked, or
// why it did not. Answering only reads the world and draws; A's question draws no number
// and shows no battle frame.

// A failed save or load in two lines: what failed and the file ("not loaded: autosave.dat"),
// then the reason in a few words. `error` starts with the path of one of `paths` when it
// names a file ("<path>: <problem>"); the notice at the top of the screen keeps it whole.
std::string FileProblemLine(const std::string& what, const std::string& error, const std::vector<std::string>& paths);
// The problem part of a file error in at most a line of the message area: what the system
// said of a failed open, read or write ("permission denied"), else the problem up to its
// first detail ("the file is cut short", "is a named pipe").
std::string ShortReason(const std::string& problem);

// The take-back button and T: the rules' take-back, then what it did.
void TakeBackAnswered(Game& g);
// What T would answer now.
std::string TakeBackLine(const Game& g);

// Key A: when the autosave can be loaded, asks "Load the autosave of turn N? Y/N" over this
// frame; when it cannot, says why as a failed load does.
void AskToLoadAutosave(Game& g);
// Where A is read in a frame: loads the autosave when the last question was answered Y,
// then takes a new press of A.
void AutosaveKey(Game& g);
// The question over the whole frame, as the rules ask "Leave Game Y/N?".
void DrawAutosaveQuestion(const Game& g, Sketch& s);
// After the frame that asked: waits, without a frame, for Y or N.
void AnswerAutosaveQuestion(Game& g);

}  // namespace pf
