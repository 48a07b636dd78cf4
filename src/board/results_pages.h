#pragma once
#include <string>

#include "board/frames.h"
#include "world/world.h"

namespace pf {

// The results pages list the shots of the attack log, seventeen to a page: who fired at
// whom, both units' values, the dice, the modifier and the hits. The player pages through
// them, picks a shot, and its line then stays drawn on the board.

constexpr int kResultsPages = 7;
constexpr int kResultsLinesPerPage = 17;

// Sets columns 0..40 of every attack log row to 0.
void ClearAttackLog(World& w);

// One results page, 1..7: runs its frames until the player leaves it; ResultsPage then
// names the page to show next, or 0 when the pages were closed.
void ShowResultsPage(World& w, Frames& frames, int page);
// The page's picture: panel, banner, its seventeen log rows, the pick marker and the
// picked shot's line.
void DrawResultsPage(const World& w, Sketch& s, int page);
// "Results 18-34 ENTER - for More Results, ..." for a page.
std::string ResultsBanner(int page);

}  // namespace pf
