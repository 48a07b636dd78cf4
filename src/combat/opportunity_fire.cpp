#include "combat/opportunity_fire.h"

#include <algorithm>
#include <cstdlib>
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
  const int64_t reach = w.FireRange = OpportunityReach(pass, std::as_const(w).MoveLeftLayer.at(k, l), w.rng);
  if (!InShooterBand(side, pass, w.SelCode) || !InTargetBand(side, pass, w.TargetCode)) return false;
  if (!(i - reach < k && k < i + reach && j - reach < l && l < j + reach)) return false;
  w.rng.RollRange(1, 5);  // drawn and never used
  if (std::as_const(w).FiredLayer.at(k, l) != 0 || i != w.MoverX || j != w.MoverY) return false;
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

// The frame of the scan common to both forms: the passes over the target window, each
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
  // The results pages open on the first page of picks, at the first shot unless a row
  // was picked before.
  w.ResultsPickPage = 1;
  w.ResultsPage = 0;
  if (w.ShowPickedAttack == 0) w.ResultsPickRow = 0;
  w.ShowPickedAttack = 1;
}

}  // namespace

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

void OpportunityFireScan(World& w, Frames& frames, Shooters side) {
  // A shooter pixel matters only when it can draw: a unit code of a shooter band, or an
  // allowance above 50. Every other pixel of the window only takes the working values,
  // and the last one leaves them behind, so it is visited too. The pixels are listed once
  // for the whole scan, in scan order: during a scan codes only disappear (a removed
  // mover) and an allowance changes only under a unit (the board's upkeep at the
  // selection), so the list stays a superset of the pixels that matter, and visiting a
  // pixel that no longer matters does exactly what the literal scan does there.
  const Window win = WindowAround(w.MoverX, w.MoverY, kShooterHalfWidth);
  std::vector<int32_t> pixels;  // x * kLayerHeight + y
  if (!win.Empty()) {
    constexpr int kBlock = 16;
    for (int x = win.x0; x <= win.x1; ++x) {
      const int32_t* codes = w.UnitCodeLayer.Column(x);
      const int32_t* moveLeft = w.MoveLeftLayer.Column(x);
      auto matters = [&](int y) { return codes[y] != 0 || moveLeft[y] > kHighestQuietAllowance; };
      int y = win.y0;
      for (; y + kBlock <= win.y1 + 1; y += kBlock) {
        int32_t any = 0;
        for (int b = 0; b < kBlock; ++b) any |= codes[y + b] | static_cast<int32_t>(moveLeft[y + b] > kHighestQuietAllowance);
        if (any == 0) continue;
        for (int b = 0; b < kBlock; ++b)
          if (matters(y + b)) pixels.push_back(x * kLayerHeight + y + b);
      }
      for (; y <= win.y1; ++y)
        if (matters(y)) pixels.push_back(x * kLayerHeight + y);
    }
    const int32_t last = win.x1 * kLayerHeight + win.y1;
    if (pixels.empty() || pixels.back() != last) pixels.push_back(last);
  }
  // Every listed pixel draws its reach; a pixel of the shooter band draws once more when
  // the target cell lies within that reach. Only the draws whose values matter are made:
  // those of a reach that may or may not cover the target, those of a shooter that may
  // shoot (the mover's cell), and those of the last pixel, whose values the scan leaves
  // behind. All others are counted and the generator skips over them.
  if (pixels.empty()) {
    RunScan(w, side, [](int, int, int) {});
    return;
  }
  const World& now = w;
  const size_t lastPixel = pixels.size() - 1;
  int passReady = 0;
  std::vector<int64_t> drawsBefore(pixels.size() + 1);  // reach draws of pixels [0, p)
  std::vector<ReachSpan> spans(pixels.size());
  std::vector<uint32_t> band;                          // pixels of the pass's shooter band
  auto countDraws = [&](int pass) {
    for (size_t p = 0; p < pixels.size(); ++p) {
      spans[p] = ReachSpanOf(pass, now.MoveLeftLayer.Data()[pixels[p]]);
      drawsBefore[p + 1] = drawsBefore[p] + spans[p].draws;
    }
  };
  RunScan(w, side, [&](int pass, int i, int j) {
    if (passReady != pass) {
      passReady = pass;
      countDraws(pass);
      band.clear();
      for (size_t p = 0; p < pixels.size(); ++p)
        if (InShooterBand(side, pass, now.UnitCodeLayer.Data()[pixels[p]])) band.push_back(static_cast<uint32_t>(p));
    }
    size_t from = 0;    // the reach draws of pixels from here on are not accounted yet
    int64_t extra = 0;  // draws of shooters known to have the target in reach
    auto visit = [&](size_t p) {
      const int64_t skip = drawsBefore[p] - drawsBefore[from] + extra;
      if (skip > 0) w.rng.Skip(2 * static_cast<uint64_t>(skip));
      extra = 0;
      from = p + 1;
      // A shot may change allowances under units: the draws are counted afresh.
      if (VisitShooter(w, frames, side, pass, i, j, pixels[p] / kLayerHeight, pixels[p] % kLayerHeight))
        countDraws(pass);
    };
    for (const uint32_t p : band) {
      if (p == lastPixel || !InTargetBand(side, pass, now.UnitCodeLayer.at(i, j))) break;
      const int k = pixels[p] / kLayerHeight, l = pixels[p] % kLayerHeight;
      if (!InShooterBand(side, pass, now.UnitCodeLayer.at(k, l))) continue;
      const ReachSpan& span = spans[p];
      const int64_t distance = std::max(std::abs(int64_t{k} - i), std::abs(int64_t{l} - j));
      const bool mayShoot = i == w.MoverX && j == w.MoverY && now.FiredLayer.at(k, l) == 0;
      if (distance >= span.most) continue;
      if (distance < span.least && !mayShoot) {
        ++extra;
        continue;
      }
      visit(p);
    }
    visit(lastPixel);
  });
}

}  // namespace pf
