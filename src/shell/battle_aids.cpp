/*
 * Explains to the player why a click on the board did nothing. Before handling a click, the caller
 * takes a ClickStart, a copy of the selection's state. After the click, the SayWhy functions
 * compare that copy with the world and pass a two-line hint to ShowHint. DrawHint then draws the
 * hint in the message area on each frame while its count lasts. Separately, DrawEnemyHqSquares
 * outlines the command square around each enemy HQ while an enemy counter is selected.
 */
#include "shell/battle_aids.h"

#include <algorithm>

#include "world/codes.h"

namespace pf {

namespace {

constexpr uint32_t kHintColour = 0xFFFFE080u;      // pale yellow: the game speaking, not the rules
constexpr uint32_t kEnemyHqColour = 0xFFFF9090u;   // the enemy's counters are red

// Shows the movement left at the square the unit stood on before the click.
std::string OutOfReach(const ClickStart& before) {
  std::string text = "out of reach: R=" + std::to_string(before.moveLeft);
  // Without its HQ a unit misses the command bonus to its reach.
  if (before.selCode >= 2 && before.selCode <= 98 && before.hqBonus <= 0) text += "\nno HQ in range";
  return text;
}

}  // namespace

// Every field is read at the selected position, so this must run before the click changes the
// selection.
ClickStart ClickStartOf(const World& w) {
  ClickStart c;
  c.selX = w.SelX, c.selY = w.SelY, c.selCode = w.SelCode;
  c.moveLeft = w.MoveLeftLayer.get(w.SelX, w.SelY);
  c.hqBonus = w.SelHqBonus;
  c.status = w.StatusLayer.get(w.SelX, w.SelY);
  c.fired = w.FiredLayer.get(w.SelX, w.SelY);
  return c;
}

// A cleared selection means the click missed. If a friendly counter had been selected, it was out
// of reach; otherwise no unit was there.
void SayWhySelectionDidNothing(Game& g, const ClickStart& before) {
  const World& w = g.world;
  if (w.SelCode == 0) {
    ShowHint(g, IsFriendlyCounter(before.selCode) ? OutOfReach(before) : "no unit there");
    return;
  }
  if (!IsFriendlyCounter(w.SelCode)) return;
  const bool fired = w.FiredLayer.get(w.SelX, w.SelY) == 1;
  const bool fixed = w.SelCode >= kFirstFixedCode;
  if (fixed && fired) ShowHint(g, "fixed unit\nhas fired");
  else if (fired && w.StatusLayer.get(w.SelX, w.SelY) == kStatusMoved) ShowHint(g, "has moved\nhas fired");
}

void SayWhyMoveDidNothing(Game& g, const ClickStart& before) {
  if (before.selCode >= kFirstFixedCode && before.selCode <= kLastFriendlyCounter) ShowHint(g, "fixed unit");
}

void SayWhyAttackDidNothing(Game& g, const ClickStart& before, bool noTarget) {
  if (noTarget) ShowHint(g, "no enemy there");
  else if (before.fired == 1) ShowHint(g, "has fired");
}

void SayWhyRightClickDidNothing(Game& g) {
  const ClickStart now = ClickStartOf(g.world);
  ShowHint(g, IsFriendlyCounter(now.selCode) ? OutOfReach(now) : "select one of your units first");
}

// kChars = (488 - 238 - 2) / 8 = 31 characters per line. Text after a second newline stays in the
// second line and is cut there.
void DrawMessageArea(Sketch& s, const std::string& text) {
  constexpr int kLeft = 238, kRight = 488, kChars = (kRight - kLeft - 2) / 8;
  s.Shade(kLeft, 568, kRight - kLeft, 30, 0xFF000000u);
  const size_t split = text.find('\n');
  const std::string first = text.substr(0, split);
  const std::string second = split == std::string::npos ? "" : text.substr(split + 1);
  s.ColourLabel(first.substr(0, kChars), 240, 570, kHintColour);
  s.ColourLabel(second.substr(0, kChars), 240, 582, kHintColour);
}

// Each drawn frame uses up one of the hint's frames, so the hint lasts as many frames as ShowHint
// gave it.
void DrawHint(Game& g, Sketch& s) {
  if (g.hint.framesLeft <= 0) return;
  --g.hint.framesLeft;
  DrawMessageArea(s, g.hint.text);
}

void DrawEnemyHqSquares(const World& w, Sketch& s) {
  if (w.ShowHqSquare != 1 || !IsEnemyCode(w.SelCode)) return;
  const int64_t r = w.ActiveHqRadius;
  for (int x = 0; x < kLayerWidth; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    for (int y = 0; y <= kBoardBottom; ++y) {
      // Only cells holding exactly kFirstEnemyCounter are used. The square is centred 13 pixels
      // right of and below that cell.
      if (codes[y] != kFirstEnemyCounter) continue;
      // Clipped to the board as the command squares of the player's HQ are.
      const int x1 = static_cast<int>(std::clamp<int64_t>(x + 13 - r, 1, 799));
      const int x2 = static_cast<int>(std::clamp<int64_t>(x + 13 + r, 1, 799));
      const int y1 = static_cast<int>(std::clamp<int64_t>(y + 13 - r, 1, 564));
      const int y2 = static_cast<int>(std::clamp<int64_t>(y + 13 + r, 1, 564));
      s.ColourLine(x1, y1, x2, y1, kEnemyHqColour);
      s.ColourLine(x2, y1, x2, y2, kEnemyHqColour);
      s.ColourLine(x1, y1, x1, y2, kEnemyHqColour);
      s.ColourLine(x1, y2, x2, y2, kEnemyHqColour);
    }
  }
}

}  // namespace pf
