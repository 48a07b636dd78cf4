#pragma once
#include <cstdint>
#include <string>

#include "board/frames.h"
#include "world/world.h"

namespace pf {

// The player's side of the battle: moving a unit, attacking with it, and reading the
// shots afterwards on the results pages. Each runs frames of its own through `frames`
// and keeps control until it is done.

// Sets columns 0..40 of every attack log row to 0.
void ClearAttackLog(World& w);

// --- Moving ---------------------------------------------------------------------------

// Walks the selected unit pixel by pixel towards (TargetX, TargetY), the point the player
// clicked (its centre goes there), until it arrives, meets a wall, has no movement left
// or makes no progress for five passes; then the computer's units may fire at it where
// it stopped, and the selection is cleared. Units 13..15 never move: the order only
// clears the log.
void MoveSelectedUnit(World& w, Frames& frames);

// --- Attacking ------------------------------------------------------------------------

// The attack of the selected unit on the target picked under the pointer: the prompt,
// then on the tick a snapshot, the fired mark, the line of sight and the dice.
void PlayerAttack(World& w, Frames& frames);
// The pop-up at the pointer; runs until the tick (PromptChoice 1) or the cross (2).
void AttackPrompt(World& w, Frames& frames);
// The next enemy counter after (PickX, PickY) in scan order, forwards or backwards, that
// lies within 35 pixels of both that counter and the prompt; PickX/PickY/PickCode, all 0
// when there is none.
void CycleTargetForward(World& w);
void CycleTargetBackward(World& w);

// The chance, in whole percent, that a shot with battle modifier m hits: the share of the
// 1296 throws of two white and two red dice with m + white - red above 0. Only a certain
// hit shows 100 and only a hopeless shot 0.
int HitChancePercent(int32_t m);
// The chance as the prompt shows it: "42%", and "0%" when the line of sight is blocked.
std::string HitChanceText(int32_t m, bool sightBlocked);

// --- Results pages --------------------------------------------------------------------

constexpr int kResultsPages = 7;
constexpr int kResultsLinesPerPage = 17;

// One results page, 1..7: runs its frames until the player leaves it; ResultsPage then
// names the page to show next, or 0 when the pages were closed.
void ShowResultsPage(World& w, Frames& frames, int page);
// The page's picture: panel, banner, its seventeen log rows, the pick marker and the
// picked shot's line.
void DrawResultsPage(const World& w, Sketch& s, int page);
// "Results 18-34 ENTER - for More Results, ..." for a page.
std::string ResultsBanner(int page);

}  // namespace pf
