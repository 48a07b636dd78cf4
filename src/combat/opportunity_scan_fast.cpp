// The fast form of the opportunity scan: it leaves exactly what the literal scan
// (OpportunityFireScanReference, opportunity_fire.cpp) leaves.
//
// Every listed pixel draws its reach; a pixel of the shooter band draws once more when the
// target cell lies within that reach. Only the draws whose values matter are made: those of
// a reach that may or may not cover the target, those of a shooter that may shoot (the
// mover's cell), and those of the last pixel, whose values the scan leaves behind. All
// others are counted and the generator skips over them. The tiers, quickest first:
//   RunWholeScanAsChain  the whole scan as one chain, when no shot can come of it
//   RunQuickCells        a run of quick cells as one chain
//   VisitMoverCell       the mover's cell: chains of fired shooters, then look by look
//   VisitQuickCell       one quick cell as one chain, or DrawByDraw
//   VisitLastPixel       the window's last pixel after every cell, put off while quiet
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "board/selection.h"
#include "combat/opportunity_fire.h"
#include "combat/opportunity_plans.h"
#include "combat/opportunity_rule.h"

namespace pf {

namespace opportunity {

namespace {

// The same passes as the literal scan over the cells of the target window that held a unit
// when the scan began, in the same order: cells only empty during a scan. The working
// values are cleared before each cell; after the last cell visited they stay cleared unless
// it was the window's last cell in the last pass. `visitShooters` returns how many cells it
// has dealt with from the one given: more than one only for cells that leave the working
// values cleared.
template <class VisitShooters>
void RunScanOver(World& w, Shooters side, const std::vector<std::pair<int, int>>& occupied,
                 VisitShooters&& visitShooters) {
  w.FireMode = side == Shooters::kComputer ? 1 : 2;
  const Window targets = WindowAround(w.MoverX, w.MoverY, kTargetHalfWidth);
  bool keepLast = false;
  for (int pass = 1; pass <= kOpportunityPasses; ++pass) {
    for (size_t cell = 0; cell < occupied.size();) {
      const auto [i, j] = occupied[cell];
      if (w.UnitCodeLayer.at(i, j) == 0) {
        ++cell;
        continue;
      }
      w.Aim::Clear();
      cell += visitShooters(pass, i, j, cell);
      const auto [lastI, lastJ] = occupied[cell - 1];
      keepLast = pass == kOpportunityPasses && lastI == targets.x1 && lastJ == targets.y1;
    }
  }
  if (!targets.Empty() && !keepLast) w.Aim::Clear();
  EndScan(w);
}

// What the tiers of one scan share.
struct FastScan {
  World& w;
  Frames& frames;
  Shooters side;
  OpportunityPlans& plans;
  Window targets;
  size_t last;  // the window's last pixel, in the list
  int lastK, lastL;
  // The last pixel of the window is visited at every target cell, but when it is an empty
  // pixel whose allowance never draws, the visit only leaves the working values and the
  // reach behind, which the next cell's visit replaces: only the scan's last such visit is
  // made, once the scan is over. Pass 0: none is put off.
  CellLook lastVisit;
};

// The window's last pixel empty, with an allowance that never draws: its visits only leave
// the working values behind, and can be put off.
bool LastPixelQuiet(const FastScan& s) {
  return s.w.UnitCodeLayer.at(s.lastK, s.lastL) == 0 &&
         s.w.MoveLeftLayer.at(s.lastK, s.lastL) <= kHighestQuietAllowance;
}

// A look at a shooter that may shoot. Whether it changed the board: a shot whose gate roll
// failed opens none of the layers the plans are made from, and they still hold.
bool ShotChangedBoard(FastScan& s, int pass, int i, int j, int k, int l) {
  const auto marks = [&] { return std::pair{OpportunityPlans::WholeMarks(s.w), OpportunityPlans::AllOpenings(s.w)}; };
  const auto before = marks();
  return VisitShooter(s.w, s.frames, s.side, pass, i, j, k, l) && marks() != before;
}

// The window's last pixel, after the target cell (i, j) and `steps` after the cell's last
// draw: put off while it is quiet, looked at as the rule does otherwise.
void VisitLastPixel(FastScan& s, int pass, int i, int j, int64_t steps) {
  if (steps > 0) s.w.rng.Skip(static_cast<uint64_t>(steps));
  if (LastPixelQuiet(s)) {
    s.lastVisit = {pass, i, j};
    return;
  }
  s.lastVisit.pass = 0;
  if (ShotChangedBoard(s, pass, i, j, s.lastK, s.lastL)) s.plans.ForgetAfterShot(s.w);
}

// The put-off visit of the last pixel, made once the scan is over: the reach it leaves (it
// draws nothing) and, when the scan's last cell is the window's last, the working values.
void FinishPutOffVisit(FastScan& s) {
  const CellLook& v = s.lastVisit;
  if (v.pass == 0) return;
  s.w.FireRange = ReachBy(v.pass, s.w.MoveLeftLayer.at(s.lastK, s.lastL), [](int lo, int) { return lo; });
  if (v.pass == kOpportunityPasses && v.i == s.targets.x1 && v.j == s.targets.y1)
    AimAt(s.w, s.lastK, s.lastL, v.i, v.j);
}

// The whole scan as one chain, when no shot can come of it: the window's last pixel is
// quiet and, in every pass, each target cell's draws are in a chain and every shooter that
// may reach the mover's cell has fired already. Returns whether it could be made.
bool MakeScanChain(FastScan& s) {
  OpportunityPlans& plans = s.plans;
  for (int pass = 1; pass <= kOpportunityPasses; ++pass) plans.Planned(s.w, s.side, pass);
  plans.chainDraws.clear();
  JoinedDraws chain{plans.chainDraws};
  plans.scanLast = {};
  for (int pass = 1; pass <= kOpportunityPasses; ++pass) {
    PassPlan& plan = plans.passes[pass - 1];
    for (size_t cell = 0; cell < plans.occupied.size(); ++cell) {
      const auto [i, j] = plans.occupied[cell];
      const int32_t code = s.w.UnitCodeLayer.at(i, j);
      if (code == 0) continue;
      plans.scanLast = {pass, i, j};
      if (!InTargetBand(s.side, pass, code)) {
        chain.Skip(plan.reachSteps);
      } else if (i == s.w.MoverX && j == s.w.MoverY) {
        if (!plan.moverRunsReady) MakeMoverRuns(s.w, pass, plan, s.last);
        if (plan.moverRuns.size() != 1) return false;
        chain.Add(plan.moverRuns[0].draws, static_cast<int64_t>(plan.moverRuns[0].tail));
      } else {
        const CellDraws& cellDraws = CellDrawsOf(plans, plan, cell, i, j);
        if (!cellDraws.chained) return false;
        chain.Add(cellDraws);
      }
    }
  }
  chain.LayOut(plans.scanChain);
  return true;
}

// Tier 1: the whole scan as its one chain (MakeScanChain, tried once under the plans).
// Such a scan changes nothing but the generator and the working values, so the plans
// hold for the next scan too. Returns whether the scan was made so.
bool RunWholeScanAsChain(FastScan& s) {
  OpportunityPlans& plans = s.plans;
  if (!plans.scanChainTried && LastPixelQuiet(s)) {
    plans.scanChainTried = true;
    plans.scanChainReady = MakeScanChain(s);
  }
  if (!plans.scanChainReady || !LastPixelQuiet(s)) return false;
  s.w.FireMode = s.side == Shooters::kComputer ? 1 : 2;
  plans.scanChain.Run(s.w.rng);
  // Every cell visited cleared the working values and left them so.
  if (!s.targets.Empty()) s.w.Aim::Clear();
  EndScan(s.w);
  s.lastVisit = plans.scanLast;
  return true;
}

// The run of quick cells from `first` on (see PassPlan::QuickRun): its index in the plan,
// or -2 when this cell cannot start one.
int32_t MakeQuickRun(FastScan& s, PassPlan& plan, int pass, size_t first) {
  OpportunityPlans& plans = s.plans;
  plans.chainDraws.clear();
  JoinedDraws chain{plans.chainDraws};
  size_t end = first;
  for (; end < plans.occupied.size(); ++end) {
    const auto [i, j] = plans.occupied[end];
    const int32_t code = s.w.UnitCodeLayer.at(i, j);
    if ((i == s.w.MoverX && j == s.w.MoverY) || code == 0) break;
    if (!InTargetBand(s.side, pass, code)) {
      chain.Skip(plan.reachSteps);
      continue;
    }
    const CellDraws& cellDraws = CellDrawsOf(plans, plan, end, i, j);
    if (!cellDraws.chained) break;
    chain.Add(cellDraws);
  }
  if (end == first) return -2;
  PassPlan::QuickRun& run = plan.quickRuns.emplace_back();
  run.end = end;
  chain.LayOut(run.chain);
  return static_cast<int32_t>(plan.quickRuns.size() - 1);
}

// Tier 2: the quick cells from this one on as one chain, the last pixel's visits put off
// (it must be quiet). Returns the cells dealt with; 0 when no run starts here.
size_t RunQuickCells(FastScan& s, PassPlan& plan, int pass, size_t cell) {
  const size_t cells = s.plans.occupied.size();
  if (plan.quickRunAt.size() < cells) plan.quickRunAt.assign(cells, -1);
  if (plan.quickRunAt[cell] == -1) plan.quickRunAt[cell] = MakeQuickRun(s, plan, pass, cell);
  if (plan.quickRunAt[cell] < 0) return 0;
  const PassPlan::QuickRun& run = plan.quickRuns[static_cast<size_t>(plan.quickRunAt[cell])];
  run.chain.Run(s.w.rng);
  const auto [endI, endJ] = s.plans.occupied[run.end - 1];
  s.lastVisit = {pass, endI, endJ};
  return run.end - cell;
}

// Where the looks at the mover's cell stand: the next look, and the first pixel whose
// steps are not accounted yet.
struct MoverPlace {
  size_t look = 0, from = 0;
};

// After a shot by `shooter` at the mover's cell, which may change allowances, codes and
// fired marks: the pass is planned afresh, and the looks go on after the shooter.
MoverPlace ReplanAfterShot(FastScan& s, PassPlan& plan, int pass, Shooter shooter) {
  s.plans.ForgetAfterShot(s.w);
  s.plans.Replan(s.w, s.side, pass);
  const auto next = std::upper_bound(plan.moverLooks.begin(), plan.moverLooks.end(), shooter.p,
                                     [](uint32_t p, const Shooter& o) { return p < o.p; });
  return {static_cast<size_t>(next - plan.moverLooks.begin()), shooter.p + size_t{1}};
}

// The mover's cell run by run (PassPlan::MoverRun): a chain of looks at fired shooters,
// then a look at one that may shoot. Returns whether a shot changed the board, and then
// where the looks go on.
bool RunMoverRuns(FastScan& s, PassPlan& plan, int pass, int i, int j, MoverPlace& place) {
  if (!plan.moverRunsReady) MakeMoverRuns(s.w, pass, plan, s.last);
  for (const PassPlan::MoverRun& run : plan.moverRuns) {
    run.chain.Run(s.w.rng);
    if (run.look < 0) return false;
    const Shooter shooter = plan.moverLooks[static_cast<size_t>(run.look)];
    if (ShotChangedBoard(s, pass, i, j, shooter.k, shooter.l)) {
      place = ReplanAfterShot(s, plan, pass, shooter);
      return true;
    }
  }
  return false;
}

// The rest of the mover's cell after a shot, look by look over the plan made afresh, the
// draws between the looks skipped; until the mover is gone from the target band.
void LookByLook(FastScan& s, PassPlan& plan, int pass, int i, int j, MoverPlace& place) {
  for (; place.look < plan.moverLooks.size(); ++place.look) {
    if (!InTargetBand(s.side, pass, s.w.UnitCodeLayer.at(i, j))) break;
    const Shooter shooter = plan.moverLooks[place.look];
    const int64_t steps = plan.moverSteps[shooter.p] - plan.moverSteps[place.from];
    if (steps > 0) s.w.rng.Skip(static_cast<uint64_t>(steps));
    place.from = shooter.p + 1;
    if (ShotChangedBoard(s, pass, i, j, shooter.k, shooter.l)) {
      place = ReplanAfterShot(s, plan, pass, shooter);
      --place.look;  // the loop steps on to the look after the shooter
    }
  }
}

// Tier 3: the mover's cell, where shooters may shoot: run by run while no shot changes the
// board, then look by look; and after it the last pixel.
void VisitMoverCell(FastScan& s, PassPlan& plan, int pass, int i, int j) {
  MoverPlace place;
  if (!RunMoverRuns(s, plan, pass, i, j, place)) {
    VisitLastPixel(s, pass, i, j, 0);
    return;
  }
  LookByLook(s, plan, pass, i, j, place);
  VisitLastPixel(s, pass, i, j, plan.moverSteps[s.last] - plan.moverSteps[place.from]);
}

// Tier 5: a quick cell's draws one by one, for a reach that is not a line of its draw.
// Returns the steps after the last draw to the last pixel.
int64_t DrawByDraw(FastScan& s, int pass, const CellDraws& cellDraws) {
  Rng& rng = s.w.rng;
  int64_t pending = 0;
  for (const CellDraw& d : cellDraws.draws) {
    const uint64_t steps = static_cast<uint64_t>(d.gap + pending);
    bool inReach;
    if (d.slope == 1)
      inReach = rng.RollAtLeastAfter(steps, d.lo, d.hi, d.bound);
    else if (d.slope == -1)
      inReach = !rng.RollAtLeastAfter(steps, d.lo, d.hi, d.bound);
    else
      inReach = d.distance < ReachBy(pass, d.moveLeft, [&](int lo, int hi) { return rng.RollRangeAfter(steps, lo, hi); });
    pending = inReach ? 2 : 0;
  }
  return cellDraws.tail + pending;
}

// Tier 4: any other target cell, where no shot can be made: only the shooters whose reach
// may or may not cover it draw, as one chain when every reach is a line of its draw.
void VisitQuickCell(FastScan& s, PassPlan& plan, int pass, size_t cell, int i, int j) {
  CellDraws& cellDraws = CellDrawsOf(s.plans, plan, cell, i, j);
  if (!cellDraws.chained) {
    VisitLastPixel(s, pass, i, j, DrawByDraw(s, pass, cellDraws));
    return;
  }
  if (!cellDraws.chainReady) {
    s.plans.chainDraws.clear();
    JoinedDraws chain{s.plans.chainDraws};
    chain.Add(cellDraws);
    chain.LayOut(cellDraws.chain);
    cellDraws.chainReady = true;
  }
  cellDraws.chain.Run(s.w.rng);
  VisitLastPixel(s, pass, i, j, 0);
}

// One occupied target cell of a pass by the quickest tier that takes it: a run of quick
// cells from it, or the cell alone. Returns how many cells were dealt with.
size_t VisitTargetCell(FastScan& s, int pass, int i, int j, size_t cell) {
  PassPlan& plan = s.plans.Planned(s.w, s.side, pass);
  const bool moverCell = i == s.w.MoverX && j == s.w.MoverY;
  if (!moverCell && LastPixelQuiet(s))
    if (const size_t cells = RunQuickCells(s, plan, pass, cell)) return cells;
  if (!InTargetBand(s.side, pass, s.w.UnitCodeLayer.at(i, j)))
    VisitLastPixel(s, pass, i, j, plan.reachSteps);
  else if (moverCell)
    VisitMoverCell(s, plan, pass, i, j);
  else
    VisitQuickCell(s, plan, pass, cell, i, j);
  return 1;
}

}  // namespace

}  // namespace opportunity

void OpportunityFireScan(World& w, Frames& frames, Shooters side, OpportunityIndex* index) {
  using namespace opportunity;
  std::unique_ptr<OpportunityPlans> scanOnly;  // plans for this scan alone, without an index
  OpportunityPlans& plans = ListedPlans(w, index, scanOnly);
  const Window targets = WindowAround(w.MoverX, w.MoverY, kTargetHalfWidth);
  plans.Check(w, side, targets);
  if (plans.pixels.empty()) {
    RunScanOver(w, side, plans.occupied, [](int, int, int, size_t) -> size_t { return 1; });
    return;
  }
  const size_t last = plans.pixels.size() - 1;
  const int lastK = plans.pixels[last] / kLayerHeight, lastL = plans.pixels[last] % kLayerHeight;
  FastScan scan{w, frames, side, plans, targets, last, lastK, lastL, {}};
  if (!RunWholeScanAsChain(scan))
    RunScanOver(w, side, plans.occupied,
                [&scan](int pass, int i, int j, size_t cell) { return VisitTargetCell(scan, pass, i, j, cell); });
  FinishPutOffVisit(scan);
}

}  // namespace pf
