#pragma once

namespace pf {

struct World;

// Counts both sides' units, strength, armour and anti-armour over the board
// (x 0..797, y 0..563) into the current totals, and clears the sums and the score.
void CountForces(World& w);

// The balance sums and the score from -100 to +100 in steps of 5, from the current totals.
void ComputeScore(World& w);

}  // namespace pf
