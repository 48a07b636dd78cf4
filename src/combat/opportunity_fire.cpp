#include "combat/opportunity_fire.h"

#include "board/selection.h"
#include "combat/opportunity_rule.h"

// The opportunity fire as the game plays it: after a move, seven passes over the target
// window around the mover, and at each occupied target cell a look at every pixel of the
// shooter window (VisitShooter). The windows, the bands and the reach rule are in
// opportunity_rule.h; the fast form, which must leave exactly what this leaves, in
// opportunity_scan_fast.cpp.

namespace pf {

int32_t OpportunityReach(int pass, int32_t r, Rng& rng) {
  return opportunity::ReachBy(pass, r, [&](int lo, int hi) { return rng.RollRange(lo, hi); });
}

namespace opportunity {

// One shooter pixel (k, l) looked at against the target cell (i, j) in a pass: the working
// values are set, the reach found (with its draws), and a shooter of the pass's band with
// the target cell inside its reach draws once more and, when it has not fired and the
// cell is the mover's, makes its opportunity shot.
// Returns whether a shot was made.
bool VisitShooter(World& w, Frames& frames, Shooters side, int pass, int i, int j, int k, int l) {
  AimAt(w, k, l, i, j);
  const int64_t reach = w.FireRange = OpportunityReach(pass, w.MoveLeftLayer.at(k, l), w.rng);
  if (!InShooterBand(side, pass, w.SelCode) || !InTargetBand(side, pass, w.TargetCode)) return false;
  if (!(i - reach < k && k < i + reach && j - reach < l && l < j + reach)) return false;
  w.rng.RollRange(1, 5);  // drawn and never used
  if (w.FiredLayer.at(k, l) != 0 || i != w.MoverX || j != w.MoverY) return false;
  if (side == Shooters::kComputer)
    ComputerOpportunityShot(w, frames);
  else
    PlayerOpportunityShot(w, frames);
  return true;
}

// The results pages open on the first page of picks, at the first shot unless a row was
// picked before.
void EndScan(World& w) {
  w.ResultsPickPage = 1;
  w.ResultsPage = 0;
  if (w.ShowPickedAttack == 0) w.ResultsPickRow = 0;
  w.ShowPickedAttack = 1;
}

namespace {

// The frame of the literal scan: the passes over the target window, each
// occupied target cell handing its shooter pixels to `visitShooters`.
template <class VisitShooters>
void RunScan(World& w, Shooters side, VisitShooters&& visitShooters) {
  w.FireMode = side == Shooters::kComputer ? 1 : 2;
  const Window targets = WindowAround(w.MoverX, w.MoverY, kTargetHalfWidth);
  for (int pass = 1; pass <= kOpportunityPasses; ++pass) {
    for (int i = targets.x0; i <= targets.x1; ++i)
      for (int j = targets.y0; j <= targets.y1; ++j) {
        w.Aim::Clear();
        if (w.UnitCodeLayer.at(i, j) == 0) continue;
        visitShooters(pass, i, j);
      }
  }
  EndScan(w);
}

}  // namespace

}  // namespace opportunity

void OpportunityFireScanReference(World& w, Frames& frames, Shooters side) {
  using namespace opportunity;
  const Window shooters = WindowAround(w.MoverX, w.MoverY, kShooterHalfWidth);
  RunScan(w, side, [&](int pass, int i, int j) {
    for (int k = shooters.x0; k <= shooters.x1; ++k)
      for (int l = shooters.y0; l <= shooters.y1; ++l) VisitShooter(w, frames, side, pass, i, j, k, l);
  });
}

}  // namespace pf
