/*
 * Works out, for the move preview and the fire-zone overlay, what they show, and caches each
 * result against a fingerprint of the layers it reads. PositionOf gathers two marks from each of
 * nine layers into a BoardPosition. PreviewFor compares that, along with the selection and
 * pointer, against MovePreviewCache, and reruns PreviewWalk and OpportunityOddsAt only on a
 * change. DrawFireZone does the same for FireZoneRuns. Drawing itself only outlines counters,
 * shades runs and writes the two control-bar lines.
 */
#include "shell/battle_preview.h"

#include <algorithm>
#include <cmath>

#include "world/codes.h"

namespace pf {

namespace {

constexpr uint32_t kStopColour = 0xFF60E8FFu;     // sky blue: where your unit would stand
constexpr uint32_t kShooterColour = 0xFFFF9020u;  // orange: who could fire at it there
constexpr uint32_t kTextColour = 0xFFFFE080u;
constexpr int kMoveAreaRight = 783, kMoveAreaBottom = 549;  // where a left click can order a move
constexpr int kOpportunityWindow = 150;  // the farthest a shooter can be from the mover

// A counter's square, two pixels thick so that it reads over any ground.
void OutlineCounter(Sketch& s, int32_t x, int32_t y, uint32_t colour) {
  // Two nested squares: k = 0 traces x..x+24, and k = 1 traces one pixel outside it.
  for (int k = 0; k < 2; ++k) {
    const int x0 = x - k, y0 = y - k, x1 = x + 24 + k, y1 = y + 24 + k;
    s.ColourLine(x0, y0, x1, y0, colour);
    s.ColourLine(x1, y0, x1, y1, colour);
    s.ColourLine(x0, y0, x0, y1, colour);
    s.ColourLine(x0, y1, x1, y1, colour);
  }
}

}  // namespace

BoardPosition PositionOf(const World& w) {
  BoardPosition p;
  size_t i = 0;
  // Nine layers with two marks each fill the 18 entries of marks in a fixed order. Adding a layer
  // here needs the array enlarged, and a layer that is read but not listed would not refresh the
  // caches when it changes.
  for (const Layer* layer : {&w.UnitCodeLayer, &w.TerrainLayer, &w.MoveLeftLayer, &w.StatusLayer, &w.FiredLayer,
                             &w.StrengthLayer, &w.ArmorLayer, &w.AntiArmorLayer, &w.ShakenLayer}) {
    p.marks[i++] = layer->WholeMark();
    p.marks[i++] = layer->Openings();
  }
  return p;
}

bool ClickWouldMove(const World& w, const BoardFacts& facts) {
  const int px = facts.pointer.x, py = facts.pointer.y;
  // The facts were taken by the main loop. A move is predicted only if move mode is 1 in both the
  // facts and the world, the selection is still the same unit, its code is from 1 up to below
  // kFirstFixedCode, and the pointer is inside the move area.
  return w.MoveMode == 1 && facts.moveMode == 1 && facts.selX == w.SelX && facts.selY == w.SelY &&
         facts.selCode == w.SelCode && w.SelCode >= 1 && w.SelCode < kFirstFixedCode && px >= 1 &&
         px <= kMoveAreaRight && py >= 1 && py <= kMoveAreaBottom;
}

const MovePreviewCache* PreviewFor(const World& w, const BoardFacts& facts, MovePreviewCache& cache) {
  if (!ClickWouldMove(w, facts)) return nullptr;
  const BoardPosition board = PositionOf(w);
  const int px = facts.pointer.x, py = facts.pointer.y;
  // The cache is reused only when the board marks, the selection and the pointer all match, so any
  // pointer movement recomputes.
  if (cache.valid && cache.board == board && cache.selX == w.SelX && cache.selY == w.SelY &&
      cache.selCode == w.SelCode && cache.pointerX == px && cache.pointerY == py)
    return &cache;
  cache.valid = true;
  cache.board = board;
  cache.selX = w.SelX, cache.selY = w.SelY, cache.selCode = w.SelCode;
  cache.pointerX = px, cache.pointerY = py;
  cache.walk = PreviewWalk(w, px, py);
  // The odds are for the walk's stop point, reached from the unit's current square, not for the
  // pointer.
  cache.odds = OpportunityOddsAt(w, w.SelX, w.SelY, cache.walk.stopX, cache.walk.stopY);
  return &cache;
}

int ChancePercent(double p) {
  int percent = static_cast<int>(std::lround(p * 100));
  // p = 0.004 rounds to 0 and is shown as 1; p = 0.996 rounds to 100 and is shown as 99; exactly 0
  // and exactly 1 stay 0 and 100.
  if (p > 0 && percent == 0) percent = 1;
  if (p < 1 && percent == 100) percent = 99;
  return percent;
}

std::string PreviewText(const World& w, const MovePreviewCache& preview) {
  const size_t n = preview.odds.shooters.size();
  return WalkEndText(w, preview.walk) + "\nOPFIRE " + std::to_string(n) + (n == 1 ? " unit" : " units") + ", hit " +
         std::to_string(ChancePercent(preview.odds.hit)) + "%";
}

void DrawMovePreview(const World& w, const MovePreviewCache& preview, Sketch& s, bool withText) {
  for (const auto& anchor : preview.odds.shooters) OutlineCounter(s, anchor[0], anchor[1], kShooterColour);
  OutlineCounter(s, preview.walk.stopX, preview.walk.stopY, kStopColour);
  if (!withText) return;
  const std::string text = PreviewText(w, preview);
  // A black box covers the control bar's message area. The text is split at its first newline, and
  // each line is clipped to 31 characters.
  s.Shade(238, 568, 250, 30, 0xFF000000u);
  const size_t split = text.find('\n');
  s.ColourLabel(text.substr(0, std::min<size_t>(split, 31)), 240, 570, kTextColour);
  s.ColourLabel(text.substr(split + 1, 31), 240, 582, kTextColour);
}

std::vector<FireZoneRun> FireZoneRuns(const World& w) {
  // Each shooter adds one over a square of centres; the squares are summed through a
  // table of differences, then read back row by row.
  constexpr int kW = kLayerWidth, kH = kBoardBottom + 1;
  std::vector<int32_t> diff(static_cast<size_t>(kW + 1) * (kH + 1), 0);
  const auto at = [&](int x, int y) -> int32_t& { return diff[static_cast<size_t>(y) * (kW + 1) + x]; };
  for (int x = 0; x < kLayerWidth; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    for (int y = 0; y < kLayerHeight; ++y) {
      const int32_t code = codes[y];
      if (code < 100 || code > kLastEnemyCounter || w.FiredLayer.at(x, y) != 0) continue;
      const int64_t reach = LargestOpportunityReach(w.MoveLeftLayer.at(x, y), code);
      // A mover is shot at from inside the reach, never from beyond the window.
      const int64_t half = std::min<int64_t>(reach - 1, kOpportunityWindow);
      if (half < 0) continue;
      // Each box is centred at the anchor plus 13. For example, a shooter anchored at (100, 50)
      // with reach 40 has half 39 and covers x 74..152 and y 24..102 before clipping.
      const int64_t cx = int64_t{x} + 13, cy = int64_t{y} + 13;
      const int x0 = static_cast<int>(std::max<int64_t>(cx - half, 0));
      const int x1 = static_cast<int>(std::min<int64_t>(cx + half, kW - 1));
      const int y0 = static_cast<int>(std::max<int64_t>(cy - half, 0));
      const int y1 = static_cast<int>(std::min<int64_t>(cy + half, kH - 1));
      if (x0 > x1 || y0 > y1) continue;
      // Adds one over the box in the difference table: +1 at its top-left, -1 just past its right
      // edge and just below it, and +1 diagonally past both. The extra row and column of diff take
      // the entries beyond the board.
      ++at(x0, y0), --at(x1 + 1, y0), --at(x0, y1 + 1), ++at(x1 + 1, y1 + 1);
    }
  }
  std::vector<FireZoneRun> runs;
  std::vector<int32_t> column(kW, 0);  // the sums down each column so far
  for (int y = 0; y < kH; ++y) {
    int32_t count = 0, runCount = 0;
    int runStart = 0;
    // x runs up to kW inclusive, so a run still open at the row's end is closed and pushed.
    for (int x = 0; x <= kW; ++x) {
      if (x < kW) {
        // column[x] sums diff down to this row, and count sums those columns across, which gives
        // the number of shooters covering (x, y).
        column[x] += at(x, y);
        count += column[x];
      }
      const int32_t here = x < kW ? count : 0;
      if (x == kW || here != runCount) {
        // Only counts above zero become runs; uncovered pixels are left out.
        if (runCount > 0)
          runs.push_back({static_cast<int16_t>(runStart), static_cast<int16_t>(y), static_cast<int16_t>(x - runStart),
                          static_cast<int16_t>(std::min<int32_t>(runCount, INT16_MAX))});
        runStart = x, runCount = here;
      }
    }
  }
  return runs;
}

void DrawFireZone(const World& w, FireZoneCache& cache, Sketch& s) {
  const BoardPosition board = PositionOf(w);
  if (!cache.valid || !(cache.board == board)) {
    cache.runs = FireZoneRuns(w);
    cache.board = board;
    cache.valid = true;
  }
  for (const FireZoneRun& r : cache.runs) {
    // One shooter gives alpha 36 and each further shooter adds 24, capped at 150 from six shooters
    // on (36 + 24 * 5 = 156).
    const uint32_t alpha = static_cast<uint32_t>(std::min(36 + 24 * (r.shooters - 1), 150));
    s.Shade(r.x, r.y, r.length, 1, (alpha << 24) | 0x00E02010u);
  }
}

}  // namespace pf
