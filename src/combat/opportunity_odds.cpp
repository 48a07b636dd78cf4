#include "combat/opportunity_odds.h"

#include <algorithm>
#include <cstdlib>

#include "board/line.h"
#include "combat/opportunity_rule.h"
#include "combat/shots.h"

// The odds are worked out from the rule, not played: every draw of the scan is taken as
// the uniform choice it is. A shooter takes part in a pass when the mover is within its
// reach, and then fires one time in six; it fires at most once, since a shot marks it as
// fired. A blocked line of sight hands the fire back, so such a shooter keeps trying but
// never hits. Until the first hit the mover is as it was, so each shooter's chance of a
// hit is its own, and the chance of none is the product over the shooters.

namespace pf {

namespace {

using opportunity::InShooterBand;
using opportunity::ReachBy;

// The gate of an opportunity shot: 11 or 12 on a roll of 1..12.
constexpr double kGatePasses = 2.0 / 12.0;

// The draw the reach rule makes in a pass for an allowance, if any (at most one).
struct ReachDraw {
  bool made = false;
  int lo = 0, hi = 0;
};

// The share of the values of the pass's reach, each draw value alike, that reach beyond
// `distance`: the mover is in reach when the reach exceeds its distance on both axes.
double ShareInReach(int pass, int32_t r, int64_t distance) {
  ReachDraw draw;
  const int32_t fixed = ReachBy(pass, r, [&draw](int lo, int hi) {
    draw = {true, lo, hi};
    return lo;
  });
  if (!draw.made) return fixed > distance ? 1.0 : 0.0;
  const int64_t base = Rng::Base(draw.lo, draw.hi), span = Rng::Span(draw.lo, draw.hi);
  int64_t inReach = 0;
  for (int64_t v = base; v < base + span; ++v)
    if (ReachBy(pass, r, [v](int, int) { return static_cast<int>(v); }) > distance) ++inReach;
  return static_cast<double>(inReach) / static_cast<double>(span);
}

// The chance that the shooter at (k, l) gets through its gate in some pass with the mover
// at `stop` within its reach; 0 when no pass can bring the mover within reach.
double ChanceToFire(const World& w, int k, int l, int32_t stopX, int32_t stopY) {
  const int32_t code = w.UnitCodeLayer.at(k, l), r = w.MoveLeftLayer.at(k, l);
  const int64_t distance = std::max(std::llabs(int64_t{k} - stopX), std::llabs(int64_t{l} - stopY));
  double holds = 1;  // no gate passed yet
  for (int pass = 1; pass <= kOpportunityPasses; ++pass)
    if (InShooterBand(Shooters::kComputer, pass, code)) holds *= 1 - ShareInReach(pass, r, distance) * kGatePasses;
  return 1 - holds;
}

// The chance that the shooter at (k, l), once it fires, hits the mover standing at `stop`.
double ChanceToHit(const World& w, int k, int l, const ShotValues& mover, int32_t stopX, int32_t stopY,
                   int32_t moverTem) {
  // A line of sight blocked hands the fire back: the shooter never gets a shot off.
  if (TraceSight(w.TerrainLayer, stopX + 13, stopY + 13, k + 13, l + 13).blocked) return 0;
  // A target at 0,0 reads as no target: the shooter gives up its fire instead.
  if (stopX == 0 && stopY == 0) return 0;
  const int32_t m = BattleModifierOf(ShotValuesAt(w, k, l), mover, moverTem);
  return static_cast<double>(HitThrows(m)) / kDiceThrows;
}

}  // namespace

OpportunityOdds OpportunityOddsAt(const World& w, int32_t unitX, int32_t unitY, int32_t stopX, int32_t stopY) {
  OpportunityOdds odds;
  // Computer shooters fire at the friendly counters, the same band in every pass.
  if (!IsFriendlyCounter(w.UnitCodeLayer.get(unitX, unitY))) return odds;
  const ShotValues mover = ShotValuesAt(w, unitX, unitY);
  const int32_t moverTem = TerrainModifierAt(w.TerrainLayer, stopX, stopY);
  const opportunity::Window window = opportunity::WindowAround(stopX, stopY, opportunity::kShooterHalfWidth);
  double noHit = 1;
  for (int k = window.x0; k <= window.x1; ++k)
    for (int l = window.y0; l <= window.y1; ++l) {
      // The mover's own cells: where it stood and where it stops hold no shooter.
      if ((k == unitX && l == unitY) || (k == stopX && l == stopY)) continue;
      if (w.UnitCodeLayer.at(k, l) == 0 || w.FiredLayer.at(k, l) != 0) continue;
      const double fires = ChanceToFire(w, k, l, stopX, stopY);
      if (fires == 0) continue;
      odds.shooters.push_back({k, l});
      noHit *= 1 - fires * ChanceToHit(w, k, l, mover, stopX, stopY, moverTem);
    }
  odds.hit = 1 - noHit;
  return odds;
}

int32_t LargestOpportunityReach(int32_t moveLeft, int32_t code) {
  int32_t largest = 0;
  for (int pass = 1; pass <= kOpportunityPasses; ++pass) {
    if (!InShooterBand(Shooters::kComputer, pass, code) && !InShooterBand(Shooters::kFriendly, pass, code)) continue;
    // A reach rises or falls with its one draw, so its largest value lies at an end of
    // the draw's range.
    const int32_t atLow = ReachBy(pass, moveLeft, [](int lo, int hi) { return std::min(lo, hi); });
    const int32_t atHigh = ReachBy(pass, moveLeft, [](int lo, int hi) { return std::max(lo, hi); });
    largest = std::max({largest, atLow, atHigh});
  }
  return largest;
}

}  // namespace pf
