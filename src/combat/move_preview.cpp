#include "combat/move_preview.h"

#include <string_view>

#include <algorithm>
#include <array>
#include <vector>

#include "board/line.h"
#include "combat/player_move.h"

namespace pf {

namespace {

// The path TracePath would lay out in LinePoints, kept here so that nothing is written:
// its points in row order, and whether the trace ran from the destination to the unit.
// Anchors lie on the layer, so a path has at most 800 points.
struct Path {
  std::vector<std::array<int32_t, 2>> points;
  bool reversed = false;
};

Path PathBetween(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  Path path;
  if (fromX == toX && fromY == toY) return path;  // nothing is traced
  path.reversed = StepLine(fromX, fromY, toX, toY, [&](int32_t x, int32_t y) { path.points.push_back({x, y}); });
  return path;
}

// The walk of MoveSelectedUnit towards the destination anchor, read off the board: the
// unit carries its allowance along; every other counter stays where it stands. The path
// never comes back to the anchor the unit leaves, so the board's cells are read as they are.
WalkPreview WalkTo(const World& w, int32_t targetX, int32_t targetY) {
  const int32_t homeX = w.SelX, homeY = w.SelY;
  const Path path = PathBetween(homeX, homeY, targetX, targetY);
  const int64_t rows = static_cast<int64_t>(path.points.size());
  // The walk starts at the unit's own point, the last row when the trace was reversed.
  int64_t index = rows == 0 ? -1 : path.reversed ? rows - 1 : 0;
  const int64_t direction = path.reversed ? -1 : 1;

  int32_t x = homeX, y = homeY;
  int32_t left = w.MoveLeftLayer.get(homeX, homeY);
  int32_t blocker = 0;
  int stalls = 0;
  do {
    const int32_t fromX = x, fromY = y;
    if (WallAhead(w.TerrainLayer, x, y, targetX, targetY)) return {x, y, WalkEnd::kWall, 0};
    if (left < 1) return {x, y, WalkEnd::kMovement, 0};
    const int64_t next = index >= 0 ? index + direction : -1;
    if (next >= 0 && next < rows) {
      const auto [nx, ny] = path.points[next];
      if (Layer::Inside(nx, ny)) {
        const int32_t code = w.UnitCodeLayer.at(nx, ny);
        if (code == 0) {
          x = nx, y = ny;
          index = next;
          left = Wrap32(int64_t{left} - 1);
        } else {
          blocker = code;
        }
      }
    }
    if (x == targetX && y == targetY) return {x, y, WalkEnd::kArrives, 0};
    if (x == fromX && y == fromY) ++stalls;
  } while (stalls < kStallPasses);
  return {x, y, WalkEnd::kBlocked, blocker};
}

// The last friendly counter in scan order, other than the selected one, whose square holds
// the point strictly inside it (the square a click picks by); code 0 for none.
int32_t OtherFriendlyUnder(const World& w, int px, int py) {
  int32_t found = 0;
  const int x0 = std::max(0, px - 24), x1 = std::min(kLayerWidth - 1, px - 1);
  const int y0 = std::max(0, py - 24), y1 = std::min(kLayerHeight - 1, py - 1);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      const int32_t code = w.UnitCodeLayer.at(x, y);
      if (IsFriendlyCode(code) && !(x == w.SelX && y == w.SelY)) found = code;
    }
  return found;
}

// The unit's name as a sentence needs it: a name field ends in the status line's
// "Strength =" (the strength follows it on screen), which is no part of the name.
std::string NameForText(const World& w, int32_t code) {
  const std::string* name = NameOf(w, code);
  if (!name) return "unit " + std::to_string(code);
  std::string text = *name;
  const auto drop = [&text](std::string_view end) {
    text.resize(text.find_last_not_of(' ') + 1);
    if (text.ends_with(end)) text.resize(text.size() - end.size());
    text.resize(text.find_last_not_of(' ') + 1);
  };
  drop("=");
  drop("Strength");
  return text.empty() ? "unit " + std::to_string(code) : text;
}

}  // namespace

WalkPreview PreviewWalk(const World& w, int px, int py) {
  const int32_t code = w.UnitCodeLayer.get(w.SelX, w.SelY);
  if (code >= kFirstFixedCode && code <= kLastFriendlyCounter) return {w.SelX, w.SelY, WalkEnd::kArrives, 0};

  // An order the unit cannot walk still ends where it stands.
  WalkPreview p{w.SelX, w.SelY, WalkEnd::kMovement, 0};
  if (!(px == 0 && py == 0) && w.StatusLayer.get(w.SelX, w.SelY) != kStatusMoved) {
    int32_t targetX = px, targetY = py;
    ClickDestination(targetX, targetY);
    p = WalkTo(w, targetX, targetY);
  }
  if (const int32_t other = OtherFriendlyUnder(w, px, py)) {
    p.end = WalkEnd::kOnto;
    p.otherCode = other;
  }
  return p;
}

std::string WalkEndText(const World& w, const WalkPreview& p) {
  switch (p.end) {
    case WalkEnd::kArrives: return "arrives";
    case WalkEnd::kWall: return "wall";
    case WalkEnd::kMovement: return "out of movement";
    case WalkEnd::kBlocked: return "blocked by " + NameForText(w, p.otherCode);
    case WalkEnd::kOnto: return "moves onto " + NameForText(w, p.otherCode);
  }
  return {};
}

const char* WalkEndWord(WalkEnd e) {
  switch (e) {
    case WalkEnd::kArrives: return "arrives";
    case WalkEnd::kWall: return "wall";
    case WalkEnd::kMovement: return "movement";
    case WalkEnd::kBlocked: return "blocked";
    case WalkEnd::kOnto: return "onto";
  }
  return "";
}

}  // namespace pf
