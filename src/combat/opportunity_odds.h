#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "world/world.h"

namespace pf {

// What the computer's opportunity fire would do to a friendly unit that stopped at a point.
struct OpportunityOdds {
  // Anchors of every enemy unit that could shoot, in x-outer, y-inner order.
  std::vector<std::array<int32_t, 2>> shooters;
  double hit = 0;  // chance the scan hits the unit at least once
};

// The computer's opportunity fire at the friendly unit now anchored at (unitX, unitY) if it
// stood at (stopX, stopY): who could shoot and the exact chance of at least one hit. No
// draw, no write. A shooter is an unfired computer unit within 150 pixels that some pass
// can bring within reach, for some value of that pass's reach; one that cannot see the
// stop is listed too: it gets its tries, but they never hit.
OpportunityOdds OpportunityOddsAt(const World& w, int32_t unitX, int32_t unitY, int32_t stopX, int32_t stopY);

// The largest reach a unit with this allowance can have in any pass in which its code may
// shoot (for shading where the enemy can fire); 0 for a code that never shoots.
int32_t LargestOpportunityReach(int32_t moveLeft, int32_t code);

}  // namespace pf
