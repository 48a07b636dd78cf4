#include "shell/unit_marks.h"

#include <algorithm>
#include <array>
#include <string>

#include "shell/game.h"
#include "shell/settings.h"
#include "world/codes.h"

namespace pf {

namespace {

// The marks' colours, as the rules' pictures have them.
constexpr uint32_t kMovedColour = 0xFFF8E030u;
constexpr uint32_t kFiredColour = 0xFFF03020u;
constexpr uint32_t kBothColour = 0xFFF040F0u;
constexpr uint32_t kNeitherColour = 0xFF40F050u;
constexpr uint32_t kOutline = 0xFF000000u;
constexpr uint32_t kBracketColour = 0xFFFFFFFFu;

// What a friendly unit has done this turn, read as the rules' marks read it.
struct MarkState {
  bool moved, fired, neither;
};
MarkState MarkStateAt(const World& w, int x, int y) {
  const bool moved = w.MoveLeftLayer.at(x, y) < w.MoveFullLayer.at(x, y);
  const int32_t fired = w.FiredLayer.at(x, y);
  return {moved, fired == 1, !moved && fired == 0};
}

// Calls fn(x, y) for every friendly unit the marks are drawn for, in the rules' order.
template <class Fn>
void ForEachMarkedUnit(const World& w, Fn fn) {
  for (int x = 0; x < kLayerWidth; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    for (int y = 0; y <= 564; ++y)
      if (IsFriendlyCode(codes[y])) fn(x, y);
  }
}

// 9 by 9 shapes: 'o' in the mark's colour, '#' the black outline, anything else left as
// the counter is.
using Shape = std::array<const char*, 9>;
constexpr Shape kDot = {"..#####..", ".#ooooo#.", "#ooooooo#", "#ooooooo#", "#ooooooo#",
                        "#ooooooo#", "#ooooooo#", ".#ooooo#.", "..#####.."};
constexpr Shape kRing = {"..#####..", ".#ooooo#.", "#oo###oo#", "#o#...#o#", "#o#...#o#",
                         "#o#...#o#", "#oo###oo#", ".#ooooo#.", "..#####.."};
constexpr Shape kCross = {"##.....##", "#o#...#o#", ".#o#.#o#.", "..#o#o#..", "...#o#...",
                          "..#o#o#..", ".#o#.#o#.", "#o#...#o#", "##.....##"};
// Where the shapes stand on a counter, from its anchor.
constexpr int kLeftCorner = 2, kRightCorner = 14, kTop = 2;

void DrawShape(Sketch& s, const Shape& shape, int x, int y, uint32_t colour) {
  for (int row = 0; row < 9; ++row) {
    const std::string_view line = shape[row];
    size_t at = 0;
    while (at < line.size()) {
      const char c = line[at];
      size_t end = at;
      while (end < line.size() && line[end] == c) ++end;
      if (c == 'o' || c == '#')
        s.Shade(x + static_cast<int>(at), y + row, static_cast<int>(end - at), 1, c == 'o' ? colour : kOutline);
      at = end;
    }
  }
}

}  // namespace

void DrawUnitMarks(const World& w, Sketch& p) {
  ForEachMarkedUnit(w, [&](int x, int y) {
    const MarkState m = MarkStateAt(w, x, y);
    if (m.moved) p.Picture(Pic::MarkMoved, x, y);
    if (m.fired) p.Picture(Pic::MarkFired, x, y);
    if (m.moved && m.fired) p.Picture(Pic::MarkBoth, x, y);
    if (m.neither) p.Picture(Pic::MarkNeither, x, y);
  });
}

void DrawMarkShapes(const World& w, Sketch& s) {
  ForEachMarkedUnit(w, [&](int x, int y) {
    const MarkState m = MarkStateAt(w, x, y);
    const uint32_t colour = m.moved && m.fired ? kBothColour : m.moved ? kMovedColour : kFiredColour;
    if (m.moved) DrawShape(s, kDot, x + kLeftCorner, y + kTop, colour);
    if (m.fired) DrawShape(s, kCross, x + kRightCorner, y + kTop, colour);
    if (m.neither) DrawShape(s, kRing, x + kLeftCorner, y + kTop, kNeitherColour);
  });
}

void DrawSelectionBrackets(const World& w, Sketch& s) {
  if (w.SelCode <= 0) return;
  // Two pixels wide and seven long each way, three pixels clear of the counter's square,
  // and kept on the board.
  constexpr int kArm = 7, kGap = 3;
  const auto fill = [&s](int x, int y, int width, int height) {
    const int x0 = std::max(x, 0), x1 = std::min(x + width, kLayerWidth);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, kBoardBottom + 1);
    if (x0 < x1 && y0 < y1) s.Shade(x0, y0, x1 - x0, y1 - y0, kBracketColour);
  };
  const int near = -kGap - 2, far = 25 + kGap;  // each corner's top-left pixel, from the anchor
  for (const int dx : {near, far})
    for (const int dy : {near, far}) {
      const int x = w.SelX + dx, y = w.SelY + dy;  // the corner's top-left pixel
      const int armX = dx == near ? x : x + 2 - kArm, armY = dy == near ? y : y + 2 - kArm;
      fill(armX, y, kArm, 2);
      fill(x, armY, 2, kArm);
    }
}

void DrawMarks(const World& w, bool shaped, Sketch& s) {
  if (w.ShowUnitMarks == 1) {
    DrawUnitMarks(w, s);
    if (shaped) DrawMarkShapes(w, s);
  }
  if (shaped) DrawSelectionBrackets(w, s);
}

void ToggleShapedMarks(Game& g) {
  g.shapedMarks = !g.shapedMarks;
  std::string error;
  if (!KeepGameSetting(g.Path("gfx/values.txt"), GameSetting::kShapedMarks, g.shapedMarks, &error))
    ShowNotice(g, error);
  if (!g.shapedMarks) ShowHint(g, "shaped unit marks off");
  else ShowHint(g, g.world.ShowUnitMarks == 1 ? "shaped unit marks on" : "shaped unit marks on\nU shows the marks");
}

}  // namespace pf
