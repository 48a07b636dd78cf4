/*
 * Draws one battle frame onto a canvas in a fixed layering: board, terrain markers, computer
 * counters, control-bar texts, HQ squares, friendly counters with objective flags above them,
 * selection frame, the pointer's HQ square and line, status texts and the last-hit crossbones.
 * Compose holds both forms. The reference scans every drawn column row by row for each pass, while
 * the fast form walks the unit and terrain layers once into BoardCells lists and replays them.
 * Each list keeps the column-then-row order of the scan it replaces, so later pictures cover
 * earlier ones exactly as in the reference. The variant's rules choose the texts, squares and
 * lines, and whether friendly counters go under or over the HQ squares.
 */
#include "view/board_picture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace pf {

namespace {

// Anchors drawn by the counter and marker passes; units beyond still play.
constexpr int kDrawLastX = 774;
// No counter or marker is drawn for an anchor past these limits, but HQ squares are still drawn
// around HQs there, in both forms.
constexpr int kDrawLastY = 541;

std::string Num(int64_t v) { return std::to_string(v); }

// Visits, in ascending order, every row of a drawn column (rows 0..541) where hit(y) holds:
// the plain passes, which test every row, are the reference the one-walk lists must match.
template <class Hit, class Visit>
void ScanDrawnColumn(Hit hit, Visit visit) {
  for (int y = 0; y <= kDrawLastY; ++y)
    if (hit(y)) visit(y);
}

// What the board's passes draw, found in one walk over the unit and terrain layers: each
// list in the order its pass visits the cells.
struct BoardCells {
  struct Cell {
    int16_t x, y;
    int32_t code;     // unit code, or terrain code for markers
    int32_t terrain;  // for counters: the terrain under them
  };
  // markers, enemies and friendlies hold only cells inside the drawn limits, while hqs holds every
  // kHqCode cell down to kBoardBottom in every column. friendlies also takes objective cells with
  // no friendly counter, so the late pass can draw their flags.
  std::vector<Cell> markers, enemies, friendlies, hqs;

  void Collect(const World& w) {
    for (auto* list : {&markers, &enemies, &friendlies, &hqs}) list->reserve(256);
    constexpr int kBlock = 8;
    for (int x = 0; x < kLayerWidth; ++x) {
      const int32_t* codes = w.UnitCodeLayer.Column(x);
      const int32_t* terrain = w.TerrainLayer.Column(x);
      const bool drawn = x <= kDrawLastX;
      auto look = [&](int y) {
        const int32_t code = codes[y], t = terrain[y];
        if (code == kHqCode) hqs.push_back({int16_t(x), int16_t(y), code, t});
        // HQs are recorded before this cut, matching the reference's HQ loop over the whole board;
        // every other list stops at the drawn limits.
        if (!drawn || y > kDrawLastY) return;
        if (IsDrawnMarker(t)) markers.push_back({int16_t(x), int16_t(y), t, t});
        if (IsEnemyCounter(code)) enemies.push_back({int16_t(x), int16_t(y), code, t});
        if (IsFriendlyCounter(code) || t == kObjective) friendlies.push_back({int16_t(x), int16_t(y), code, t});
      };
      int y = 0;
      // Rows go eight at a time. The 32 bytes of eight unit codes and the 32 bytes of eight
      // terrain codes are ORed as 64-bit words, and a zero result means every cell has code 0 and
      // terrain 0, so look is skipped. That skip only matches the reference while none of look's
      // tests accepts such a cell.
      for (; y + kBlock <= kBoardBottom + 1; y += kBlock) {
        uint64_t words[8];
        std::memcpy(words, codes + y, 32);
        std::memcpy(words + 4, terrain + y, 32);
        uint64_t any = 0;
        for (const uint64_t word : words) any |= word;
        if (any == 0) continue;
        for (int k = 0; k < kBlock; ++k) look(y + k);
      }
      // Rows left over when kBoardBottom + 1 is not a multiple of eight are looked at one by one,
      // so every row from 0 to kBoardBottom is visited exactly once.
      for (; y <= kBoardBottom; ++y) look(y);
    }
  }
};

// Bundles what one frame draws with. cells stays empty unless Collect runs, which only the fast
// form does.
struct Composer {
  const World& w;
  const Pictures& pics;
  Canvas& c;
  BoardCells cells;

  // Replays the markers list. Each objective's flag goes 3 pixels left of and 4 up from its pixel,
  // as in TerrainPass.
  void FastTerrainPass() {
    for (const auto& m : cells.markers) {
      if (m.code == kObjective)
        c.DrawPicture(pics.Gfx(Pic::Tem204), m.x - 3, m.y - 4);
      else
        c.DrawPicture(pics.Gfx(MarkerPic(m.code)), m.x, m.y);
    }
  }
  // A list's cells can fail the range test: the friendlies list also carries objective-only cells,
  // which draw just their flag, and only when objectivesOnTop is set.
  void FastCounterPass(const std::vector<BoardCells::Cell>& list, int32_t lo, int32_t hi, bool objectivesOnTop) {
    const Picture* objective = pics.Gfx(Pic::Tem204);
    for (const auto& u : list) {
      if (u.code >= lo && u.code <= hi) c.DrawPicture(pics.Counter(u.code), u.x, u.y);
      if (objectivesOnTop && u.terrain == kObjective) c.DrawPicture(objective, u.x - 3, u.y - 4);
    }
  }

  void TerrainPass() {
    for (int x = 0; x <= kDrawLastX; ++x) {
      const int32_t* terrain = w.TerrainLayer.Column(x);
      ScanDrawnColumn(
          [&](int y) { return IsDrawnMarker(terrain[y]); },
          [&](int y) {
            const int32_t code = terrain[y];
            if (code == kObjective)
              c.DrawPicture(pics.Gfx(Pic::Tem204), x - 3, y - 4);  // the objective flag stands on its pixel
            else
              c.DrawPicture(pics.Gfx(MarkerPic(code)), x, y);
          });
    }
  }

  void CounterPass(int32_t lo, int32_t hi, bool objectivesOnTop) {
    const Picture* objective = pics.Gfx(Pic::Tem204);
    // The unsigned difference folds lo <= code <= hi into one compare, because a code below lo
    // wraps to a huge value. With lo = 1 and hi = 10, code 0 gives 0xFFFFFFFF, which is above span
    // 9. This needs hi >= lo.
    const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
    for (int x = 0; x <= kDrawLastX; ++x) {
      const int32_t* codes = w.UnitCodeLayer.Column(x);
      const int32_t* terrain = w.TerrainLayer.Column(x);
      auto isCounter = [&](int y) { return static_cast<uint32_t>(codes[y]) - static_cast<uint32_t>(lo) <= span; };
      ScanDrawnColumn(
          [&](int y) { return isCounter(y) || (objectivesOnTop && terrain[y] == kObjective); },
          [&](int y) {
            // The counter is drawn before the flag on the same cell, so the flag stays on top.
            if (isCounter(y)) c.DrawPicture(pics.Counter(codes[y]), x, y);
            if (objectivesOnTop && terrain[y] == kObjective) c.DrawPicture(objective, x - 3, y - 4);
          });
    }
  }
};

}  // namespace

// The across picture goes at the anchor's row and 24 rows below it, and the down picture at its
// column and 24 columns right of it: together they form the four sides.
void DrawSelectionFrame(Canvas& c, const Pictures& pics, int sx, int sy) {
  const Picture* across = pics.Gfx(Pic::FrameAcross);
  const Picture* down = pics.Gfx(Pic::FrameDown);
  c.DrawPicture(across, sx, sy);
  c.DrawPicture(across, sx, sy + 24);
  c.DrawPicture(down, sx, sy);
  c.DrawPicture(down, sx + 24, sy);
}

void DrawHqSquareAround(Canvas& c, int32_t radius, int cx, int cy) {
  // Corners are worked out in 64 bits, so cx ± radius cannot overflow for any int32 radius. Each
  // corner is clamped to 1..799 by 1..564 from both sides, so a square wholly off the board
  // flattens onto its nearest edge. Example: radius 50 at (20, 30) gives corners (-30, -20) and
  // (70, 80), which are drawn as (1, 1) to (70, 80).
  const int64_t r = radius;
  int64_t x1 = int64_t{cx} - r, y1 = int64_t{cy} - r, x2 = int64_t{cx} + r, y2 = int64_t{cy} + r;
  x2 = std::min<int64_t>(x2, 799);
  y2 = std::min<int64_t>(y2, 564);
  x1 = std::max<int64_t>(x1, 1);
  y1 = std::max<int64_t>(y1, 1);
  x1 = std::min<int64_t>(x1, 799);
  y1 = std::min<int64_t>(y1, 564);
  x2 = std::max<int64_t>(x2, 1);
  y2 = std::max<int64_t>(y2, 1);
  const int ax = static_cast<int>(x1), ay = static_cast<int>(y1), bx = static_cast<int>(x2), by = static_cast<int>(y2);
  c.DrawSegment(ax, ay, bx, ay);
  c.DrawSegment(bx, ay, bx, by);
  c.DrawSegment(ax, ay, ax, by);
  c.DrawSegment(ax, by, bx, by);
}

// Both forms: `everyCell` makes every pass visit every cell.
static void Compose(const World& w, const BoardFacts& f, BoardVariant variant, const Pictures& pics, Canvas& c,
                    bool everyCell) {
  const VariantRules& rules = RulesOf(variant);
  Composer comp{w, pics, c, {}};
  const int32_t code = f.selCode;
  const int sx = f.selX, sy = f.selY;
  auto atSel = [&](const Layer& layer) { return layer.get(sx, sy); };

  // Board, markers, computer counters. A solid board as wide as the screen leaves only the
  // rows below it to clear.
  const Picture* board = pics.board.get();
  // Only the fast form relies on the board covering its own rows. A solid picture at least as wide
  // as the screen paints every pixel of rows 0 up to its height, so only the rows below are filled
  // black. The reference clears the whole canvas. FlattenOnBlack sets solid.
  if (!everyCell && board && board->solid && board->width >= kScreenWidth)
    c.FillRect(0, board->height, kScreenWidth, kScreenHeight - board->height, 0xFF000000u);
  else
    c.Clear();
  c.DrawPicture(board, 0, 0);
  // Both branches draw the same cells in the same order. Friendly counters come here only when the
  // rules put them under the texts and HQ squares.
  if (everyCell) {
    comp.TerrainPass();
    comp.CounterPass(kFirstEnemyCounter, kLastEnemyCounter, false);
    if (rules.friendlyPassEarly) comp.CounterPass(1, kLastFriendlyCounter, false);
  } else {
    comp.cells.Collect(w);
    comp.FastTerrainPass();
    comp.FastCounterPass(comp.cells.enemies, kFirstEnemyCounter, kLastEnemyCounter, false);
    if (rules.friendlyPassEarly) comp.FastCounterPass(comp.cells.friendlies, 1, kLastFriendlyCounter, false);
  }

  // The selected unit's counter and friendly name in the control bar.
  if (IsCounterCode(code)) c.DrawPicture(pics.Counter(code), 5, 570);
  // Friendly names are drawn here and enemy names further down, both at (35, 570).
  if (IsFriendlyCounter(code)) c.DrawLabel(*NameOf(w, code), 35, 570);

  // Values line.
  if (code > 0) {
    // Under attackerValuesLine, the values come from the attacker's cell (AttackerX, AttackerY)
    // rather than the selection's, and R is the attacker's moves left taken from the facts.
    if (rules.attackerValuesLine) {
      const int ax = w.AttackerX, ay = w.AttackerY;
      c.DrawLabel("Arm+" + Num(w.ArmorLayer.get(ax, ay)) + " AP=" + Num(w.AntiArmorLayer.get(ax, ay)) + " R=" +
                      Num(f.attackerMoveLeft) + " Sk-" + Num(w.ShakenLayer.get(ax, ay)),
                  35, 582);
    } else {
      c.DrawLabel("Arm+" + Num(atSel(w.ArmorLayer)) + " AP=" + Num(atSel(w.AntiArmorLayer)) + " TEM=" + Num(f.selTem) +
                      " R=" + Num(f.moveLeftBeforeModifiers),
                  35, 582);
    }
  }

  // Command texts.
  if (rules.hqTextsAndModifiers) {
    // Only codes 2..98 get an HQ verdict, and it is read from the facts' bonus before range.
    if (code >= 2 && code <= 98) {
      if (f.hqBonusBeforeRange > 0) c.DrawLabel("Has HQ", 423, 582);
      // A negative bonus (only a hand-made file can give one) is neither.
      if (f.hqBonusBeforeRange == 0) c.DrawLabel("!NO-HQ!", 423, 582);
    }
    if (code == kHqCode) c.DrawLabel("CombatHQ", 423, 582);
    if (code >= 100 && code <= 199) c.DrawLabel("CPU-HQ", 423, 582);
  }

  // Shaken state, computer name, strength.
  if (code > 0) {
    const int32_t shaken = atSel(w.ShakenLayer);
    // A shaken value other than 0, 1 or 2 draws an empty label.
    c.DrawLabel(shaken == 1 ? "Shaken-1" : shaken == 2 ? "Shaken-2" : shaken == 0 ? "UnShaken" : "", 350, 582);
  }
  if (IsEnemyCounter(code)) c.DrawLabel(*NameOf(w, code), 35, 570);
  if (code > 0) {
    // Under attackerStrength, the strength shown is the attacker's, even when another unit is
    // selected.
    const int32_t strength =
        rules.attackerStrength ? w.StrengthLayer.get(w.AttackerX, w.AttackerY) : atSel(w.StrengthLayer);
    c.DrawLabel("= " + Num(strength), 200, 570);
  }
  if (rules.attackerStrength) {
    if (w.FireMode == 1) c.DrawLabel("CPU OPFIRE", 350, 570);
    if (w.FireMode == 2) c.DrawLabel("YOUR OPFIRE", 350, 570);
  }

  // HQ ranges.
  if (rules.squaresAndFrame && w.ShowHqSquare == 1) {
    // Each square is centred 13 pixels right of and below an HQ anchor. The fast branch replays
    // cells.hqs, which Collect filled over the same columns and rows in the same order.
    if (everyCell) {
      for (int x = 0; x < kLayerWidth; ++x) {
        const int32_t* codes = w.UnitCodeLayer.Column(x);
        for (int y = 0; y <= kBoardBottom; ++y)
          if (codes[y] == kHqCode) DrawHqSquareAround(c, w.ActiveHqRadius, x + 13, y + 13);
      }
    } else {
      for (const auto& hq : comp.cells.hqs) DrawHqSquareAround(c, w.ActiveHqRadius, hq.x + 13, hq.y + 13);
    }
  }

  // Friendly counters, objectives kept visible on top of them.
  if (!rules.friendlyPassEarly) {
    // These are drawn after the HQ squares so friendly counters cover the square lines, and each
    // objective flag is then drawn over the counter on its cell.
    if (everyCell) comp.CounterPass(1, kLastFriendlyCounter, true);
    else comp.FastCounterPass(comp.cells.friendlies, 1, kLastFriendlyCounter, true);
  }

  // Selection frame.
  if (rules.squaresAndFrame && code > 0) DrawSelectionFrame(c, pics, sx, sy);

  // The command area the HQ would have at the pointer.
  const int32_t status = f.status, fired = f.fired;
  const int px = f.pointer.x, py = f.pointer.y;
  // The square the HQ would command at the pointer shows only while the HQ is selected in move
  // mode and its status is fresh or bonus.
  if (rules.squaresAndFrame && w.ShowHqSquare == 1 && code == kHqCode && f.moveMode == 1 &&
      (status == kStatusFresh || status == kStatusBonus))
    DrawHqSquareAround(c, w.ActiveHqRadius, px, py);

  // Line from the selected unit to the pointer while it can still act.
  if (f.moveMode == 1) {
    bool line = false;
    // kLine keeps the line for fresh, bonus or penalty status, or while the unit has not fired.
    // kLineUnlessSpent keeps it only for fresh status or not fired. Any other setting draws no
    // line. The line starts at the counter's centre, 13 pixels in from its anchor.
    if (rules.pointerLine == VariantRules::kLine)
      line = status == kStatusFresh || status == kStatusBonus || status == kStatusPenalty || fired == 0;
    if (rules.pointerLine == VariantRules::kLineUnlessSpent) line = status == kStatusFresh || fired == 0;
    if (line) c.DrawSegment(sx + 13, sy + 13, px, py);
  }

  // Movement and fire status.
  if (rules.statusTexts != VariantRules::kNoTexts) {
    const int32_t r = f.moveLeft;
    if ((code >= 1 && code < kFirstFixedCode) || (code >= 16 && code <= 98)) {
      // A fresh unit with one move or less left reads Moved, not Moveable: r = 1 with kStatusFresh
      // gives Moved. Any status outside the four shown draws an empty label.
      const char* text = status == kStatusMoved              ? "Moved"
                         : status == kStatusFresh && r > 1    ? "Moveable"
                         : status == kStatusFresh             ? "Moved"
                         : status == kStatusBonus             ? "Bonus"
                         : status == kStatusPenalty           ? "NegBonus"
                                                              : "";
      c.DrawLabel(text, 350, 570);
    }
    if (code >= kFirstFixedCode && code <= kLastFriendlyCounter) c.DrawLabel("Fixed--", 350, 570);
    // Only fired values 1 and 0 draw a label.
    if (IsFriendlyCode(code)) {
      if (fired == 1) c.DrawLabel("Fired", 423, 570);
      if (fired == 0) c.DrawLabel("NotFired", 423, 570);
    }
    // For codes 100..198, Computer at x 350 needs fresh status and the kAllTexts setting, while
    // Computer at x 423 only needs fired == 0.
    if (code >= 100 && code <= 198) {
      if (status == kStatusFresh && rules.statusTexts == VariantRules::kAllTexts) c.DrawLabel("Computer", 350, 570);
      if (fired == 0) c.DrawLabel("Computer", 423, 570);
    }
  }

  // Crossbones on the last unit hit.
  if (w.LastHitX > 0) c.DrawPicture(pics.Gfx(Pic::Crossbones), w.LastHitX, w.LastHitY);
}

void ComposeBoard(const World& w, const BoardFacts& f, BoardVariant variant, const Pictures& pics, Canvas& c) {
  Compose(w, f, variant, pics, c, false);
}

void ComposeBoardReference(const World& w, const BoardFacts& f, BoardVariant variant, const Pictures& pics,
                           Canvas& c) {
  Compose(w, f, variant, pics, c, true);
}

}  // namespace pf
