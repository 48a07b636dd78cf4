#pragma once
// What the fast opportunity scan knows in advance of its draws: the listed pixels of the
// shooter window, each pass's plan of who can never reach, who always reaches and who must
// be looked at, and the draws those looks make. The scan itself is in
// opportunity_scan_fast.cpp; the rule the plans are made from in opportunity_rule.h.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "combat/opportunity_fire.h"
#include "combat/opportunity_rule.h"

namespace pf {

namespace opportunity {

// The pixels of the shooter window a scan looks at, in scan order (x * kLayerHeight + y):
// those with a unit code or an allowance that is not quiet, and the window's last pixel,
// whose visits leave the working values behind. During a scan codes only disappear (a
// removed mover) and an allowance changes only under a unit (the board's upkeep at the
// selection), so the list stays a superset of the pixels that matter, and visiting a
// pixel that no longer matters does exactly what the literal scan does there.
void ListByScanning(const World& w, const Window& win, std::vector<int32_t>& pixels);
// The same from a turn's index, which UpdateIndex fills at the turn's first scan and keeps
// with the cells where moves ended.
void UpdateIndex(OpportunityIndex& index, const World& w);
void ListFromIndex(const OpportunityIndex& index, const Window& win, std::vector<int32_t>& pixels);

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
inline Rng::ChainDraw ChainDrawOf(const CellDraw& d) {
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
  // The joined draws laid out as one chain, with the steps left over as its tail.
  void LayOut(DrawChain& chain) const { chain.Assign(draws, 2, static_cast<uint64_t>(carry)); }
};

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

  void Read(const World& w, const std::vector<int32_t>& pixels);
  const BoxDistances& DistancesTo(int x0, int x1, int y0, int y1);
};

// Plans a pass from the listed pixels' values as the board holds them now.
void PlanPass(const World& w, Shooters side, int pass, const std::vector<std::pair<int, int>>& occupied,
              const std::vector<int32_t>& pixels, ListedValues& values, PassPlan& plan);

// Splits the mover's looks into runs: a look at a shooter that has fired and whose reach is
// a line of its one draw is a draw of a chain (in reach: its extra draw follows); any
// other look is made as the literal scan makes it.
void MakeMoverRuns(const World& w, int pass, PassPlan& plan, size_t last);

// A target cell of a pass: which pass, and where.
struct CellLook {
  int pass = 0, i = 0, j = 0;
};

}  // namespace opportunity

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
  opportunity::ListedValues values;  // as the board holds them now: read again after every shot
  std::vector<int32_t> targetCodes;
  std::vector<std::pair<int, int>> occupied;  // the target cells that held a unit
  std::array<opportunity::PassPlan, kOpportunityPasses> passes;
  std::array<bool, kOpportunityPasses> made{};
  // The whole scan as one chain, when no shot can come of it (see RunWholeScanAsChain):
  // tried once under these plans, and the last cell it visits.
  bool scanChainTried = false, scanChainReady = false;
  DrawChain scanChain;
  opportunity::CellLook scanLast;
  // Drops the plans (and what was made of them).
  void Forget() {
    made.fill(false);
    scanChainTried = scanChainReady = false;
  }
  // A shot may change allowances and codes: the plans made so far are no longer trusted,
  // and the values are read again for the plans made from now on.
  void ForgetAfterShot(const World& w) {
    Forget();
    trusted = false;
    values.Read(w, pixels);
  }
  // The pass's plan, made from the values as they are now if it is not made yet.
  opportunity::PassPlan& Planned(const World& w, Shooters scanSide, int pass) {
    if (!made[pass - 1]) Replan(w, scanSide, pass);
    return passes[pass - 1];
  }
  void Replan(const World& w, Shooters scanSide, int pass) {
    opportunity::PlanPass(w, scanSide, pass, occupied, pixels, values, passes[pass - 1]);
    made[pass - 1] = true;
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
  void Check(const World& w, Shooters scanSide, const opportunity::Window& targets);

 private:
  bool StillHolds(const World& w, Shooters scanSide, const opportunity::Window& targets);
  void ReadAfresh(const World& w, Shooters scanSide, const opportunity::Window& targets);
};

namespace opportunity {

// The plans a scan works with: those the turn's index keeps, listed afresh when the
// mover's cell or the index has changed, or else `scanOnly`, listed for this scan alone.
OpportunityPlans& ListedPlans(const World& w, OpportunityIndex* index, std::unique_ptr<OpportunityPlans>& scanOnly);

// What a quick target cell draws under a pass's plan: the draws of its mixed shooters, in
// order, with the steps between them; worked out at the cell's first look.
CellDraws& CellDrawsOf(OpportunityPlans& plans, PassPlan& plan, size_t cell, int i, int j);

}  // namespace opportunity

}  // namespace pf
