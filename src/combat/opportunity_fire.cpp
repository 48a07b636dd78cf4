#include "combat/opportunity_fire.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "board/selection.h"

namespace pf {

namespace {

// Units within this many pixels of the mover's anchor are looked at as targets...
constexpr int kTargetHalfWidth = 8;
// ...and units within this many as shooters.
constexpr int kShooterHalfWidth = 150;
// No pass draws for an allowance of this or less.
constexpr int32_t kHighestQuietAllowance = 50;

struct Window {
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;  // inclusive; empty when x1 < x0 or y1 < y0
  bool Empty() const { return x1 < x0 || y1 < y0; }
};

Window WindowAround(int32_t x, int32_t y, int half) {
  Window win;
  win.x0 = static_cast<int>(std::max<int64_t>(0, int64_t{x} - half));
  win.x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + half, kLayerWidth - 1));
  win.y0 = static_cast<int>(std::max<int64_t>(0, int64_t{y} - half));
  win.y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + half, kLayerHeight - 1));
  return win;
}

// Who may shoot at whom in a pass. Code 100 shoots (or is shot at) only in the first
// five passes.
bool InEnemyBand(int pass, int32_t code) { return code >= (pass <= 5 ? 100 : 101) && code <= kLastEnemyCounter; }
bool InShooterBand(Shooters side, int pass, int32_t code) {
  return side == Shooters::kComputer ? InEnemyBand(pass, code) : IsFriendlyCounter(code);
}
bool InTargetBand(Shooters side, int pass, int32_t code) {
  return side == Shooters::kComputer ? IsFriendlyCounter(code) : InEnemyBand(pass, code);
}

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

// The reach rule with the draws made by `roll(lo, hi)`: RollRange, or a stand-in that
// counts them or gives their bounds.
template <class Roll>
int32_t ReachBy(int pass, int32_t r, Roll&& roll) {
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

// What a pixel's reach can be without drawing: the least and the most, and the draws it
// takes. The reach is set by at most one draw, so its bounds give the bounds.
struct ReachSpan {
  int64_t least, most;
  int draws;
};
ReachSpan ReachSpanOf(int pass, int32_t r) {
  int draws = 0;
  const int64_t a = ReachBy(pass, r, [&](int lo, int hi) {
    ++draws;
    return std::min(lo, hi);
  });
  const int64_t b = ReachBy(pass, r, [](int lo, int hi) { return std::max(lo, hi); });
  return {std::min(a, b), std::max(a, b), draws};
}

// The results pages open on the first page of picks, at the first shot unless a row was
// picked before.
void EndScan(World& w) {
  w.ResultsPickPage = 1;
  w.ResultsPage = 0;
  if (w.ShowPickedAttack == 0) w.ResultsPickRow = 0;
  w.ShowPickedAttack = 1;
}

// The frame of the literal scan: the passes over the target window, each
// occupied target cell handing its shooter pixels to `visitShooters`.
template <class VisitShooters>
void RunScan(World& w, Shooters side, VisitShooters&& visitShooters) {
  w.FireMode = side == Shooters::kComputer ? 1 : 2;
  const Window targets = WindowAround(w.MoverX, w.MoverY, kTargetHalfWidth);
  for (int pass = 1; pass <= kOpportunityPasses; ++pass) {
    for (int i = targets.x0; i <= targets.x1; ++i)
      for (int j = targets.y0; j <= targets.y1; ++j) {
        w.SelX = w.SelY = w.SelCode = w.TargetX = w.TargetY = w.TargetCode = 0;
        if (w.UnitCodeLayer.at(i, j) == 0) continue;
        visitShooters(pass, i, j);
      }
  }
  EndScan(w);
}

// The same passes over the cells of the target window that held a unit when the scan
// began, in the same order: cells only empty during a scan. The working values are
// cleared before each cell as above; after the last cell visited they stay cleared unless
// it was the window's last cell in the last pass. `visitShooters` returns how many cells
// it has dealt with from the one given: more than one only for cells that leave the
// working values cleared.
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
      w.SelX = w.SelY = w.SelCode = w.TargetX = w.TargetY = w.TargetCode = 0;
      cell += visitShooters(pass, i, j, cell);
      const auto [lastI, lastJ] = occupied[cell - 1];
      keepLast = pass == kOpportunityPasses && lastI == targets.x1 && lastJ == targets.y1;
    }
  }
  if (!targets.Empty() && !keepLast) w.SelX = w.SelY = w.SelCode = w.TargetX = w.TargetY = w.TargetCode = 0;
  EndScan(w);
}

// The reach draws a pixel makes in a pass: ReachBy draws at most once.
int ReachDraws(int pass, int32_t r) {
  return (pass == 5 && r > 300) || (r > kHighestQuietAllowance && (pass >= 6 || r < 141));
}

// What a pass makes of an allowance, for the allowances a board usually holds, worked out
// once: the reach's bounds and the steps of its draws.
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

// A shooter pixel can draw only with a unit code of a shooter band or an allowance above
// 50. Every other pixel of the window only takes the working values, and the last one
// leaves them behind, so it is listed too. The pixels are listed once for the whole scan,
// in scan order (x * kLayerHeight + y): during a scan codes only disappear (a removed
// mover) and an allowance changes only under a unit (the board's upkeep at the
// selection), so the list stays a superset of the pixels that matter, and visiting a
// pixel that no longer matters does exactly what the literal scan does there.
bool Matters(int32_t code, int32_t moveLeft) { return code != 0 || moveLeft > kHighestQuietAllowance; }

void ListByScanning(const World& w, const Window& win, std::vector<int32_t>& pixels) {
  if (win.Empty()) return;
  constexpr int kBlock = 16;
  for (int x = win.x0; x <= win.x1; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    const int32_t* moveLeft = w.MoveLeftLayer.Column(x);
    int y = win.y0;
    for (; y + kBlock <= win.y1 + 1; y += kBlock) {
      int32_t any = 0;
      for (int b = 0; b < kBlock; ++b)
        any |= codes[y + b] | static_cast<int32_t>(moveLeft[y + b] > kHighestQuietAllowance);
      if (any == 0) continue;
      for (int b = 0; b < kBlock; ++b)
        if (Matters(codes[y + b], moveLeft[y + b])) pixels.push_back(x * kLayerHeight + y + b);
    }
    for (; y <= win.y1; ++y)
      if (Matters(codes[y], moveLeft[y])) pixels.push_back(x * kLayerHeight + y);
  }
  const int32_t last = win.x1 * kLayerHeight + win.y1;
  if (pixels.empty() || pixels.back() != last) pixels.push_back(last);
}

void UpdateIndex(OpportunityIndex& index, const World& w) {
  if (!index.filled) {
    index.filled = true;
    index.rows.assign(kLayerWidth, {});
    for (int x = 0; x < kLayerWidth; ++x) {
      const int32_t* codes = w.UnitCodeLayer.Column(x);
      const int32_t* moveLeft = w.MoveLeftLayer.Column(x);
      for (int y = 0; y < kLayerHeight; ++y)
        if (Matters(codes[y], moveLeft[y])) index.rows[x].push_back(static_cast<int16_t>(y));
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
  const int32_t last = win.x1 * kLayerHeight + win.y1;
  if (pixels.empty() || pixels.back() != last) pixels.push_back(last);
}

// A listed pixel of the pass's shooter band.
struct Shooter {
  uint32_t p;  // its place in the list
  int32_t k, l, moveLeft;
  int64_t least, most;  // the bounds of its reach
  // For a reach set by its one draw, as reachAtBase + slope * (draw - base) with slope 1
  // or -1 (slope 0 otherwise): the draw's bounds as given, and the reach at the lower one.
  int drawLo = 0, drawHi = 0, slope = 0;
  int64_t reachAtBase = 0;
};

// A reach draw a quick target cell makes: the target is in reach when distance < reach,
// a bound on the draw (below it with slope -1).
struct CellDraw {
  int64_t gap;  // steps before it, after the previous one (and its extra draw, if in reach)
  int slope, lo, hi;
  int64_t bound;
  int32_t moveLeft;  // for a reach that is not a line of its draw: drawn as it is
  int64_t distance;
};
struct CellDraws {
  bool ready = false;
  std::vector<CellDraw> draws;
  bool chained = false;  // every reach is a line of its draw
  int64_t tail = 0;      // steps after the last draw to the last pixel
  // The draws laid out for the generator, made at the first look that needs them.
  bool chainReady = false;
  DrawChain chain;
};

// A cell's draw as the generator makes it in a chain: in reach, the draw reaches its bound
// (slope 1) or stays below it (slope -1), and the extra draw of a shooter in reach comes
// before the next one.
Rng::ChainDraw ChainDrawOf(const CellDraw& d) {
  return {static_cast<uint64_t>(d.gap), d.lo, d.hi, d.bound, d.slope == -1};
}

// The draws of cells visited one after another, joined into one chain: each cell's first
// draw comes after the steps left over from the cells before it.
struct JoinedDraws {
  std::vector<Rng::ChainDraw>& draws;
  int64_t carry = 0;  // steps since the last draw
  void Skip(int64_t steps) { carry += steps; }
  void Add(const std::vector<Rng::ChainDraw>& more, int64_t tail) {
    for (const Rng::ChainDraw& d : more) Add(d);
    carry += tail;
  }
  void Add(const CellDraws& cell) {
    for (const CellDraw& d : cell.draws) Add(ChainDrawOf(d));
    carry += cell.tail;
  }
  void Add(const Rng::ChainDraw& d) {
    draws.push_back(d);
    draws.back().gap += static_cast<uint64_t>(carry);
    carry = 0;
  }
};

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

int64_t ChebyshevDistance(int64_t k, int64_t l, int64_t i, int64_t j) { return std::max(std::abs(k - i), std::abs(l - j)); }
int64_t ChebyshevDistance(const Shooter& s, int i, int j) { return ChebyshevDistance(s.k, s.l, i, j); }

// What a pass needs to know of the listed pixels. The target cells other than the mover's
// ("quick" targets, where no shot can be made) are treated together: a shooter whose
// reach can cover none of them is never looked at, and one whose reach covers all of them
// whatever it draws has its extra draw counted in quickSteps.
//
// At the mover's cell every shooter of the band is looked at unless it surely misses it,
// or surely reaches it and has fired already (it draws once more and cannot shoot).
struct PassPlan {
  int64_t reachSteps = 0;           // generator steps of the reach draws of all pixels but the last
  std::vector<int64_t> quickSteps;  // steps of pixels [0, p) before a quick target cell's draws
  std::vector<int64_t> moverSteps;  // the same before the mover's cell's draws
  std::vector<Shooter> moverLooks;  // the shooters looked at for the mover's cell, in order
  std::vector<Shooter> mixed;       // those in reach of some quick targets but not surely of all
  // The mixed shooters' places and reach bounds again, column by column, for the sweep of
  // each target cell.
  std::vector<int32_t> mixedK, mixedL, mixedLeast, mixedMost;
  // What each occupied target cell draws, worked out at its first look under this plan.
  std::vector<CellDraws> cells;
  // Quick target cells that follow one another in the pass, up to the mover's cell, with
  // draws all in chains (or none, out of the target band): while the window's last pixel
  // is quiet they only move the generator, so their draws are made as one chain. Made at
  // the first look at the first of them; by cell, the run starting there (-1 not made yet).
  struct QuickRun {
    size_t end = 0;  // the cell after the run's last
    DrawChain chain;
  };
  std::vector<int32_t> quickRunAt;
  std::vector<QuickRun> quickRuns;
  // The mover's cell as runs of looks at shooters that have fired, whose draws only move
  // the generator (a chain up to the next look at a shooter that may shoot, or to the last
  // pixel), each but the last followed by such a look; made at the cell's first visit.
  struct MoverRun {
    DrawChain chain;
    int look = -1;  // in moverLooks; -1 after the last run
    std::vector<Rng::ChainDraw> draws;  // what the chain was made from
    uint64_t tail = 0;
  };
  bool moverRunsReady = false;
  std::vector<MoverRun> moverRuns;
};

// Splits the mover's looks into runs: a look at a shooter that has fired and whose reach is
// a line of its one draw is a draw of a chain (in reach: its extra draw follows); any
// other look is made as the literal scan makes it.
void MakeMoverRuns(const World& w, int pass, PassPlan& plan, size_t last) {
  plan.moverRuns.clear();
  std::vector<Rng::ChainDraw> draws;
  size_t from = 0;
  auto endRun = [&](int look, size_t upTo) {
    PassPlan::MoverRun& run = plan.moverRuns.emplace_back();
    run.tail = static_cast<uint64_t>(plan.moverSteps[upTo] - plan.moverSteps[from]);
    run.chain.Assign(draws, 2, run.tail);
    run.look = look;
    run.draws.swap(draws);
    draws.clear();
  };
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
    endRun(static_cast<int>(look), s.p);
    from = s.p + 1;
  }
  endRun(-1, last);
  plan.moverRunsReady = true;
}

// The codes, allowances and fired marks of the listed pixels, in list order: read from the
// board once for all passes of a scan, since the pixels lie scattered over the layers. With
// them, what the passes ask alike of every pixel: where it lies, how far it is from the
// mover's cell, and how near and how far from the box of the target cells.
struct ListedValues {
  std::vector<int32_t> codes, moveLeft, fired;
  bool placed = false;  // the places below are those of the listed pixels and the mover's cell
  std::vector<int32_t> k, l;
  std::vector<int64_t> toMover;
  struct BoxDistances {
    std::array<int, 4> box;  // x0, x1, y0, y1
    std::vector<int32_t> nearest, farthest;
  };
  std::vector<BoxDistances> boxes;  // the first boxesMade for the boxes asked for since the values were read
  size_t boxesMade = 0;

  void Read(const World& w, const std::vector<int32_t>& pixels) {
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
  const BoxDistances& DistancesTo(int x0, int x1, int y0, int y1) {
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
};

// Plans a pass from the listed pixels' values as the board holds them now.
void PlanPass(const World& w, Shooters side, int pass, const std::vector<std::pair<int, int>>& occupied,
              const std::vector<int32_t>& pixels, ListedValues& values, PassPlan& plan) {
  // Once the mover is gone (or was never of the target band), its cell is looked at no more.
  const int mx = w.MoverX, my = w.MoverY;
  const bool moverTargeted = Layer::Inside(mx, my) && InTargetBand(side, pass, w.UnitCodeLayer.at(mx, my));
  // The box around the target cells of the band: distances to it bound the distances to
  // every target cell the pass can look at. Cells only empty during a scan, so they are
  // among those that held a unit when it began.
  int bx0 = kLayerWidth, bx1 = -1, by0 = kLayerHeight, by1 = -1;
  for (const auto& [i, j] : occupied)
    if (InTargetBand(side, pass, w.UnitCodeLayer.at(i, j))) {
      bx0 = std::min(bx0, i), bx1 = std::max(bx1, i);
      by0 = std::min(by0, j), by1 = std::max(by1, j);
    }
  const size_t n = pixels.size();
  plan.quickSteps.resize(n + 1);
  plan.moverSteps.resize(n + 1);
  plan.moverLooks.clear();
  plan.mixed.clear();
  plan.mixedK.clear(), plan.mixedL.clear(), plan.mixedLeast.clear(), plan.mixedMost.clear();
  // The cells' draws are worked out again at their next look, in the room they had.
  for (CellDraws& cell : plan.cells) cell.ready = cell.chainReady = false;
  plan.quickRunAt.clear();
  plan.quickRuns.clear();
  plan.moverRunsReady = false;
  plan.quickSteps[0] = plan.moverSteps[0] = 0;
  const int32_t* codes = values.codes.data();
  const int32_t* fired = values.fired.data();
  const int32_t* moveLeft = values.moveLeft.data();
  const ListedValues::BoxDistances* toBox = bx1 >= 0 ? &values.DistancesTo(bx0, bx1, by0, by1) : nullptr;
  const ReachTable& reaches = Reaches();
  plan.reachSteps = 0;
  for (size_t p = 0; p < n; ++p) {
    const int32_t r = moveLeft[p];
    const ReachFacts facts = reaches.Of(pass, r);
    const int64_t steps = facts.steps;
    if (p + 1 < n) plan.reachSteps += steps;
    int64_t extra = 0, moverExtra = 0;
    if (p + 1 < n && InShooterBand(side, pass, codes[p])) {
      const Shooter s{static_cast<uint32_t>(p), values.k[p], values.l[p], r, facts.least, facts.most};
      const int64_t toMover = values.toMover[p];
      if (!moverTargeted) {
      } else if (toMover < s.least && fired[p] != 0) {
        moverExtra = 2;
      } else if (toMover < s.most) {
        plan.moverLooks.push_back(s);
      }
      if (toBox) {
        if (toBox->nearest[p] >= s.most) {
        } else if (toBox->farthest[p] < s.least) {
          extra = 2;
        } else {
          plan.mixed.push_back(s);
          FindReachLine(pass, plan.mixed.back());
          plan.mixedK.push_back(s.k), plan.mixedL.push_back(s.l);
          plan.mixedLeast.push_back(static_cast<int32_t>(s.least));
          plan.mixedMost.push_back(static_cast<int32_t>(s.most));
        }
      }
    }
    plan.quickSteps[p + 1] = plan.quickSteps[p] + steps + extra;
    plan.moverSteps[p + 1] = plan.moverSteps[p] + steps + moverExtra;
  }
}

}  // namespace

// The listed pixels of a scan and its passes' plans, with the values they were made from.
// Plans depend only on the codes, allowances and fired marks of the listed pixels, the
// codes of the target window and the mover's cell, so they hold for any scan around the
// same cell that finds the same values.
struct OpportunityPlans {
  bool listed = false;
  int32_t moverX = 0, moverY = 0;
  int64_t cellsAdded = 0;
  std::vector<int32_t> pixels;
  bool trusted = false;  // the values below are those every made plan was made from
  Shooters side = Shooters::kComputer;
  ListedValues values;  // as the board holds them now: read again after every shot
  std::vector<int32_t> targetCodes;
  std::vector<std::pair<int, int>> occupied;  // the target cells that held a unit
  std::array<PassPlan, kOpportunityPasses> passes;
  std::array<bool, kOpportunityPasses> made{};
  // The whole scan as one chain, when no shot can come of it (see the scan): tried once
  // under these plans, and the last cell it visits.
  bool scanChainTried = false, scanChainReady = false;
  DrawChain scanChain;
  struct Cell {
    int pass = 0, i = 0, j = 0;
  } scanLast;
  // Drops the plans (and what was made of them).
  void Forget() {
    made.fill(false);
    scanChainTried = scanChainReady = false;
  }
  std::vector<uint32_t> hits;  // working space of a target cell's sweep
  std::vector<int32_t> alwaysBefore;
  std::vector<Rng::ChainDraw> chainDraws;

  // Where the three layers stood in their writes when their values were last read, for
  // each column of listed pixels: a column none of them has opened since is passed over.
  struct ColumnRun {
    int x;
    size_t begin, end;  // its listed pixels
    std::array<uint64_t, 3> openings;
  };
  std::vector<ColumnRun> runs;
  std::array<uint64_t, 3> wholeMarks{};

  std::array<uint64_t, 3> allOpenings{};
  static std::array<uint64_t, 3> WholeMarks(const World& w) {
    return {w.UnitCodeLayer.WholeMark(), w.MoveLeftLayer.WholeMark(), w.FiredLayer.WholeMark()};
  }
  static std::array<uint64_t, 3> AllOpenings(const World& w) {
    return {w.UnitCodeLayer.Openings(), w.MoveLeftLayer.Openings(), w.FiredLayer.Openings()};
  }
  static std::array<uint64_t, 3> Openings(const World& w, int x) {
    return {w.UnitCodeLayer.ColumnOpenings(x), w.MoveLeftLayer.ColumnOpenings(x), w.FiredLayer.ColumnOpenings(x)};
  }

  // Forgets the plans unless the board still holds the values they were made from.
  void Check(const World& w, Shooters scanSide, const Window& targets) {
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
    if (same) return;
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
};

int32_t OpportunityReach(int pass, int32_t r, Rng& rng) {
  return ReachBy(pass, r, [&](int lo, int hi) { return rng.RollRange(lo, hi); });
}

void OpportunityFireScanReference(World& w, Frames& frames, Shooters side) {
  const Window shooters = WindowAround(w.MoverX, w.MoverY, kShooterHalfWidth);
  RunScan(w, side, [&](int pass, int i, int j) {
    for (int k = shooters.x0; k <= shooters.x1; ++k)
      for (int l = shooters.y0; l <= shooters.y1; ++l) VisitShooter(w, frames, side, pass, i, j, k, l);
  });
}

void OpportunityFireScan(World& w, Frames& frames, Shooters side, OpportunityIndex* index) {
  const Window win = WindowAround(w.MoverX, w.MoverY, kShooterHalfWidth);
  const Window targets = WindowAround(w.MoverX, w.MoverY, kTargetHalfWidth);
  if (index && !index->plans) index->plans = std::make_shared<OpportunityPlans>();
  std::unique_ptr<OpportunityPlans> scanOnly;  // plans for this scan alone, without an index
  if (!index) scanOnly = std::make_unique<OpportunityPlans>();
  OpportunityPlans& plans = index ? *index->plans : *scanOnly;
  if (index) {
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
  } else {
    ListByScanning(w, win, scanOnly->pixels);
  }
  const std::vector<int32_t>& pixels = plans.pixels;
  plans.Check(w, side, targets);
  if (pixels.empty()) {
    RunScanOver(w, side, plans.occupied, [](int, int, int, size_t) -> size_t { return 1; });
    return;
  }
  // Every listed pixel draws its reach; a pixel of the shooter band draws once more when
  // the target cell lies within that reach. Only the draws whose values matter are made:
  // those of a reach that may or may not cover the target, those of a shooter that may
  // shoot (the mover's cell), and those of the last pixel, whose values the scan leaves
  // behind. All others are counted and the generator skips over them.
  const World& now = w;
  const size_t last = pixels.size() - 1;
  const int lastK = pixels[last] / kLayerHeight, lastL = pixels[last] % kLayerHeight;
  // The last pixel of the window is visited at every target cell, but when it is an empty
  // pixel whose allowance never draws, the visit only leaves the working values and the
  // reach behind, which the next cell's visit replaces: only the scan's last such visit
  // is made, once the scan is over.
  struct PutOff {
    int pass = 0, i = 0, j = 0;
  } lastVisit;
  // A shot may change allowances and codes: the plans made so far are no longer trusted.
  auto afterShot = [&] {
    plans.Forget();
    plans.trusted = false;
    plans.values.Read(now, pixels);
  };
  // A look at a shooter that may shoot. Whether it changed the board: a shot whose gate
  // roll failed opens none of the layers the plans are made from, and they still hold.
  auto shotChangedBoard = [&](int pass, int i, int j, int k, int l) {
    const auto marks = [&] { return std::pair{OpportunityPlans::WholeMarks(now), OpportunityPlans::AllOpenings(now)}; };
    const auto before = marks();
    return VisitShooter(w, frames, side, pass, i, j, k, l) && marks() != before;
  };
  // What a quick target cell draws under a pass's plan.
  auto cellDrawsOf = [&](PassPlan& plan, size_t cell, int i, int j) -> CellDraws& {
    if (plan.cells.size() < plans.occupied.size()) plan.cells.resize(plans.occupied.size());
    CellDraws& cellDraws = plan.cells[cell];
    if (cellDraws.ready) return cellDraws;
    // First the sweep, without branches: which shooters draw for this cell, and how many
    // shooters always in reach of it come before each of them.
    const size_t mixed = plan.mixed.size();
    plans.hits.resize(mixed + 1);
    plans.alwaysBefore.resize(mixed + 1);
    uint32_t* hits = plans.hits.data();
    int32_t* alwaysBefore = plans.alwaysBefore.data();
    size_t found = 0;
    int32_t always = 0;
    for (size_t m = 0; m < mixed; ++m) {
      const int32_t distance = std::max(std::abs(plan.mixedK[m] - i), std::abs(plan.mixedL[m] - j));
      const bool inside = distance < plan.mixedLeast[m];
      hits[found] = static_cast<uint32_t>(m);
      alwaysBefore[found] = always;
      found += !inside & (distance < plan.mixedMost[m]);
      always += inside;
    }
    // Then the draws of those shooters, in order, with the steps between them.
    size_t from = 0;
    int32_t alwaysCounted = 0;
    cellDraws.draws.clear();
    for (size_t h = 0; h < found; ++h) {
      const Shooter& s = plan.mixed[hits[h]];
      const int64_t gap =
          plan.quickSteps[s.p] - plan.quickSteps[from] + 2 * int64_t{alwaysBefore[h] - alwaysCounted};
      alwaysCounted = alwaysBefore[h];
      from = s.p + 1;
      const int64_t distance = ChebyshevDistance(s, i, j);
      const int64_t bound = ReachBound(s, distance);
      cellDraws.draws.push_back({gap, s.slope, s.drawLo, s.drawHi, bound, s.moveLeft, distance});
    }
    cellDraws.tail = plan.quickSteps[last] - plan.quickSteps[from] + 2 * int64_t{always - alwaysCounted};
    cellDraws.ready = true;
    // Every reach a line of its draw: the draws can be made as a chain (ChainDrawOf).
    cellDraws.chained = std::all_of(cellDraws.draws.begin(), cellDraws.draws.end(),
                                    [](const CellDraw& d) { return d.slope != 0; });
    return cellDraws;
  };
  // The window's last pixel empty, with an allowance that never draws: its visits only
  // leave the working values behind, and can be put off.
  auto lastQuiet = [&] {
    return now.UnitCodeLayer.at(lastK, lastL) == 0 && now.MoveLeftLayer.at(lastK, lastL) <= kHighestQuietAllowance;
  };
  // The run of quick cells from this one (see PassPlan::QuickRun): its index in the plan,
  // or -2 when this cell cannot start one.
  auto makeQuickRun = [&](PassPlan& plan, int pass, size_t first) -> int32_t {
    plans.chainDraws.clear();
    JoinedDraws chain{plans.chainDraws};
    size_t end = first;
    for (; end < plans.occupied.size(); ++end) {
      const auto [i, j] = plans.occupied[end];
      const int32_t code = now.UnitCodeLayer.at(i, j);
      if ((i == now.MoverX && j == now.MoverY) || code == 0) break;
      if (!InTargetBand(side, pass, code)) {
        chain.Skip(plan.reachSteps);
        continue;
      }
      const CellDraws& cellDraws = cellDrawsOf(plan, end, i, j);
      if (!cellDraws.chained) break;
      chain.Add(cellDraws);
    }
    if (end == first) return -2;
    PassPlan::QuickRun& run = plan.quickRuns.emplace_back();
    run.end = end;
    run.chain.Assign(chain.draws, 2, static_cast<uint64_t>(chain.carry));
    return static_cast<int32_t>(plan.quickRuns.size() - 1);
  };
  // The whole scan as one chain, when no shot can come of it: the window's last pixel is
  // quiet and, in every pass, each target cell's draws are in a chain and every shooter
  // that may reach the mover's cell has fired already. Such a scan changes nothing but the
  // generator and the working values, so the plans hold for the next scan too.
  auto makeScanChain = [&]() -> bool {
    for (int pass = 1; pass <= kOpportunityPasses; ++pass)
      if (!plans.made[pass - 1]) {
        PlanPass(now, side, pass, plans.occupied, pixels, plans.values, plans.passes[pass - 1]);
        plans.made[pass - 1] = true;
      }
    plans.chainDraws.clear();
    JoinedDraws chain{plans.chainDraws};
    plans.scanLast = {};
    for (int pass = 1; pass <= kOpportunityPasses; ++pass) {
      PassPlan& plan = plans.passes[pass - 1];
      for (size_t cell = 0; cell < plans.occupied.size(); ++cell) {
        const auto [i, j] = plans.occupied[cell];
        const int32_t code = now.UnitCodeLayer.at(i, j);
        if (code == 0) continue;
        plans.scanLast = {pass, i, j};
        if (!InTargetBand(side, pass, code)) {
          chain.Skip(plan.reachSteps);
        } else if (i == now.MoverX && j == now.MoverY) {
          if (!plan.moverRunsReady) MakeMoverRuns(now, pass, plan, last);
          if (plan.moverRuns.size() != 1) return false;
          chain.Add(plan.moverRuns[0].draws, static_cast<int64_t>(plan.moverRuns[0].tail));
        } else {
          const CellDraws& cellDraws = cellDrawsOf(plan, cell, i, j);
          if (!cellDraws.chained) return false;
          chain.Add(cellDraws);
        }
      }
    }
    plans.scanChain.Assign(chain.draws, 2, static_cast<uint64_t>(chain.carry));
    return true;
  };
  if (!plans.scanChainTried && lastQuiet()) {
    plans.scanChainTried = true;
    plans.scanChainReady = makeScanChain();
  }
  if (plans.scanChainReady && lastQuiet()) {
    w.FireMode = side == Shooters::kComputer ? 1 : 2;
    plans.scanChain.Run(w.rng);
    // Every cell visited cleared the working values and left them so.
    if (!targets.Empty()) w.SelX = w.SelY = w.SelCode = w.TargetX = w.TargetY = w.TargetCode = 0;
    EndScan(w);
    lastVisit = {plans.scanLast.pass, plans.scanLast.i, plans.scanLast.j};
  } else {
    RunScanOver(w, side, plans.occupied, [&](int pass, int i, int j, size_t cell) -> size_t {
      PassPlan& plan = plans.passes[pass - 1];
      if (!plans.made[pass - 1]) {
        PlanPass(now, side, pass, plans.occupied, pixels, plans.values, plan);
        plans.made[pass - 1] = true;
      }
      auto visitLast = [&](int64_t steps) {
        if (steps > 0) w.rng.Skip(static_cast<uint64_t>(steps));
        if (lastQuiet()) {
          lastVisit = {pass, i, j};
          return;
        }
        lastVisit.pass = 0;
        if (shotChangedBoard(pass, i, j, lastK, lastL)) afterShot();
      };
      if ((i != w.MoverX || j != w.MoverY) && lastQuiet()) {
        if (plan.quickRunAt.size() < plans.occupied.size()) plan.quickRunAt.assign(plans.occupied.size(), -1);
        if (plan.quickRunAt[cell] == -1) plan.quickRunAt[cell] = makeQuickRun(plan, pass, cell);
        if (plan.quickRunAt[cell] >= 0) {
          const PassPlan::QuickRun& run = plan.quickRuns[static_cast<size_t>(plan.quickRunAt[cell])];
          run.chain.Run(w.rng);
          const auto [endI, endJ] = plans.occupied[run.end - 1];
          lastVisit = {pass, endI, endJ};
          return run.end - cell;
        }
      }
      if (!InTargetBand(side, pass, now.UnitCodeLayer.at(i, j))) {
        visitLast(plan.reachSteps);
        return 1;
      }
      if (i == w.MoverX && j == w.MoverY) {
        // The mover's cell, where shooters may shoot: first run by run, then, after a shot
        // (which may change allowances, codes and fired marks), look by look over the rest
        // planned afresh.
        size_t from = 0;  // the steps of pixels from here on are not accounted yet
        size_t look = 0;
        auto replanAfterShot = [&](const Shooter& s) {
          afterShot();
          PlanPass(now, side, pass, plans.occupied, pixels, plans.values, plan);
          plans.made[pass - 1] = true;
          from = s.p + 1;
          look = static_cast<size_t>(std::upper_bound(plan.moverLooks.begin(), plan.moverLooks.end(), s.p,
                                                      [](uint32_t p, const Shooter& o) { return p < o.p; }) -
                                     plan.moverLooks.begin());
        };
        if (!plan.moverRunsReady) MakeMoverRuns(now, pass, plan, last);
        bool shot = false;
        for (size_t run = 0; run < plan.moverRuns.size() && !shot; ++run) {
          plan.moverRuns[run].chain.Run(w.rng);
          if (plan.moverRuns[run].look < 0) break;
          const Shooter s = plan.moverLooks[static_cast<size_t>(plan.moverRuns[run].look)];
          if (shotChangedBoard(pass, i, j, s.k, s.l)) {
            replanAfterShot(s);
            shot = true;
          }
        }
        if (!shot) {
          visitLast(0);
          return 1;
        }
        for (; look < plan.moverLooks.size(); ++look) {
          if (!InTargetBand(side, pass, now.UnitCodeLayer.at(i, j))) break;
          const Shooter s = plan.moverLooks[look];
          const int64_t steps = plan.moverSteps[s.p] - plan.moverSteps[from];
          if (steps > 0) w.rng.Skip(static_cast<uint64_t>(steps));
          from = s.p + 1;
          if (shotChangedBoard(pass, i, j, s.k, s.l)) {
            replanAfterShot(s);
            --look;
          }
        }
        visitLast(plan.moverSteps[last] - plan.moverSteps[from]);
        return 1;
      }
      // Any other target cell: no shot can be made, and only the shooters whose reach may or
      // may not cover some target cell of the pass are looked at.
      CellDraws& cellDraws = cellDrawsOf(plan, cell, i, j);
      if (cellDraws.chained) {
        if (!cellDraws.chainReady) {
          plans.chainDraws.clear();
          JoinedDraws chain{plans.chainDraws};
          chain.Add(cellDraws);
          cellDraws.chain.Assign(chain.draws, 2, static_cast<uint64_t>(chain.carry));
          cellDraws.chainReady = true;
        }
        cellDraws.chain.Run(w.rng);
        visitLast(0);
        return 1;
      }
      int64_t pending = 0;
      for (const CellDraw& d : cellDraws.draws) {
        const uint64_t steps = static_cast<uint64_t>(d.gap + pending);
        bool inReach;
        if (d.slope == 1)
          inReach = w.rng.RollAtLeastAfter(steps, d.lo, d.hi, d.bound);
        else if (d.slope == -1)
          inReach = !w.rng.RollAtLeastAfter(steps, d.lo, d.hi, d.bound);
        else
          inReach = d.distance < ReachBy(pass, d.moveLeft,
                                         [&](int lo, int hi) { return w.rng.RollRangeAfter(steps, lo, hi); });
        pending = inReach ? 2 : 0;
      }
      visitLast(cellDraws.tail + pending);
      return 1;
    });
  }
  if (lastVisit.pass != 0) {
    w.FireRange = ReachBy(lastVisit.pass, now.MoveLeftLayer.at(lastK, lastL), [](int lo, int) { return lo; });
    // The scan keeps the working values only when its last cell is the window's last cell.
    if (lastVisit.pass == kOpportunityPasses && lastVisit.i == targets.x1 && lastVisit.j == targets.y1)
      AimAt(w, lastK, lastL, lastVisit.i, lastVisit.j);
  }
}

}  // namespace pf
