#include "board/draw_board.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "board/selection.h"
#include "world/game.h"

namespace pf {

namespace {

// Anchors drawn by the counter and marker passes; units beyond still play.
constexpr int kDrawLastX = 774;
constexpr int kDrawLastY = 541;

// How each board differs from the battle board.
struct VariantRules {
  bool friendlyPassEarly;      // friendly counters right after the enemy ones, no objective on top
  bool resetPenalty;           // a penalty found is dropped unless taken in this call
  bool attackerValuesLine;     // the values line shows the shooter, with its shaken level
  bool hqTextsAndModifiers;    // HQ texts and the move modifiers
  bool attackerStrength;       // strength of the shooter, and the opportunity-fire caption
  bool squaresAndFrame;        // HQ squares and the selection frame
  enum { kReach, kNoReach, kWideReach } reach;
  enum { kLine, kNoLine, kLineUnlessSpent } pointerLine;
  enum { kAllTexts, kNoComputerMoveText, kNoTexts } statusTexts;
};

constexpr VariantRules kRules[] = {
    /* kBattle */ {false, true, false, true, false, true, VariantRules::kReach, VariantRules::kLine,
                   VariantRules::kAllTexts},
    /* kComputerAttack */ {true, true, false, true, false, false, VariantRules::kReach, VariantRules::kLine,
                           VariantRules::kNoComputerMoveText},
    /* kFriendlyDice */ {false, false, true, false, true, false, VariantRules::kNoReach, VariantRules::kNoLine,
                         VariantRules::kNoTexts},
    /* kComputerDice */ {false, false, true, false, true, false, VariantRules::kWideReach,
                         VariantRules::kLineUnlessSpent, VariantRules::kNoTexts},
};

bool IsCounterCode(int32_t code) { return (code >= 1 && code <= 15) || (code >= 101 && code <= 115); }

const std::string* NameOf(const World& w, int32_t code) {
  if (code >= 1 && code <= 15) return &w.FriendlyNames[code - 1];
  if (code >= 101 && code <= 115) return &w.EnemyNames[code - 101];
  return nullptr;
}

std::string Num(int64_t v) { return std::to_string(v); }

// Visits, in ascending order, every row of a drawn column (rows 0..541) where hit(y) holds.
// hit can only hold on a row where one of the given columns is non-zero. Most cells of a
// board are empty, so the fast form skips blocks of eight rows whose cells are all zero;
// the plain form, which tests every row, is the reference it must match.
template <class Hit, class Visit>
void ScanDrawnColumn(bool plain, const int32_t* a, const int32_t* b, Hit hit, Visit visit) {
  constexpr int kRows = kDrawLastY + 1;
  int y = 0;
  if (!plain) {
    for (; y + 8 <= kRows; y += 8) {
      uint64_t any = 0;
      for (const int32_t* col : {a, b}) {
        if (!col) continue;
        uint64_t words[4];
        std::memcpy(words, col + y, sizeof words);
        any |= words[0] | words[1] | words[2] | words[3];
      }
      if (any == 0) continue;
      for (int k = 0; k < 8; ++k)
        if (hit(y + k)) visit(y + k);
    }
  }
  for (; y < kRows; ++y)
    if (hit(y)) visit(y);
}

void TerrainPass(Game& g) {
  const World& w = g.world;
  Platform& p = g.platform;
  const Picture* markers[5];
  for (int i = 0; i < 5; ++i) markers[i] = g.pictures.Gfx("tem" + Num(201 + i) + ".png");
  for (int x = 0; x <= kDrawLastX; ++x) {
    const int32_t* terrain = w.TerrainLayer.Column(x);
    ScanDrawnColumn(
        g.plainScans, terrain, nullptr, [&](int y) { return static_cast<uint32_t>(terrain[y]) - 201u <= 4u; },
        [&](int y) {
          const int32_t code = terrain[y];
          if (code == 204)
            p.DrawPicture(markers[3], x - 3, y - 4);  // the objective flag stands on its pixel
          else
            p.DrawPicture(markers[code - 201], x, y);
        });
  }
}

void CounterPass(Game& g, int32_t lo, int32_t hi, bool objectivesOnTop) {
  const World& w = g.world;
  Platform& p = g.platform;
  const Picture* objective = g.pictures.Gfx("tem204.png");
  const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
  for (int x = 0; x <= kDrawLastX; ++x) {
    const int32_t* codes = w.UnitCodeLayer.Column(x);
    const int32_t* terrain = w.TerrainLayer.Column(x);
    auto isCounter = [&](int y) { return static_cast<uint32_t>(codes[y]) - static_cast<uint32_t>(lo) <= span; };
    ScanDrawnColumn(
        g.plainScans, codes, objectivesOnTop ? terrain : nullptr,
        [&](int y) { return isCounter(y) || (objectivesOnTop && terrain[y] == 204); },
        [&](int y) {
          if (isCounter(y)) p.DrawPicture(g.pictures.Counter(codes[y]), x, y);
          if (objectivesOnTop && terrain[y] == 204) p.DrawPicture(objective, x - 3, y - 4);
        });
  }
}

int32_t At(const Layer& layer, const World& w) { return layer.get(w.SelX, w.SelY); }

}  // namespace

void DrawHqSquareAround(Game& g, int cx, int cy) {
  const int64_t r = g.world.ActiveHqRadius;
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
  Platform& p = g.platform;
  p.DrawSegment(ax, ay, bx, ay);
  p.DrawSegment(bx, ay, bx, by);
  p.DrawSegment(ax, ay, ax, by);
  p.DrawSegment(ax, by, bx, by);
}

void DrawBoard(Game& g, BoardVariant variant) {
  const VariantRules& rules = kRules[static_cast<int>(variant)];
  World& w = g.world;
  Platform& p = g.platform;
  const int32_t code = w.SelCode;
  const bool friendly = code >= 1 && code <= 98;

  // 1-3: board, markers, computer counters.
  p.ClearFrame();
  p.DrawPicture(g.pictures.board.get(), 0, 0);
  TerrainPass(g);
  CounterPass(g, 101, 115, false);
  if (rules.friendlyPassEarly) CounterPass(g, 1, 15, false);

  // 4: the selected unit's counter and friendly name in the control bar.
  if (IsCounterCode(code)) p.DrawPicture(g.pictures.Counter(code), 5, 570);
  if (code >= 1 && code <= 15) p.DrawLabel(*NameOf(w, code), 35, 570);

  // 5: terrain under the selected unit, looked at once after each change.
  if (rules.resetPenalty) w.SelTerrainPenalty = 0;
  if (code >= 1 && w.SelTerrainKnown == 0) ExamineSelectedTerrain(w);

  // 6: values line.
  if (code > 0) {
    if (rules.attackerValuesLine) {
      const int ax = w.AttackerX, ay = w.AttackerY;
      p.DrawLabel("Arm+" + Num(w.ArmorLayer.get(ax, ay)) + " AP=" + Num(w.AntiArmorLayer.get(ax, ay)) +
                      " R=" + Num(w.MoveLeftLayer.get(ax, ay)) + " Sk-" + Num(w.ShakenLayer.get(ax, ay)),
                  35, 582);
    } else {
      p.DrawLabel("Arm+" + Num(At(w.ArmorLayer, w)) + " AP=" + Num(At(w.AntiArmorLayer, w)) + " TEM=" + Num(w.SelTem) +
                      " R=" + Num(At(w.MoveLeftLayer, w)),
                  35, 582);
    }
  }

  // 7: command texts, then the move modifiers.
  if (rules.hqTextsAndModifiers) {
    if (code >= 2 && code <= 98) p.DrawLabel(w.SelHqBonus > 0 ? "Has HQ" : "!NO-HQ!", 423, 582);
    if (code == 1) p.DrawLabel("CombatHQ", 423, 582);
    ApplyMoveModifiers(w);
    if (code >= 100 && code <= 199) p.DrawLabel("CPU-HQ", 423, 582);
  }

  // 8: shaken state, computer name, strength.
  if (code > 0) {
    const int32_t shaken = At(w.ShakenLayer, w);
    p.DrawLabel(shaken == 1 ? "Shaken-1" : shaken == 2 ? "Shaken-2" : shaken == 0 ? "UnShaken" : "", 350, 582);
  }
  if (code >= 101 && code <= 115) p.DrawLabel(*NameOf(w, code), 35, 570);
  if (code > 0) {
    const int32_t strength =
        rules.attackerStrength ? w.StrengthLayer.get(w.AttackerX, w.AttackerY) : At(w.StrengthLayer, w);
    p.DrawLabel("= " + Num(strength), 200, 570);
  }
  if (rules.attackerStrength) {
    if (w.FireMode == 1) p.DrawLabel("CPU OPFIRE", 350, 570);
    if (w.FireMode == 2) p.DrawLabel("YOUR OPFIRE", 350, 570);
  }

  // 9-10: HQ range.
  w.MoveMode = 0;
  CheckHqInRange(w);
  if (rules.squaresAndFrame && w.ShowHqSquare == 1) {
    for (int x = 0; x < kLayerWidth; ++x) {
      const int32_t* codes = w.UnitCodeLayer.Column(x);
      for (int y = 0; y <= kBoardBottom; ++y)
        if (codes[y] == 1) DrawHqSquareAround(g, x + 13, y + 13);
    }
  }

  // 11: friendly counters, objectives kept visible on top of them.
  if (!rules.friendlyPassEarly) CounterPass(g, 1, 15, true);

  // 12: selection frame.
  if (rules.squaresAndFrame && code > 0) {
    const Picture* across = g.pictures.Gfx("lid.png");
    const Picture* down = g.pictures.Gfx("lid2.png");
    p.DrawPicture(across, w.SelX, w.SelY);
    p.DrawPicture(across, w.SelX, w.SelY + 24);
    p.DrawPicture(down, w.SelX, w.SelY);
    p.DrawPicture(down, w.SelX + 24, w.SelY);
  }

  // 13-14: the HQ earns no bonus; reach of the selected friendly unit.
  if (code == 1) w.SelHqBonus = 0;
  if (rules.reach != VariantRules::kNoReach && code >= 1 && code <= 15) {
    int64_t r = At(w.MoveLeftLayer, w);
    if (rules.reach == VariantRules::kWideReach) r += w.SelHqBonus;
    const int64_t cx = int64_t{w.SelX} + 13, cy = int64_t{w.SelY} + 13;
    const int64_t px = p.PointerX(), py = p.PointerY();
    if (cx - r < px && px < cx + r && cy - r < py && py < cy + r) w.MoveMode = 1;
  }

  // 15: the command area the HQ would have at the pointer.
  const int32_t status = At(w.StatusLayer, w);
  const int32_t fired = At(w.FiredLayer, w);
  if (rules.squaresAndFrame && w.ShowHqSquare == 1 && code == 1 && w.MoveMode == 1 && (status == 0 || status == 2))
    DrawHqSquareAround(g, p.PointerX(), p.PointerY());

  // 16: line from the selected unit to the pointer while it can still act.
  if (w.MoveMode == 1) {
    bool line = false;
    if (rules.pointerLine == VariantRules::kLine) line = status == 0 || status == 2 || status == 3 || fired == 0;
    if (rules.pointerLine == VariantRules::kLineUnlessSpent) line = status == 0 || fired == 0;
    if (line) p.DrawSegment(w.SelX + 13, w.SelY + 13, p.PointerX(), p.PointerY());
  }

  // 17: movement and fire status.
  if (rules.statusTexts != VariantRules::kNoTexts) {
    const int32_t r = At(w.MoveLeftLayer, w);
    if ((code >= 1 && code <= 12) || (code >= 16 && code <= 98)) {
      const char* text = status == 1                ? "Moved"
                         : status == 0 && r > 1     ? "Moveable"
                         : status == 0              ? "Moved"
                         : status == 2              ? "Bonus"
                         : status == 3              ? "NegBonus"
                                                    : "";
      p.DrawLabel(text, 350, 570);
    }
    if (code >= 13 && code <= 15) p.DrawLabel("Fixed--", 350, 570);
    if (friendly) {
      if (fired == 1) p.DrawLabel("Fired", 423, 570);
      if (fired == 0) p.DrawLabel("NotFired", 423, 570);
    }
    if (code >= 100 && code <= 198) {
      if (status == 0 && rules.statusTexts == VariantRules::kAllTexts) p.DrawLabel("Computer", 350, 570);
      if (fired == 0) p.DrawLabel("Computer", 423, 570);
    }
  }

  // 18: a turned wheel steps to the next unit, shown from the next frame.
  if (p.PointerWheel() != w.LastWheel) {
    w.PlayerAttackResult = 0;
    SelectNextUnit(w);
    w.SelTerrainKnown = 0;
  }

  // 19: crossbones on the last unit hit.
  if (w.LastHitX > 0) p.DrawPicture(g.pictures.Gfx("xbones.png"), w.LastHitX, w.LastHitY);
}

}  // namespace pf
