#pragma once
#include <cstdint>

#include "combat/shots.h"

namespace pf {

// The opportunity fire scan has seven passes; in each the reach of a shooter is found
// differently from its remaining movement allowance.
constexpr int kOpportunityPasses = 7;

// The reach, in pixels, of a shooter whose MoveLeftLayer value is `moveLeft`, in pass
// 1..7. Some allowances draw from the generator (see the table in the .cpp); the draws
// are made whatever stands on the shooter's pixel.
int32_t OpportunityReach(int pass, int32_t moveLeft, Rng& rng);

// The scan read literally: every pixel of the shooter window for every occupied target
// cell and pass. The fast scan (OpportunityFireScan) must leave exactly what this leaves
// (world, log, generator); the tests and the benchmark hold the two side by side.
void OpportunityFireScanReference(World& w, Frames& frames, Shooters side);

}  // namespace pf
