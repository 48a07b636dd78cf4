#pragma once
// The opportunity fire's rule as the literal scan (opportunity_fire.cpp) and its fast form
// (opportunity_plans.cpp, opportunity_scan_fast.cpp) both read it: the windows, the bands,
// the reach rule and the look at one shooter pixel. Only the combat library includes it.
#include <algorithm>
#include <cstdint>

#include "combat/opportunity_fire.h"

namespace pf::opportunity {

// Units within this many pixels of the mover's anchor are looked at as targets...
constexpr int kTargetHalfWidth = 8;
// ...and units within this many as shooters.
constexpr int kShooterHalfWidth = 150;

struct Window {
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;  // inclusive; empty when x1 < x0 or y1 < y0
  bool Empty() const { return x1 < x0 || y1 < y0; }
};

inline Window WindowAround(int32_t x, int32_t y, int half) {
  Window win;
  win.x0 = static_cast<int>(std::max<int64_t>(0, int64_t{x} - half));
  win.x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + half, kLayerWidth - 1));
  win.y0 = static_cast<int>(std::max<int64_t>(0, int64_t{y} - half));
  win.y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + half, kLayerHeight - 1));
  return win;
}

// Who may shoot at whom in a pass. Code 100 shoots (or is shot at) only in the first
// five passes.
inline bool InEnemyBand(int pass, int32_t code) { return code >= (pass <= 5 ? 100 : 101) && code <= kLastEnemyCounter; }
inline bool InShooterBand(Shooters side, int pass, int32_t code) {
  return side == Shooters::kComputer ? InEnemyBand(pass, code) : IsFriendlyCounter(code);
}
inline bool InTargetBand(Shooters side, int pass, int32_t code) {
  return side == Shooters::kComputer ? IsFriendlyCounter(code) : InEnemyBand(pass, code);
}

// The reach rule, with the draws made by `roll(lo, hi)`: RollRange, or a stand-in that
// counts them or gives their bounds.
template <class Roll>
constexpr int32_t ReachBy(int pass, int32_t r, Roll&& roll) {
  // Start value, then the reach of a high allowance, then a random reach for a middle
  // allowance, then the short cap of the first two passes; each step that applies
  // replaces the value.
  int32_t reach = pass == 7 ? r : 100;
  if (pass <= 3 && r > 140) reach = 120;
  if (pass == 4 && r > 200) reach = 160;
  if (pass == 5 && r > 300) reach = 250 - roll(1, 40);
  if (pass <= 3) {
    if (r > 50 && r < 141) reach = roll(r - 40, r);
  } else if (pass <= 5) {
    if (r > 50 && r < 141) reach = roll(r - 49, r);
  } else if (r > 50) {
    reach = roll(r - 49, r);
  }
  if (pass == 1 && r > 19) reach = 20;
  if (pass == 2 && r > 50) reach = 50;
  return reach;
}

// The draws a pixel with this allowance makes for its reach in a pass, whatever stands on it.
constexpr int ReachDraws(int pass, int32_t r) {
  int draws = 0;
  ReachBy(pass, r, [&draws](int lo, int) {
    ++draws;
    return lo;
  });
  return draws;
}

constexpr bool DrawsInSomePass(int32_t r) {
  for (int pass = 1; pass <= kOpportunityPasses; ++pass)
    if (ReachDraws(pass, r) != 0) return true;
  return false;
}

// The highest allowance of a quiet pixel: no pass draws for it or any allowance below it
// (every draw of the rule asks for an allowance above some bound, negative ones never
// draw). An empty quiet pixel can do nothing but take the working values.
constexpr int32_t HighestQuietAllowance() {
  int32_t r = 0;
  while (!DrawsInSomePass(r)) ++r;
  return r - 1;
}
constexpr int32_t kHighestQuietAllowance = HighestQuietAllowance();
// The game's words (quiet: an allowance of 50 or less) and the turn index's promise
// (opportunity_fire.h) are written for this bound.
static_assert(kHighestQuietAllowance == 50);

// One shooter pixel (k, l) looked at against the target cell (i, j) in a pass, as the rule
// reads (opportunity_fire.cpp). Returns whether a shot was made.
bool VisitShooter(World& w, Frames& frames, Shooters side, int pass, int i, int j, int k, int l);

// The end of every scan: how the results pages open on the shots it made.
void EndScan(World& w);

}  // namespace pf::opportunity
