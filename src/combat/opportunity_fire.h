#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/shots.h"

namespace pf {

// The opportunity fire scan has seven passes; in each the reach of a shooter is found
// differently from its remaining movement allowance.
constexpr int kOpportunityPasses = 7;

// The reach, in pixels, of a shooter whose MoveLeftLayer value is `moveLeft`, in pass
// 1..7. Some allowances draw from the generator (the reach rule, ReachBy in
// opportunity_rule.h); the draws are made whatever stands on the shooter's pixel.
int32_t OpportunityReach(int pass, int32_t moveLeft, Rng& rng);

struct OpportunityIndex;

// The opportunity fire at the unit that has just moved (MoverX, MoverY): seven passes over
// the occupied cells around it, each looking at every pixel of the shooter window around
// it. Only the pixels that can draw or shoot are visited, and the generator skips the
// draws of the rest. `turnIndex`, kept for a computer turn, finds those pixels without
// searching the window; without it each scan searches.
void OpportunityFireScan(World& w, Frames& frames, Shooters side, OpportunityIndex* turnIndex = nullptr);
// The scan read literally: every pixel of the shooter window for every occupied target
// cell and pass. OpportunityFireScan must leave exactly what this leaves (world, log,
// generator); the tests and the benchmark hold the two side by side.
void OpportunityFireScanReference(World& w, Frames& frames, Shooters side);

// The cells a scan must look at, column by column, for the scans of one computer turn:
// every cell with a unit code or an allowance above 50 when the first scan ran, and every
// cell where a scanned move has ended since. While the computer plays, a unit can only
// come to stand where one of its moves ends, and allowances change only under units, so
// the index keeps every cell that matters; cells that no longer matter are looked at
// exactly as the literal scan looks at them. The computer turn's context keeps it and
// hands it to every scan of the turn; it fills itself at the first scan.
struct OpportunityPlans;
struct OpportunityIndex {
  bool filled = false;
  std::vector<std::vector<int16_t>> rows;  // for each column, the rows in order
  int64_t cellsAdded = 0;
  // What the last scan worked out, for the next scan at the same cell over the same board
  // (a stalled unit is scanned where it stands for every destination it tries).
  std::shared_ptr<OpportunityPlans> plans;
};

}  // namespace pf
