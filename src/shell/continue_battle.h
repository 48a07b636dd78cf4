#pragma once
#include <cstdint>
#include <string>

namespace pf {

class Canvas;
struct Game;

// The title page's offer to continue where the player left off: the newest autosave of
// all the scenario folders and the user folder (by the time the file was written).
struct ContinueOffer {
  int scenarioIndex = 0;  // 0: there is no autosave to continue
  std::string name;       // the scenario as the menu names it
  int32_t turn = 0;       // the turn the autosave holds
  std::string problem;    // why its files cannot be loaded, when they cannot
  bool Shown() const { return scenarioIndex != 0; }
};

inline constexpr char kContinueKey = 'C';

// Looks for the newest autosave and checks its files as a load would. Changes nothing in
// the battle.
ContinueOffer FindContinueOffer(Game& g);

// "C: continue <name>, turn N" (or why it cannot be loaded) on a plate of its own under
// the title's panel; nothing without an offer.
void DrawContinueLine(const ContinueOffer& offer, Canvas& c);
// Whether a point lies on that plate.
bool OnContinueLine(const ContinueOffer& offer, int x, int y);

// C or a click on the line: what choosing the scenario on the menu does, then its autosave
// loaded in the battle's first frame as A answered Y loads it. False, with a notice saying
// why, when the autosave or the scenario cannot be used.
bool ContinueBattle(Game& g, const ContinueOffer& offer);

}  // namespace pf
