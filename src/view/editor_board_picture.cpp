/*
 * Draws the scenario editor's board: the board picture, every terrain code EditorTerrainView can
 * show, computer counters with friendly counters over them, and the selected unit's counter, name,
 * values line, strength and frame. Unlike the battle composer, it reads only the world, takes no
 * variant and always clears the whole canvas first.
 */
#include "view/editor_board_picture.h"

#include <string>

#include "view/board_picture.h"

namespace pf {

namespace {

// Counters anchored beyond these are not drawn; they still play.
constexpr int kDrawLastX = 774;
constexpr int kDrawLastY = 541;
// The terrain pass stops above the control bar.
constexpr int kTerrainLastY = 564;

// Scans columns 0..774 and rows 0..541 in column-then-row order, drawing every code from lo to hi.
void CounterPass(const World& w, const Pictures& pics, Canvas& c, int32_t lo, int32_t hi) {
  for (int x = 0; x <= kDrawLastX; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    for (int y = 0; y <= kDrawLastY; ++y)
      if (codes[y] >= lo && codes[y] <= hi) c.DrawPicture(pics.Counter(codes[y]), x, y);
  }
}

}  // namespace

// The marker range is tested first, so any code in kTemZero..kBonusGround takes a marker picture
// even if a later test would also accept it. Those pictures follow Pic::Tem1 in code order, so
// kTemZero + 2 draws Tem1 + 2. On false, *view is left untouched.
bool EditorTerrainView(int32_t code, TerrainView* view) {
  // Markers are single pixels: their picture is centred on the pixel.
  if (code >= kTemZero && code <= kBonusGround) {
    *view = {static_cast<Pic>(static_cast<int>(Pic::Tem1) + (code - kTemZero)), -20, -20};
    return true;
  }
  switch (code) {
    case kTemMinusOne: *view = {Pic::Tem2b, -20, -20}; return true;
    case kTemMinusTwo: *view = {Pic::Tem3b, -20, -20}; return true;
    case kPenaltyGround: *view = {Pic::Tem5b, -20, -20}; return true;
    default: break;
  }
  // Walls, barriers and sight blocks are drawn at their pixel itself, with no offset.
  if (IsWall(code)) *view = {Pic::Tem8, 0, 0};
  else if (code >= kFirstBarrier && code <= kLastBarrier) *view = {Pic::Tem82, 0, 0};
  else if (IsSightBlock(code)) *view = {Pic::Tem9, 0, 0};
  else return false;
  return true;
}

void ComposeEditorBoard(const World& w, const Pictures& pics, Canvas& c) {
  c.Clear();
  c.DrawPicture(pics.board.get(), 0, 0);

  // Covers every column, not just the drawn ones, and rows down to kTerrainLastY. Code 0 is
  // skipped before any lookup.
  for (int x = 0; x < kLayerWidth; ++x) {
    const int32_t* terrain = w.TerrainLayer.Column(x);
    for (int y = 0; y <= kTerrainLastY; ++y) {
      TerrainView view;
      if (terrain[y] != 0 && EditorTerrainView(terrain[y], &view))
        c.DrawPicture(pics.Gfx(view.picture), x + view.dx, y + view.dy);
    }
  }

  CounterPass(w, pics, c, kFirstEnemyCounter, kLastEnemyCounter);
  // Friendly counters are drawn second, so they cover computer counters wherever the two overlap.
  CounterPass(w, pics, c, 1, kLastFriendlyCounter);

  const int32_t code = w.SelCode;
  const int sx = w.SelX, sy = w.SelY;
  if (IsCounterCode(code)) {
    c.DrawPicture(pics.Counter(code), 5, 570);
    // Names are indexed from each side's first code: friendly code 1 reads FriendlyNames[0].
    c.DrawLabel(IsFriendlyCounter(code) ? w.FriendlyNames[code - 1] : w.EnemyNames[code - kFirstEnemyCounter], 35,
                570);
  }
  // Unlike the battle composer, the frame is drawn for any code above 0, and Rg shows the raw
  // MoveLeftLayer value at the selection.
  if (code > 0) {
    auto at = [&](const Layer& layer) { return std::to_string(layer.get(sx, sy)); };
    c.DrawLabel("Arm+" + at(w.ArmorLayer) + " AP=" + at(w.AntiArmorLayer) + " TEM=" + std::to_string(w.SelTem) +
                    " Rg" + at(w.MoveLeftLayer),
                35, 582);
    c.DrawLabel("= " + at(w.StrengthLayer), 200, 570);
    DrawSelectionFrame(c, pics, sx, sy);
  }
}

}  // namespace pf
