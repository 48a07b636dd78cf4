#include "combat/opportunity_plans.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "board/sparse_cells.h"

namespace pf {

namespace opportunity {

namespace {

// What a pixel's reach can be without drawing: the least and the most. The reach is set by
// at most one draw, so its bounds give the bounds.
struct ReachSpan {
  int64_t least, most;
};
ReachSpan ReachSpanOf(int pass, int32_t r) {
  const int64_t a = ReachBy(pass, r, [](int lo, int hi) { return std::min(lo, hi); });
  const int64_t b = ReachBy(pass, r, [](int lo, int hi) { return std::max(lo, hi); });
  return {std::min(a, b), std::max(a, b)};
}

// What a pass makes of an allowance, for the allowances a board usually holds, worked out
// once: the reach's bounds and the steps of its draws (two a draw).
struct ReachFacts {
  int32_t least, most, steps;
};
class ReachTable {
 public:
  static constexpr int32_t kAllowances = 1024;
  ReachTable() {
    for (int pass = 1; pass <= kOpportunityPasses; ++pass)
      for (int32_t r = 0; r < kAllowances; ++r) facts_[pass - 1][r] = Work(pass, r);
  }
  ReachFacts Of(int pass, int32_t r) const {
    return r >= 0 && r < kAllowances ? facts_[pass - 1][r] : Work(pass, r);
  }

 private:
  static ReachFacts Work(int pass, int32_t r) {
    const ReachSpan span = ReachSpanOf(pass, r);
    return {static_cast<int32_t>(span.least), static_cast<int32_t>(span.most), 2 * ReachDraws(pass, r)};
  }
  std::array<std::array<ReachFacts, kAllowances>, kOpportunityPasses> facts_;
};
const ReachTable& Reaches() {
  static const ReachTable table;
  return table;
}

// A pixel that can draw or shoot: a unit code, or an allowance that is not quiet. Written
// without a jump so that a block of pixels is tested at once.
bool Matters(int32_t code, int32_t moveLeft) { return (code != 0) | (moveLeft > kHighestQuietAllowance); }

// Calls visit(y) for each of `rows` pixels of a column, in order, that matters. The test
// is handed each code in place, so its allowance lies at the same offset.
template <class Visit>
void ForEachPixelThatMatters(const int32_t* codes, const int32_t* moveLeft, int rows, Visit&& visit) {
  ForEachRowWhere(
      codes, rows, [codes, moveLeft](const int32_t& code) { return Matters(code, moveLeft[&code - codes]); }, visit);
}

// The window's last pixel ends the list, whatever stands there.
void EndListing(const Window& win, std::vector<int32_t>& pixels) {
  const int32_t last = win.x1 * kLayerHeight + win.y1;
  if (pixels.empty() || pixels.back() != last) pixels.push_back(last);
}

int64_t ChebyshevDistance(int64_t k, int64_t l, int64_t i, int64_t j) { return std::max(std::abs(k - i), std::abs(l - j)); }
int64_t ChebyshevDistance(const Shooter& s, int i, int j) { return ChebyshevDistance(s.k, s.l, i, j); }

// Finds whether a shooter's reach is its draw, or a number less its draw.
void FindReachLine(int pass, Shooter& s) {
  int draws = 0;
  ReachBy(pass, s.moveLeft, [&](int lo, int hi) {
    ++draws;
    s.drawLo = lo, s.drawHi = hi;
    return lo;
  });
  if (draws != 1) return;
  const int base = std::min(s.drawLo, s.drawHi), top = std::max(s.drawLo, s.drawHi);
  auto reachAt = [&](int v) { return int64_t{ReachBy(pass, s.moveLeft, [v](int, int) { return v; })}; };
  s.reachAtBase = reachAt(base);
  const int64_t slope = top > base ? reachAt(base + 1) - s.reachAtBase : 0;
  if ((slope == 1 || slope == -1) && reachAt(top) == s.reachAtBase + slope * (int64_t{top} - base))
    s.slope = static_cast<int>(slope);
}

// For a shooter whose reach is a line of its draw, the bound on the draw that brings a
// cell at this distance within reach: a draw at least the bound (slope 1), or below it
// (slope -1).
int64_t ReachBound(const Shooter& s, int64_t distance) {
  const int64_t base = std::min(s.drawLo, s.drawHi);
  return s.slope == 1 ? distance - s.reachAtBase + base + 1 : s.reachAtBase + base - distance;
}

}  // namespace

void ListByScanning(const World& w, const Window& win, std::vector<int32_t>& pixels) {
  if (win.Empty()) return;
  for (int x = win.x0; x <= win.x1; ++x) {
    const int32_t first = x * kLayerHeight + win.y0;
    ForEachPixelThatMatters(w.UnitCodeLayer.Column(x) + win.y0, w.MoveLeftLayer.Column(x) + win.y0,
                            win.y1 - win.y0 + 1, [&](int y) { pixels.push_back(first + y); });
  }
  EndListing(win, pixels);
}

void UpdateIndex(OpportunityIndex& index, const World& w) {
  if (!index.filled) {
    index.filled = true;
    index.rows.assign(kLayerWidth, {});
    for (int x = 0; x < kLayerWidth; ++x) {
      std::vector<int16_t>& rows = index.rows[x];
      ForEachPixelThatMatters(w.UnitCodeLayer.Column(x), w.MoveLeftLayer.Column(x), kLayerHeight,
                              [&](int y) { rows.push_back(static_cast<int16_t>(y)); });
    }
  }
  if (Layer::Inside(w.MoverX, w.MoverY)) {
    std::vector<int16_t>& rows = index.rows[w.MoverX];
    const auto at = std::lower_bound(rows.begin(), rows.end(), w.MoverY);
    if (at == rows.end() || *at != w.MoverY) {
      rows.insert(at, static_cast<int16_t>(w.MoverY));
      ++index.cellsAdded;
    }
  }
}

void ListFromIndex(const OpportunityIndex& index, const Window& win, std::vector<int32_t>& pixels) {
  if (win.Empty()) return;
  for (int x = win.x0; x <= win.x1; ++x) {
    const std::vector<int16_t>& rows = index.rows[x];
    for (auto y = std::lower_bound(rows.begin(), rows.end(), win.y0); y != rows.end() && *y <= win.y1; ++y)
      pixels.push_back(x * kLayerHeight + *y);
  }
  EndListing(win, pixels);
}

void ListedValues::Read(const World& w, const std::vector<int32_t>& pixels) {
  const int32_t* nowCodes = w.UnitCodeLayer.Data();
  const int32_t* nowLeft = w.MoveLeftLayer.Data();
  const int32_t* nowFired = w.FiredLayer.Data();
  const size_t n = pixels.size();
  codes.resize(n), moveLeft.resize(n), fired.resize(n);
  for (size_t p = 0; p < n; ++p)
    codes[p] = nowCodes[pixels[p]], moveLeft[p] = nowLeft[pixels[p]], fired[p] = nowFired[pixels[p]];
  boxesMade = 0;  // the target cells' codes may have changed
  if (!placed) {
    k.resize(n), l.resize(n), toMover.resize(n);
    for (size_t p = 0; p < n; ++p) {
      k[p] = pixels[p] / kLayerHeight, l[p] = pixels[p] % kLayerHeight;
      toMover[p] = ChebyshevDistance(k[p], l[p], w.MoverX, w.MoverY);
    }
    placed = true;
  }
}

const ListedValues::BoxDistances& ListedValues::DistancesTo(int x0, int x1, int y0, int y1) {
  const std::array<int, 4> box{x0, x1, y0, y1};
  for (size_t b = 0; b < boxesMade; ++b)
    if (boxes[b].box == box) return boxes[b];
  if (boxes.size() == boxesMade) boxes.emplace_back();
  BoxDistances& d = boxes[boxesMade++];
  d.box = box;
  const size_t n = k.size();
  d.nearest.resize(n), d.farthest.resize(n);
  auto gap = [](int32_t v, int lo, int hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; };
  for (size_t p = 0; p < n; ++p) {
    d.nearest[p] = std::max(gap(k[p], x0, x1), gap(l[p], y0, y1));
    d.farthest[p] = std::max({std::abs(k[p] - x0), std::abs(k[p] - x1), std::abs(l[p] - y0), std::abs(l[p] - y1)});
  }
  return d;
}

namespace {

// The box around the target cells of the band: distances to it bound the distances to
// every target cell the pass can look at. Cells only empty during a scan, so they are
// among those that held a unit when it began.
Window TargetBox(const World& w, Shooters side, int pass, const std::vector<std::pair<int, int>>& occupied) {
  Window box{kLayerWidth, -1, kLayerHeight, -1};
  for (const auto& [i, j] : occupied)
    if (InTargetBand(side, pass, w.UnitCodeLayer.at(i, j))) {
      box.x0 = std::min(box.x0, i), box.x1 = std::max(box.x1, i);
      box.y0 = std::min(box.y0, j), box.y1 = std::max(box.y1, j);
    }
  return box;
}

// A plan emptied for `n` listed pixels; the cells' draws are worked out again at their
// next look, in the room they had.
void ClearPlan(PassPlan& plan, size_t n) {
  plan.quickSteps.resize(n + 1);
  plan.moverSteps.resize(n + 1);
  plan.moverLooks.clear();
  plan.mixed.clear();
  plan.mixedK.clear(), plan.mixedL.clear(), plan.mixedLeast.clear(), plan.mixedMost.clear();
  for (CellDraws& cell : plan.cells) cell.ready = cell.chainReady = false;
  plan.quickRunAt.clear();
  plan.quickRuns.clear();
  plan.moverRunsReady = false;
  plan.quickSteps[0] = plan.moverSteps[0] = 0;
  plan.reachSteps = 0;
}

// The steps a shooter's extra draw adds before the later draws, at a quick cell and at the
// mover's cell, when it surely makes it and its value matters to no shot.
struct ExtraSteps {
  int64_t quick = 0, mover = 0;
};

// Where a shooter of the band goes in the pass's plan. At the mover's cell (while it is a
// target): passed over when it surely misses, counted when it surely reaches and has
// fired, looked at otherwise. At the quick cells: passed over when it reaches none of
// them, counted when it surely reaches them all, a mixed shooter otherwise.
ExtraSteps PlaceShooter(int pass, const Shooter& s, int64_t toMover, bool fired, bool moverTargeted,
                        const ListedValues::BoxDistances* toBox, PassPlan& plan) {
  ExtraSteps extra;
  if (!moverTargeted) {
  } else if (toMover < s.least && fired) {
    extra.mover = 2;
  } else if (toMover < s.most) {
    plan.moverLooks.push_back(s);
  }
  if (!toBox || toBox->nearest[s.p] >= s.most) return extra;
  if (toBox->farthest[s.p] < s.least) {
    extra.quick = 2;
    return extra;
  }
  plan.mixed.push_back(s);
  FindReachLine(pass, plan.mixed.back());
  plan.mixedK.push_back(s.k), plan.mixedL.push_back(s.l);
  plan.mixedLeast.push_back(static_cast<int32_t>(s.least));
  plan.mixedMost.push_back(static_cast<int32_t>(s.most));
  return extra;
}

}  // namespace

void PlanPass(const World& w, Shooters side, int pass, const std::vector<std::pair<int, int>>& occupied,
              const std::vector<int32_t>& pixels, ListedValues& values, PassPlan& plan) {
  // Once the mover is gone (or was never of the target band), its cell is looked at no more.
  const int mx = w.MoverX, my = w.MoverY;
  const bool moverTargeted = Layer::Inside(mx, my) && InTargetBand(side, pass, w.UnitCodeLayer.at(mx, my));
  const Window box = TargetBox(w, side, pass, occupied);
  const size_t n = pixels.size();
  ClearPlan(plan, n);
  const int32_t* codes = values.codes.data();
  const int32_t* fired = values.fired.data();
  const int32_t* moveLeft = values.moveLeft.data();
  const ListedValues::BoxDistances* toBox = box.Empty() ? nullptr : &values.DistancesTo(box.x0, box.x1, box.y0, box.y1);
  const ReachTable& reaches = Reaches();
  for (size_t p = 0; p < n; ++p) {
    const int32_t r = moveLeft[p];
    const ReachFacts facts = reaches.Of(pass, r);
    const int64_t steps = facts.steps;
    if (p + 1 < n) plan.reachSteps += steps;
    ExtraSteps extra;
    if (p + 1 < n && InShooterBand(side, pass, codes[p])) {
      const Shooter s{static_cast<uint32_t>(p), values.k[p], values.l[p], r, facts.least, facts.most};
      extra = PlaceShooter(pass, s, values.toMover[p], fired[p] != 0, moverTargeted, toBox, plan);
    }
    plan.quickSteps[p + 1] = plan.quickSteps[p] + steps + extra.quick;
    plan.moverSteps[p + 1] = plan.moverSteps[p] + steps + extra.mover;
  }
}

namespace {

// Ends a run of the mover's looks with `tail` steps after its draws, before the look
// `look` (-1: the last run, up to the last pixel).
void EndMoverRun(PassPlan& plan, std::vector<Rng::ChainDraw>& draws, int look, int64_t tail) {
  PassPlan::MoverRun& run = plan.moverRuns.emplace_back();
  run.tail = static_cast<uint64_t>(tail);
  run.chain.Assign(draws, 2, run.tail);
  run.look = look;
  run.draws.swap(draws);
  draws.clear();
}

}  // namespace

void MakeMoverRuns(const World& w, int pass, PassPlan& plan, size_t last) {
  plan.moverRuns.clear();
  std::vector<Rng::ChainDraw> draws;
  size_t from = 0;
  for (size_t look = 0; look < plan.moverLooks.size(); ++look) {
    Shooter s = plan.moverLooks[look];
    if (w.FiredLayer.at(s.k, s.l) != 0) {
      FindReachLine(pass, s);
      if (s.slope != 0) {
        const int64_t distance = ChebyshevDistance(s, w.MoverX, w.MoverY);
        const int64_t bound = ReachBound(s, distance);
        draws.push_back({static_cast<uint64_t>(plan.moverSteps[s.p] - plan.moverSteps[from]), s.drawLo, s.drawHi,
                         bound, s.slope == -1});
        from = s.p + 1;
        continue;
      }
    }
    EndMoverRun(plan, draws, static_cast<int>(look), plan.moverSteps[s.p] - plan.moverSteps[from]);
    from = s.p + 1;
  }
  EndMoverRun(plan, draws, -1, plan.moverSteps[last] - plan.moverSteps[from]);
  plan.moverRunsReady = true;
}

namespace {

// Which mixed shooters draw for the cell (i, j), and how many shooters always in reach of
// it come before each of them, swept without branches into the plans' working space.
struct Sweep {
  size_t found = 0;    // the shooters that draw: their places in plan.mixed are plans.hits
  int32_t always = 0;  // the shooters always in reach, all told
};
Sweep SweepMixed(OpportunityPlans& plans, const PassPlan& plan, int i, int j) {
  const size_t mixed = plan.mixed.size();
  plans.hits.resize(mixed + 1);
  plans.alwaysBefore.resize(mixed + 1);
  uint32_t* hits = plans.hits.data();
  int32_t* alwaysBefore = plans.alwaysBefore.data();
  Sweep sweep;
  for (size_t m = 0; m < mixed; ++m) {
    const int32_t distance = std::max(std::abs(plan.mixedK[m] - i), std::abs(plan.mixedL[m] - j));
    const bool inside = distance < plan.mixedLeast[m];
    hits[sweep.found] = static_cast<uint32_t>(m);
    alwaysBefore[sweep.found] = sweep.always;
    sweep.found += !inside & (distance < plan.mixedMost[m]);
    sweep.always += inside;
  }
  return sweep;
}

}  // namespace

CellDraws& CellDrawsOf(OpportunityPlans& plans, PassPlan& plan, size_t cell, int i, int j) {
  if (plan.cells.size() < plans.occupied.size()) plan.cells.resize(plans.occupied.size());
  CellDraws& cellDraws = plan.cells[cell];
  if (cellDraws.ready) return cellDraws;
  const Sweep sweep = SweepMixed(plans, plan, i, j);
  // The draws of the shooters found, in order, with the steps between them.
  size_t from = 0;
  int32_t alwaysCounted = 0;
  cellDraws.draws.clear();
  for (size_t h = 0; h < sweep.found; ++h) {
    const Shooter& s = plan.mixed[plans.hits[h]];
    const int32_t alwaysBefore = plans.alwaysBefore[h];
    const int64_t gap = plan.quickSteps[s.p] - plan.quickSteps[from] + 2 * int64_t{alwaysBefore - alwaysCounted};
    alwaysCounted = alwaysBefore;
    from = s.p + 1;
    const int64_t distance = ChebyshevDistance(s, i, j);
    const int64_t bound = ReachBound(s, distance);
    cellDraws.draws.push_back({gap, s.slope, s.drawLo, s.drawHi, bound, s.moveLeft, distance});
  }
  const size_t last = plans.pixels.size() - 1;
  cellDraws.tail = plan.quickSteps[last] - plan.quickSteps[from] + 2 * int64_t{sweep.always - alwaysCounted};
  cellDraws.ready = true;
  // Every reach a line of its draw: the draws can be made as a chain (ChainDrawOf).
  cellDraws.chained = std::all_of(cellDraws.draws.begin(), cellDraws.draws.end(),
                                  [](const CellDraw& d) { return d.slope != 0; });
  return cellDraws;
}

OpportunityPlans& ListedPlans(const World& w, OpportunityIndex* index, std::unique_ptr<OpportunityPlans>& scanOnly) {
  const Window win = WindowAround(w.MoverX, w.MoverY, kShooterHalfWidth);
  if (!index) {
    scanOnly = std::make_unique<OpportunityPlans>();
    ListByScanning(w, win, scanOnly->pixels);
    return *scanOnly;
  }
  if (!index->plans) index->plans = std::make_shared<OpportunityPlans>();
  UpdateIndex(*index, w);
  OpportunityPlans& kept = *index->plans;
  if (!kept.listed || kept.moverX != w.MoverX || kept.moverY != w.MoverY || kept.cellsAdded != index->cellsAdded) {
    kept.listed = true;
    kept.moverX = w.MoverX, kept.moverY = w.MoverY, kept.cellsAdded = index->cellsAdded;
    kept.pixels.clear();
    ListFromIndex(*index, win, kept.pixels);
    kept.trusted = false;
    kept.values.placed = false;
  }
  return kept;
}

}  // namespace opportunity

using opportunity::Window;

bool OpportunityPlans::StillHolds(const World& w, Shooters scanSide, const Window& targets) {
  const int32_t* nowCodes = w.UnitCodeLayer.Data();
  const int32_t* nowLeft = w.MoveLeftLayer.Data();
  const int32_t* nowFired = w.FiredLayer.Data();
  const std::vector<int32_t>& codes = values.codes;
  const std::vector<int32_t>& moveLeft = values.moveLeft;
  const std::vector<int32_t>& fired = values.fired;
  auto sameAt = [&](size_t p) {
    return codes[p] == nowCodes[pixels[p]] && moveLeft[p] == nowLeft[pixels[p]] && fired[p] == nowFired[pixels[p]];
  };
  bool same = trusted && side == scanSide && codes.size() == pixels.size() && wholeMarks == WholeMarks(w);
  const std::array<uint64_t, 3> nowOpenings = AllOpenings(w);
  const bool opened = nowOpenings != allOpenings;
  allOpenings = nowOpenings;
  for (size_t r = 0; same && opened && r < runs.size(); ++r) {
    ColumnRun& run = runs[r];
    const std::array<uint64_t, 3> now = Openings(w, run.x);
    if (now == run.openings) continue;
    for (size_t p = run.begin; same && p < run.end; ++p) same = sameAt(p);
    run.openings = now;
  }
  const size_t rows = targets.Empty() ? 0 : static_cast<size_t>(targets.y1 - targets.y0 + 1);
  same = same && targetCodes.size() == rows * static_cast<size_t>(targets.Empty() ? 0 : targets.x1 - targets.x0 + 1);
  for (int i = targets.x0, t = 0; same && opened && i <= targets.x1; ++i, t += static_cast<int>(rows))
    same = std::equal(&targetCodes[t], &targetCodes[t] + rows, w.UnitCodeLayer.Column(i) + targets.y0);
  return same;
}

void OpportunityPlans::ReadAfresh(const World& w, Shooters scanSide, const Window& targets) {
  side = scanSide;
  values.Read(w, pixels);
  wholeMarks = WholeMarks(w);
  allOpenings = AllOpenings(w);
  runs.clear();
  for (size_t p = 0; p < pixels.size();) {
    const int x = pixels[p] / kLayerHeight;
    size_t end = p + 1;
    while (end < pixels.size() && pixels[end] / kLayerHeight == x) ++end;
    runs.push_back({x, p, end, Openings(w, x)});
    p = end;
  }
  targetCodes.clear();
  occupied.clear();
  for (int i = targets.x0; i <= targets.x1; ++i)
    for (int j = targets.y0; j <= targets.y1; ++j) {
      targetCodes.push_back(w.UnitCodeLayer.at(i, j));
      if (targetCodes.back() != 0) occupied.push_back({i, j});
    }
  Forget();
  trusted = true;
}

void OpportunityPlans::Check(const World& w, Shooters scanSide, const Window& targets) {
  if (!StillHolds(w, scanSide, targets)) ReadAfresh(w, scanSide, targets);
}

}  // namespace pf
