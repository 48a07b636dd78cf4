// The computer's phases visiting only the cells where something can happen. A phase of the
// rules looks at every board cell for every occupied outer cell and may draw a random
// number at each; here the cells in between are passed over and their draws skipped in
// one jump of the generator, so the pairs examined, the draws and the actions are the
// same, in the same order, as cell by cell.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "board/selection.h"
#include "combat/shots.h"
#include "opponent/phases.h"
#include "board/sparse_cells.h"
#include "opponent/turn_context.h"

namespace pf::phases {

int32_t KeySet::Next(Order order, int32_t place) const {
  if (order == Order::kForward) {
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), place);
    return it == keys_.end() ? -1 : *it;
  }
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), kCells - 1 - place);
  return it == keys_.begin() ? -1 : *(it - 1);
}

int32_t KeySet::NextInBox(Order order, int32_t place, int x0, int x1, int y0, int y1) const {
  x0 = std::max(x0, 0), x1 = std::min(x1, kLayerWidth - 1);
  y0 = std::max(y0, 0), y1 = std::min(y1, kRows - 1);
  if (x0 > x1 || y0 > y1) return -1;
  // A search that finds the next key outside the box also tells the next column holding a
  // key: the columns in between are passed over.
  if (order == Order::kForward) {
    int32_t from = place + 1;  // first key allowed
    for (int x = std::max(x0, XOf(std::max(from, 0))); x <= x1;) {
      const int32_t lo = std::max(KeyOf(x, y0), from), hi = KeyOf(x, y1);
      if (lo > hi) {
        ++x;
        continue;
      }
      const auto it = std::lower_bound(keys_.begin(), keys_.end(), lo);
      if (it == keys_.end()) return -1;
      if (*it <= hi) return *it;
      x = std::max(x + 1, XOf(*it));
    }
    return -1;
  }
  const int32_t below = kCells - 1 - place;  // keys must be below this
  if (below <= 0) return -1;
  for (int x = std::min(x1, XOf(below - 1)); x >= x0;) {
    const int32_t lo = KeyOf(x, y0), hi = std::min(KeyOf(x, y1), below - 1);
    if (lo > hi) {
      --x;
      continue;
    }
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), hi);
    if (it == keys_.begin()) return -1;
    if (*(it - 1) >= lo) return *(it - 1);
    x = std::min(x - 1, XOf(*(it - 1)));
  }
  return -1;
}

std::vector<int32_t> TurnCells::UnitCellsNow() const {
  std::vector<int32_t> ends = moveEnds;
  std::sort(ends.begin(), ends.end());
  std::vector<int32_t> now;
  now.reserve(unitCells.size() + ends.size());
  std::set_union(unitCells.begin(), unitCells.end(), ends.begin(), ends.end(), std::back_inserter(now));
  now.erase(std::unique(now.begin(), now.end()), now.end());
  return now;
}

void FindTurnCells(const World& w, TurnCells& cells) {
  for (int x = 0; x < kLayerWidth; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    const int32_t* moves = w.MoveLeftLayer.Column(x);
    const int32_t* full = w.MoveFullLayer.Column(x);
    const int32_t* terrain = w.TerrainLayer.Column(x);
    // Units first, then the two terrain codes: the keys of each set stay in order.
    int32_t held[kLayerHeight];
    for (int y = 0; y < kLayerHeight; ++y) held[y] = codes[y] | moves[y] | full[y];
    ForEachSetRow(held, kLayerHeight, [&](int y) {
      const bool onBoard = y < kRows;
      if (codes[y] != 0) {
        cells.unitCells.push_back(LayerIndexOf(x, y));
        if (onBoard) cells.units.Append(KeyOf(x, y));
        if (onBoard && IsDestinationCode(codes[y])) cells.destinations.Append(KeyOf(x, y));
        return;
      }
      if (full[y] != 0) cells.emptyFull.push_back(LayerIndexOf(x, y));
      if (moves[y] != 0 && onBoard) cells.strays.Append(KeyOf(x, y));
    });
    ForEachRowWhere(
        terrain, kRows, [](int32_t t) { return t == kTemZero || t == kBonusGround; },
        [&](int y) { (terrain[y] == kTemZero ? cells.terrain201 : cells.bonus205).Append(KeyOf(x, y)); });
  }
}

namespace {

// The generator jumps over `count` draws of two steps each.
void SkipDraws(World& w, int64_t count) {
  if (count > 0) w.rng.Skip(2 * static_cast<uint64_t>(count));
}

// Visits the occupied outer cells of a phase in its outer order; after the last one, the
// cells left in the scan clear the selection and the target as each empty cell would.
template <class Visit>
void ForEachOuterUnit(World& w, const KeySet& units, Order order, Visit&& visit) {
  bool lastCellVisited = false;
  for (int32_t place = -1, key; (key = units.Next(order, place)) >= 0;) {
    place = PlaceOf(key, order);
    const int x = XOf(key), y = YOf(key);
    if (w.UnitCodeLayer.at(x, y) == 0) continue;
    w.Aim::Clear();
    visit(x, y);
    lastCellVisited = place == kCells - 1;
  }
  if (!lastCellVisited) w.Aim::Clear();
}

// The inner scan of an advance (phases 1 and 10) or of the move onto terrain 201 (11) for
// the outer cell (x, y). The reach is drawn at every inner cell while the selection has
// more than 50 movement left; only destinations that some draw could bring within reach
// are looked at, the rest are skipped with their draws.
void AdvanceInner(World& w, Frames& frames, TurnContext& turn, const Phase& phase, int x, int y) {
  TurnCells& cells = turn.cells;
  const bool terrain201 = phase.kind == Kind::kTerrain201;
  const Order order = phase.inner;
  int32_t place = -1;  // the last inner cell accounted for
  for (;;) {
    const int32_t v = w.MoveLeftLayer.at(w.SelX, w.SelY);
    // Whether the reach draws, and the farthest reach it can give.
    bool draws = false;
    const int64_t most = MoveReachBy(v, terrain201, [&](int lo, int hi) {
      draws = true;
      return std::max(lo, hi);
    });
    int32_t key = -1;
    if (most > 0) {
      const int64_t span = std::min<int64_t>(most - 1, kLayerWidth);
      const int x0 = static_cast<int>(w.SelX - span), x1 = static_cast<int>(w.SelX + span);
      const int y0 = static_cast<int>(w.SelY - span), y1 = static_cast<int>(w.SelY + span);
      if (terrain201) {
        key = cells.terrain201.NextInBox(order, place, x0, x1, y0, y1);
      } else {
        for (int32_t p = place; (key = cells.destinations.NextInBox(order, p, x0, x1, y0, y1)) >= 0;
             p = PlaceOf(key, order))
          if (IsDestinationCode(w.UnitCodeLayer.at(XOf(key), YOf(key)))) break;
      }
    }
    const int32_t until = key < 0 ? kCells : PlaceOf(key, order);
    if (draws) SkipDraws(w, until - place - 1);
    if (key < 0) break;
    place = until;
    const int tx = XOf(key), ty = YOf(key);
    w.TargetX = tx;
    w.TargetY = ty;
    w.TargetCode = DestinationCode(w, tx, ty, terrain201);
    const int32_t r = MoveReach(w, v, terrain201);
    if (InReach(w.SelX, w.SelY, tx, ty, r)) {
      const Moved moved = AdvanceTowards(w, frames, x, y, tx, ty, terrain201, &turn.shooters);
      if (moved.moved) {
        cells.units.Add(moved.x, moved.y);
        cells.moveEnds.push_back(LayerIndexOf(moved.x, moved.y));
      }
    }
  }
  const int32_t last = KeyAt(kCells - 1, order);
  w.TargetX = XOf(last);
  w.TargetY = YOf(last);
  w.TargetCode = DestinationCode(w, XOf(last), YOf(last), terrain201);
}

void FastAdvance(World& w, Frames& frames, TurnContext& turn, const Phase& phase) {
  ForEachOuterUnit(w, turn.cells.units, phase.outer, [&](int x, int y) {
    const int32_t code = w.UnitCodeLayer.at(x, y);
    if (SelectsMover(code)) w.SelX = x, w.SelY = y, w.SelCode = code;
    AdvanceInner(w, frames, turn, phase, x, y);
  });
}

void FastBonusTerrain(World& w, const TurnCells& cells) {
  const KeySet& bonus = cells.bonus205;
  for (const int32_t key : cells.units.keys()) {
    RefreshByBonusGround(w, XOf(key), YOf(key), [&](int ux, int uy) {
      return bonus.NextInBox(Order::kForward, -1, ux - 6, ux + 32, uy - 6, uy + 32) >= 0;
    });
  }
}

// The draws of the stray cells in one fire phase, summed by place in the inner order. Nothing
// moves during a fire phase and no shot changes a cell without a unit, so the sums hold
// for every target of the phase. Stray cells where a unit now stands, or that a unit
// has stood on, are left to the units' keys.
class StrayDraws {
 public:
  StrayDraws(const World& w, const TurnCells& cells, int phase, Order order) {
    std::vector<std::pair<int32_t, int32_t>> counted;  // place, draws
    for (const int32_t key : cells.strays.keys()) {
      const int x = XOf(key), y = YOf(key);
      if (w.UnitCodeLayer.at(x, y) != 0 || cells.units.Contains(key)) continue;
      const int n = FireDraws(phase, w.MoveLeftLayer.at(x, y));
      if (n > 0) counted.emplace_back(PlaceOf(key, order), n);
    }
    if (order == Order::kBackward) std::reverse(counted.begin(), counted.end());
    places_.reserve(counted.size());
    sums_.reserve(counted.size() + 1);
    sums_.push_back(0);
    for (const auto& [place, n] : counted) {
      places_.push_back(place);
      sums_.push_back(sums_.back() + n);
    }
  }
  // The draws of the stray cells placed before `place`.
  int64_t Before(int32_t place) const {
    return sums_[std::lower_bound(places_.begin(), places_.end(), place) - places_.begin()];
  }

 private:
  std::vector<int32_t> places_;
  std::vector<int64_t> sums_;
};

// The farthest reach a shooter with v movement left can draw in a fire phase: the reach
// takes at most one draw, so one of its two bounds gives it.
int32_t MostFireReach(int phase, int32_t v) {
  return std::max(FireReach(phase, v, [](int lo, int) { return lo; }),
                  FireReach(phase, v, [](int, int hi) { return hi; }));
}

// The units' cells of a fire phase in its inner order, with the draws of their reaches
// summed and the shooters that may still fire. Nothing moves during a fire phase; only an
// attack changes what these hold (a removed unit, a fired mark, an allowance under the
// selection), so they are taken again after each.
class FireOrder {
 public:
  FireOrder(const KeySet& units, const StrayDraws& strays, int phase, Order order) : phase_(phase) {
    keys_ = units.keys();
    if (order == Order::kBackward) std::reverse(keys_.begin(), keys_.end());
    for (const int32_t key : keys_) straysBefore_.push_back(strays.Before(PlaceOf(key, order)));
  }
  void Take(const World& w) {
    drawsBefore_.assign(1, 0);
    shooters_.clear();
    shooterX_.clear(), shooterY_.clear(), shooterMost_.clear();
    for (size_t i = 0; i < keys_.size(); ++i) {
      const int x = XOf(keys_[i]), y = YOf(keys_[i]);
      const int32_t v = w.MoveLeftLayer.at(x, y);
      drawsBefore_.push_back(drawsBefore_.back() + FireDraws(phase_, v));
      if (IsShooterCode(phase_, w.UnitCodeLayer.at(x, y)) && w.FiredLayer.at(x, y) == 0) {
        shooters_.push_back(static_cast<uint32_t>(i));
        shooterX_.push_back(x), shooterY_.push_back(y), shooterMost_.push_back(MostFireReach(phase_, v));
      }
    }
  }
  size_t Size() const { return keys_.size(); }
  int32_t Key(size_t i) const { return keys_[i]; }
  // The draws of the stray cells placed before cell i.
  int64_t StraysBefore(size_t i) const { return straysBefore_[i]; }
  // The reach draws of the cells [from, to).
  int64_t Draws(size_t from, size_t to) const { return drawsBefore_[to] - drawsBefore_[from]; }
  // The cells that held a shooter free to fire when last taken, in order.
  const std::vector<uint32_t>& Shooters() const { return shooters_; }
  // The first of those from s on whose reach may cover the target cell, or the count of
  // them: the others miss it whatever they draw.
  size_t NextInReach(size_t s, int tx, int ty) const {
    const size_t n = shooters_.size();
    for (; s < n; ++s) {
      const int32_t dx = shooterX_[s] - tx, dy = shooterY_[s] - ty;
      if (std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy) < shooterMost_[s]) break;
    }
    return s;
  }

 private:
  int phase_;
  std::vector<int32_t> keys_;
  std::vector<int64_t> straysBefore_;
  std::vector<int64_t> drawsBefore_;
  std::vector<uint32_t> shooters_;
  std::vector<int32_t> shooterX_, shooterY_, shooterMost_;
};

// A fire phase: for each target in the outer order, every cell draws its reach by the
// phase's rule; only the shooters whose reach may cover the target are looked at, with real
// draws, and the draws of all other cells are skipped. Looking at a shooter sets the
// working values, but only an attack reads them, and the target's last cell sets them
// at the end.
void FastFire(World& w, Frames& frames, const TurnCells& cells, const Phase& phase) {
  const int number = phase.number;
  const StrayDraws strays(w, cells, number, phase.inner);
  FireOrder order(cells.units, strays, number, phase.inner);
  order.Take(w);
  ForEachOuterUnit(w, cells.units, phase.outer, [&](int tx, int ty) {
    size_t from = 0;              // the cells before this one are accounted for
    int64_t straysAccounted = 0;  // and so are the stray cells before it
    for (size_t s = order.NextInReach(0, tx, ty); s < order.Shooters().size();
         s = order.NextInReach(s + 1, tx, ty)) {
      const size_t i = order.Shooters()[s];
      const int32_t targetCode = w.UnitCodeLayer.at(tx, ty);
      if (!IsTargetCode(targetCode)) break;
      const int x = XOf(order.Key(i)), y = YOf(order.Key(i));
      const int32_t code = w.UnitCodeLayer.at(x, y);
      if (!IsShooterCode(number, code) || w.FiredLayer.at(x, y) != 0) continue;
      SkipDraws(w, order.Draws(from, i) + order.StraysBefore(i) - straysAccounted);
      from = i + 1;
      straysAccounted = order.StraysBefore(i);
      w.SelX = x;
      w.SelY = y;
      w.SelCode = code;
      w.TargetX = tx;
      w.TargetY = ty;
      w.TargetCode = targetCode;
      const int32_t v = w.MoveLeftLayer.at(x, y);
      const int32_t r = FireReach(number, v, [&](int lo, int hi) { return w.rng.RollRange(lo, hi); });
      if (InReach(x, y, tx, ty, r)) {
        ComputerAttack(w, frames);
        order.Take(w);
        s = static_cast<size_t>(std::upper_bound(order.Shooters().begin(), order.Shooters().end(),
                                                 static_cast<uint32_t>(i)) -
                                order.Shooters().begin()) -
            1;
      }
    }
    SkipDraws(w, order.Draws(from, order.Size()) + strays.Before(kCells) - straysAccounted);
    const int32_t last = KeyAt(kCells - 1, phase.inner);
    AimAt(w, XOf(last), YOf(last), tx, ty);
  });
}

}  // namespace

void ComputerPlan(World& w, Frames& frames, Plan plan, TurnContext& turn) {
  for (int number = 1; number <= 11; ++number) {
    const Phase phase = PhaseOf(plan, number);
    switch (phase.kind) {
      case Kind::kAdvance:
      case Kind::kTerrain201: FastAdvance(w, frames, turn, phase); break;
      case Kind::kBonusTerrain: FastBonusTerrain(w, turn.cells); break;
      case Kind::kFire: FastFire(w, frames, turn.cells, phase); break;
    }
  }
}

}  // namespace pf::phases
