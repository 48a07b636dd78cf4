#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/frames.h"
#include "combat/move_preview.h"
#include "combat/opportunity_odds.h"
#include "world/world.h"

namespace pf {

// What a move order would do (key P) and where the enemy can fire (key V), worked out
// only when the board, the selection or the pointer has changed since, never per frame.

// Where the board stood: the write record of every layer the preview and the fire zone
// read. While it stays the same, no cell they read can have changed.
struct BoardPosition {
  std::array<uint64_t, 18> marks{};
  bool operator==(const BoardPosition&) const = default;
};
BoardPosition PositionOf(const World& w);

// The move preview as last worked out, and for what.
struct MovePreviewCache {
  bool valid = false;
  BoardPosition board;
  int32_t selX = 0, selY = 0, selCode = 0;
  int pointerX = 0, pointerY = 0;
  WalkPreview walk;
  OpportunityOdds odds;
};

// Whether a left click at the pointer would order a move of the selected unit, as the
// main loop decides it with this frame's MoveMode.
bool ClickWouldMove(const World& w, const BoardFacts& facts);
// The preview for this frame: worked out again only when something it reads changed.
// Returns null when no move would be ordered.
const MovePreviewCache* PreviewFor(const World& w, const BoardFacts& facts, MovePreviewCache& cache);
// Outlines at the stop point and around the possible shooters, and the two lines of the
// control bar (the reason, then "OPFIRE n units, hit p%").
void DrawMovePreview(const World& w, const MovePreviewCache& preview, Sketch& s, bool withText);
std::string PreviewText(const World& w, const MovePreviewCache& preview);
// A chance as the control bar shows it: whole percents, never 0 or 100 unless certain.
int ChancePercent(double p);

// Key V: how many of the enemy's unfired units could take an opportunity shot at a unit
// whose centre stood on each pixel, kept as runs of equal count along each board row.
struct FireZoneRun {
  int16_t x, y, length;
  int16_t shooters;
};
struct FireZoneCache {
  bool valid = false;
  BoardPosition board;
  std::vector<FireZoneRun> runs;
};
// Counted from scratch: each unfired enemy unit's largest reach (within the 150-pixel
// window the opportunity fire looks in) around its centre.
std::vector<FireZoneRun> FireZoneRuns(const World& w);
void DrawFireZone(const World& w, FireZoneCache& cache, Sketch& s);

}  // namespace pf
