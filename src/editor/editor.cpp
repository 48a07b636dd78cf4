/*
 * Runs the scenario editor as a frame loop over the live battle's World. Each frame reads keys,
 * draws the board and control bar, checks the exit button, then handles palette clicks, terrain
 * tools, line drawing, unit placement and deletion, in that order. The three LineTools live in
 * ScenarioEditor's loop and pass through EditorFrame. ApplyTerrainTools records line clicks into
 * them, and FinishLines paints completed lines and returns those tools to idle. Placing a unit
 * stores the release point in PlaceX/PlaceY and hands over to UnitDials, and the arrow keys select
 * units through the Pick fields.
 */
#include "editor/editor.h"

#include <cstdlib>
#include <utility>

#include "board/selection.h"
#include "editor/entry_screens.h"

namespace pf {

namespace {

// Strictly inside: a < x < b and c < y < d.
bool Within(int x, int y, int a, int b, int c, int d) { return a < x && x < b && c < y && y < d; }

// A click: the button held with the pointer in the area; once it is let go, the pointer
// where it was let go.
bool Clicked(Input& in, int button, int a, int b, int c, int d, int* px, int* py) {
  // Only the press must fall inside the area; the position returned is where the button was let
  // go, which may lie outside it.
  if (!in.ButtonHeld(button) || !Within(in.PointerX(), in.PointerY(), a, b, c, d)) return false;
  in.WaitForRelease(button);
  *px = in.PointerX();
  *py = in.PointerY();
  return true;
}
bool Clicked(Input& in, int button, int a, int b, int c, int d) {
  int px, py;
  return Clicked(in, button, a, b, c, d, &px, &py);
}
// A button held in the area this frame (the brushes and erasers act every frame).
bool Held(Input& in, int button, int a, int b, int c, int d) {
  return in.ButtonHeld(button) && Within(in.PointerX(), in.PointerY(), a, b, c, d);
}

// Control bar while editing.
constexpr int kTabsX = 233, kBarY = 570;
constexpr int kPaletteX = 330;
constexpr int kExitX = 735;
// The tab frame's left edge for a tab 1..3.
constexpr int TabX(int tab) { return 205 + 30 * tab; }
// The left edge of palette item i's picture.
constexpr int PaletteX(int item) { return kPaletteX + 26 * (item - 1); }
// The terrain tab holds the nine EditorTool values; each unit tab holds 15 counters.
constexpr int PaletteItems(int tab) { return tab == kTabTerrain ? 9 : 15; }

// Where the tools act on the board (strict bounds).
constexpr int kMarkerArea[4] = {20, 779, 20, 544};
// Marker tools act only in the narrower area; line, brush and eraser tools use the wider one.
constexpr int kLineArea[4] = {2, 795, 2, 560};
// Painted cells stay left of this column and above this row.
constexpr int kLineLimitX = 795;
constexpr int kBrushLimitY = 561;

// The brush block below the pointer: the pointer's cell and the 4 by 4 block under it.
void BrushBlock(Layer& terrain, int px, int py, int32_t code) {
  // The pointer's own cell is written without the row limit; only the block below it is cut at row
  // 561. For example, at py 558 rows 559 and 560 are painted, but not 561 or 562.
  terrain.set(px, py, code);
  for (int x = px; x <= px + 3; ++x)
    for (int y = py + 1; y <= py + 4; ++y)
      if (y < kBrushLimitY) terrain.set(x, y, code);
}
// The eraser block right of the pointer: the pointer's cell and the 4 by 4 block beside it.
void SideBlock(Layer& terrain, int px, int py, int32_t code) {
  // Here the columns stop before 795 while the rows are not limited.
  if (px < kLineLimitX) terrain.set(px, py, code);
  for (int x = px + 1; x <= px + 4; ++x)
    for (int y = py; y <= py + 3; ++y)
      if (x < kLineLimitX) terrain.set(x, y, code);
}

// A first click on an idle tool resets all three tools, so only one line is ever in progress. A
// second click at the start point leaves the tool at kStartSet, so the next click is tried as the
// end again. A completed tool ignores clicks until FinishLines paints it later in the same frame.
void LineClick(LineTools& lines, LineTool LineTools::*which, int px, int py) {
  LineTool& tool = lines.*which;
  if (tool.state == LineTool::kIdle) {
    lines = LineTools{};
    tool.startX = px;
    tool.startY = py;
    tool.state = LineTool::kStartSet;
  } else if (tool.state == LineTool::kStartSet) {
    tool.endX = px;
    tool.endY = py;
    if (px != tool.startX || py != tool.startY) tool.state = LineTool::kComplete;
  }
}

// Arrow keys: a unit of either side found by the scan becomes the selection.
void EditorArrow(World& w, void (*scan)(World&)) {
  // The scan starts from the current selection, so each press steps on from the unit selected now.
  w.PickX = w.SelX;
  w.PickY = w.SelY;
  w.PickCode = w.SelCode;
  scan(w);
  // If the scan finds no code in 1..199, the old selection stays.
  if (w.PickCode >= 1 && w.PickCode <= 199) {
    w.SelX = w.PickX;
    w.SelY = w.PickY;
    w.SelCode = w.PickCode;
  }
  // This makes DrawEditorBoard examine the selected unit's terrain again.
  w.SelTerrainKnown = 0;
}

void DrawPalette(const World& w, Sketch& s) {
  if (w.SelCode == 0) {
    s.Label("LEFT/RIGHT keys to select", 10, 570);
    s.Label("SPACE deletes.RETURN Text", 10, 585);
  }
  const int tab = w.EditorTab;
  if (tab >= kTabTerrain && tab <= kTabComputer) {
    const int x = TabX(tab);
    s.Picture(Pic::FrameAcross, x, 571);
    s.Picture(Pic::FrameAcross, x, 595);
    s.Picture(Pic::FrameDown, x, 571);
    s.Picture(Pic::FrameDown, x + 24, 571);
  }
  if (tab == kTabTerrain) {
    s.Picture(Pic::Tem, kPaletteX, kBarY);
    s.Label("TEMs Roads & Walls", 580, 570);
    s.Label("Or Block LOS", 580, 585);
  }
  if (tab == kTabFriendly || tab == kTabComputer)
    for (int i = 1; i <= 15; ++i) s.Counter(tab == kTabFriendly ? i : 100 + i, PaletteX(i), kBarY);
}

void PaletteClicks(World& w, Input& in) {
  for (int tab = kTabTerrain; tab <= kTabComputer; ++tab)
    if (Clicked(in, kButtonLeft, TabX(tab), TabX(tab) + 25, 571, 596)) w.EditorTab = tab;
  if (w.EditorTab < kTabTerrain || w.EditorTab > kTabComputer) return;
  for (int i = 1; i <= PaletteItems(w.EditorTab); ++i)
    if (Clicked(in, kButtonLeft, 305 + 26 * i, 330 + 26 * i, 571, 596)) w.EditorItem = i;
}

void DrawCursor(const World& w, const Input& in, Sketch& s) {
  const int px = in.PointerX(), py = in.PointerY();
  const int item = w.EditorItem;
  // Drawing stops for items outside 1..15, which never happens for a valid palette pick.
  if (item < 1 || item > 15) return;
  if (w.EditorTab == kTabFriendly) s.Counter(item, px, py);
  if (w.EditorTab == kTabComputer) s.Counter(100 + item, px, py);
  if (w.EditorTab != kTabTerrain) return;
  // Indexed by item - 1. Marker tools 1..5 are drawn offset by 20 around the pointer; line tools
  // 6..9 are drawn with their corner at it.
  static constexpr Pic kToolCursor[] = {Pic::Tem1, Pic::Tem2, Pic::Tem3, Pic::Tem4, Pic::Tem5,
                                        Pic::Tem7, Pic::Tem6, Pic::Tem11, Pic::Tem10};
  if (item <= kToolBonus) s.Picture(kToolCursor[item - 1], px - 20, py - 20);
  else if (item <= kToolSightLine) s.Picture(kToolCursor[item - 1], px, py);
}

void DrawRubberBands(const LineTools& lines, const Input& in, Sketch& s) {
  for (const LineTool* t : {&lines.sightBlock, &lines.wall, &lines.barrier})
    if (t->state == LineTool::kStartSet) s.Segment(t->startX, t->startY, in.PointerX(), in.PointerY());
}

}  // namespace

// The selection is cleared before the dials and after them, so the battle resumes with nothing
// selected.
void EditBattle(World& w, Frames& frames) {
  ScenarioEditor(w, frames);
  w.SelCode = 0;
  HqDials(w, frames);
  w.SelCode = 0;
}

void ScenarioEditor(World& w, Frames& frames) {
  w.EditorTab = kTabFriendly;
  w.EditorItem = 1;
  w.SelCode = 0;
  LineTools lines;
  // A new LineTools here means no half-drawn line survives a reopening.
  while (EditorFrame(w, frames, lines)) {
  }
}

void DrawEditorBoard(World& w, Frames& frames, const SketchFn& extras) {
  if (w.SelCode >= 1 && w.SelTerrainKnown == 0) ExamineSelectedTerrain(w);
  w.MoveMode = 0;
  frames.EditorBoard(extras, FrameEnd::kHidden);
}

bool EditorFrame(World& w, Frames& frames, LineTools& lines) {
  Input& in = frames.Keys();

  // The name screen is handled before the E test, so it runs first even when both keys are pressed
  // in one frame.
  if (in.KeyPresses(kKeyEnter)) EnterUnitName(w, frames);
  if (in.KeyPresses(KeyLetter('E'))) {
    frames.Blank(nullptr, FrameEnd::kHidden);
    in.ClearKeys();
    return false;
  }
  if (in.KeyPresses(KeyLetter('C'))) HqDials(w, frames);
  if (in.KeyPresses(kKeyLeft)) EditorArrow(w, PickNextUnit);
  if (in.KeyPresses(kKeyRight)) EditorArrow(w, PickPreviousUnit);

  DrawEditorBoard(w, frames, [](Sketch& s) {
    s.Picture(Pic::Buttons, kTabsX, kBarY);
    s.Picture(Pic::ExitOff, kExitX, kBarY);
  });
  // This is the exit button's picture area at kExitX, kBarY. Leaving here skips the rest of the
  // frame and its kShow.
  if (in.ButtonHeld(kButtonLeft) && Within(in.PointerX(), in.PointerY(), 735, 795, 570, 595)) {
    in.WaitForRelease(kButtonLeft);
    in.ClearKeys();
    return false;
  }

  // The palette is drawn before its clicks are read, and the cursor after, so the cursor shows the
  // item just clicked.
  frames.Over([&](Sketch& s) { DrawPalette(w, s); }, FrameEnd::kHidden);
  PaletteClicks(w, in);
  frames.Over([&](Sketch& s) { DrawCursor(w, in, s); }, FrameEnd::kHidden);

  if (w.EditorTab == kTabTerrain) ApplyTerrainTools(w, in, lines);
  // This runs on every tab, so a line in progress is still abandoned over the bar after switching
  // tabs.
  FinishLines(w, in.PointerY(), lines);
  frames.Over([&](Sketch& s) { DrawRubberBands(lines, in, s); }, FrameEnd::kHidden);

  int px, py;
  // The unit is placed where the button was released, which may lie outside this area.
  if ((w.EditorTab == kTabFriendly || w.EditorTab == kTabComputer) && w.EditorItem >= 1 && w.EditorItem <= 15 &&
      Clicked(in, kButtonLeft, 2, 774, 0, 539, &px, &py)) {
    w.PlaceX = px;
    w.PlaceY = py;
    UnitDials(w, frames);
  }

  if (in.KeyPresses(kKeySpace)) DeleteSelectedUnit(w);

  // The composed frame is shown only here; every early return leaves it hidden.
  frames.Over(nullptr, FrameEnd::kShow);
  return true;
}

void ApplyTerrainTools(World& w, Input& in, LineTools& lines) {
  Layer& terrain = w.TerrainLayer;
  const int32_t tool = w.EditorItem;
  const auto [ma, mb, mc, md] = kMarkerArea;
  const auto [la, lb, lc, ld] = kLineArea;
  int px, py;

  // Left marker codes are 200 + tool, so tool 1 gives 201 and tool 5 gives 205.
  if (tool >= kToolTemZero && tool <= kToolBonus && Clicked(in, kButtonLeft, ma, mb, mc, md, &px, &py))
    terrain.set(px, py, 200 + tool);
  // Only the +1, +2 and bonus tools have a right-button marker: -1, -2 and penalty ground.
  if ((tool == kToolTemOne || tool == kToolTemTwo || tool == kToolBonus) &&
      Clicked(in, kButtonRight, ma, mb, mc, md, &px, &py))
    terrain.set(px, py, 204 + tool);
  // Wall and barrier tools both draw lines with the left button. With the right button held, the
  // wall tool clears a block below the pointer and the barrier tool a block beside it.
  if (tool == kToolWallLine && Clicked(in, kButtonLeft, la, lb, lc, ld, &px, &py))
    LineClick(lines, &LineTools::wall, px, py);
  if (tool == kToolBarrierLine && Clicked(in, kButtonLeft, la, lb, lc, ld, &px, &py))
    LineClick(lines, &LineTools::barrier, px, py);
  if (tool == kToolWallLine && Held(in, kButtonRight, la, lb, lc, ld))
    BrushBlock(terrain, in.PointerX(), in.PointerY(), kTerrainOpen);
  if (tool == kToolBarrierLine && Held(in, kButtonRight, la, lb, lc, ld))
    SideBlock(terrain, in.PointerX(), in.PointerY(), kTerrainOpen);
  if (tool == kToolSightBrush && Held(in, kButtonLeft, la, lb, lc, ld))
    BrushBlock(terrain, in.PointerX(), in.PointerY(), kEditorSightBlock);
  if (tool == kToolSightBrush && Held(in, kButtonRight, la, lb, lc, ld))
    BrushBlock(terrain, in.PointerX(), in.PointerY(), kTerrainOpen);
  if (tool == kToolSightLine && Clicked(in, kButtonLeft, la, lb, lc, ld, &px, &py))
    LineClick(lines, &LineTools::sightBlock, px, py);
  if (tool == kToolSightLine && Held(in, kButtonRight, la, lb, lc, ld))
    SideBlock(terrain, in.PointerX(), in.PointerY(), kTerrainOpen);
}

void FinishLines(World& w, int pointerY, LineTools& lines) {
  // Over the control bar a line being drawn is abandoned.
  if (pointerY > 564) lines = LineTools{};
  // Lines are painted in this order, so if several complete in one frame the barrier's cells
  // overwrite the others.
  const std::pair<LineTool*, int32_t> order[] = {
      {&lines.sightBlock, kEditorSightBlock}, {&lines.wall, kEditorWall}, {&lines.barrier, kEditorBarrier}};
  for (const auto& [tool, code] : order)
    if (tool->state == LineTool::kComplete) DrawTerrainLine(w.TerrainLayer, *tool, code);
}

void DrawTerrainLine(Layer& terrain, LineTool& tool, int32_t code) {
  // Widened to 64 bits so the products in the interpolation cannot overflow.
  int64_t sx = tool.startX, sy = tool.startY, ex = tool.endX, ey = tool.endY;
  auto paint = [&](int64_t x, int64_t y) {
    for (int64_t dx = 1; dx <= 2; ++dx)
      for (int64_t dy = 0; dy <= 1; ++dy)
        if (x + dx < kLineLimitX && Layer::Inside(static_cast<int>(x + dx), static_cast<int>(y + dy)))
          terrain.Write(static_cast<int>(x + dx), static_cast<int>(y + dy)) = code;
  };
  // A steep line steps through every row, and its x truncates toward zero. For example, from
  // (10,10) to (13,20): at y 13, x = 10 + 9/10 = 10; at y 14, x = 11. Each step paints x+1..x+2 by
  // y..y+1.
  if (std::llabs(sy - ey) > std::llabs(sx - ex)) {
    if (sy > ey) std::swap(sx, ex), std::swap(sy, ey);
    for (int64_t y = sy; y <= ey; ++y) paint(sx + (y - sy) * (ex - sx) / (ey - sy), y);
  } else if (sx != ex) {
    if (sx > ex) std::swap(sx, ex), std::swap(sy, ey);
    for (int64_t x = sx; x <= ex; ++x) paint(x, sy + (x - sx) * (ey - sy) / (ex - sx));
  }
  // A line whose ends are one point is never complete, so it paints nothing.
  tool = LineTool{};
}

void DeleteSelectedUnit(World& w) {
  // Only a unit selected here: the battle's last selection is still held in SelX, SelY
  // while the editor shows nothing selected.
  if (w.SelCode == 0) return;
  const int x = w.SelX, y = w.SelY;
  // These seven layers are cleared at the selected unit's anchor.
  for (Layer* layer : {&w.UnitCodeLayer, &w.StrengthLayer, &w.ArmorLayer, &w.ShakenLayer, &w.MoveLeftLayer,
                       &w.MoveFullLayer, &w.AntiArmorLayer})
    layer->set(x, y, 0);
  w.Aim::ClearSelection();
}

}  // namespace pf
