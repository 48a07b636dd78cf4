#pragma once
#include <string>
#include <vector>

#include "board/frames.h"
#include "world/world.h"

namespace pf {

// The battle report, shown over the whole screen while the pointer rests on the left of
// the control bar: both sides' forces now and at the last end of turn, the score, the
// turns at the top score, the objectives held and the last attack with its dice.

// Everything the report works out: the force totals and score, the objectives held, and
// the attack log row it shows (row 15, the player's last direct attack).
void UpdateBattleReport(World& w);
// The report's picture from the values UpdateBattleReport left.
void DrawBattleReport(const World& w, Sketch& s);

// The objectives each side holds: every objective pixel is looked at on its own, and
// counts for the side with more unit anchors in the 41 by 41 square around it.
void CountObjectives(World& w);
// The same count, left to the caller: what the game adds beside the rules reads it this
// way without touching ObjectivesHeld and EnemyObjectivesHeld.
struct HeldObjectives {
  int32_t friendly = 0, enemy = 0;
};
HeldObjectives ObjectivesHeldOn(const World& w);
// The same, box by box for every objective pixel: the form CountObjectives must match.
void CountObjectivesReference(World& w);

// The report's text lines, in drawing order.
struct ReportLine {
  int x, y;
  std::string text;
};
std::vector<ReportLine> BattleReportLines(const World& w);

}  // namespace pf
