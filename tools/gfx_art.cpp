/*
 * Draws every picture of the game's catalogue in code with the art.h kit: counters, dice,
 * control-bar buttons, markers, editor palettes and dials, and the full title, help and menu
 * pages. CataloguePicture strips ".png" from a catalogue name and looks the stem up in a map of
 * makers built by Makers. Only the maker found is called; an unknown name gives an empty Picture.
 * Some makers read the front-page boards and scenario titles from a FrontPageArt, which they
 * capture by reference, so the map must not outlive it. CounterPicture draws one unit counter from
 * its code, and Scene reuses it for the title and menu backgrounds.
 */
#include "gfx_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "art.h"
#include "world/catalogue.h"
#include "unit_types.h"

namespace pf {
namespace {

using art::Point;
using art::Rgb;

// House colours.
constexpr uint32_t kInk = Rgb(0x10, 0x12, 0x16);
constexpr uint32_t kPanel = Rgb(0x14, 0x20, 0x2C);
constexpr uint32_t kGold = Rgb(0xE0, 0xB8, 0x48);
constexpr uint32_t kPale = Rgb(0xE8, 0xE8, 0xE0);
constexpr uint32_t kSteel = Rgb(0x3C, 0x50, 0x68);
constexpr uint32_t kAmber = Rgb(0xE0, 0xA8, 0x30);
// Each side has a fill for the counter body, a dark for its frame and symbol, and a pale face
// behind the symbol. TabButtons reuses the two fills for its F and E tabs.
constexpr uint32_t kFriendlyFill = Rgb(0x2F, 0x5F, 0xA8);
constexpr uint32_t kFriendlyDark = Rgb(0x0E, 0x22, 0x48);
constexpr uint32_t kFriendlyFace = Rgb(0xDA, 0xE6, 0xF8);
constexpr uint32_t kEnemyFill = Rgb(0xB4, 0x3A, 0x2E);
constexpr uint32_t kEnemyDark = Rgb(0x48, 0x10, 0x08);
constexpr uint32_t kEnemyFace = Rgb(0xF8, 0xE0, 0xDA);
constexpr uint32_t kDieRed = Rgb(0xC8, 0x22, 0x22);

// A picture from rows of characters; each character is looked up in the palette, any
// other is transparent.
Picture Sprite(const std::vector<std::string>& rows, const std::map<char, uint32_t>& palette) {
  // The widest row sets the width. Shorter rows leave clear pixels at their right, since Blank
  // defaults to kClear.
  int width = 0;
  for (const std::string& r : rows) width = std::max(width, static_cast<int>(r.size()));
  Picture p = art::Blank(width, static_cast<int>(rows.size()));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      // Each row is read only to its own length, so ragged rows are never overrun. Spaces and
      // other unlisted characters stay clear.
      const auto it = palette.find(rows[y][x]);
      if (it != palette.end()) p.At(x, y) = it->second;
    }
  return p;
}

// ---------------------------------------------------------------------------------------
// Counters: a NATO-like symbol box over a two-letter tag, blue for you, red for the computer.

void DrawSymbol(Picture& p, UnitKind kind, uint32_t ink) {
  // The symbol box's inside is x 5..19, y 3..11.
  const int l = 5, t = 3, r = 19, b = 11;
  // Every symbol is drawn inside the face box that Counter paints at x 5..19, y 3..11. A kind with
  // no case leaves the box empty.
  switch (kind) {
    case UnitKind::kHq:
      // A solid band over the top four rows of the box, 19 - 5 + 1 = 15 pixels wide.
      art::FillRect(p, l, t, r - l + 1, 4, ink);
      break;
    case UnitKind::kInfantry:
      // Both diagonals from corner to corner.
      art::Line(p, l, t, r, b, ink);
      art::Line(p, l, b, r, t, ink);
      break;
    case UnitKind::kArmour:
      // 12.5, 7.5 is the centre of the middle pixel of the box. The two six-pixel bars sit on its
      // top and bottom rows.
      art::Ring(p, 12.5, 7.5, 4.5, 1.2, ink);
      art::FillRect(p, 10, 3, 6, 1, ink);
      art::FillRect(p, 10, 11, 6, 1, ink);
      break;
    case UnitKind::kAntiTank:
      // An inverted V peaking at x 12 on the box's top row.
      art::Line(p, l, b, 12, t, ink);
      art::Line(p, 12, t, r, b, ink);
      break;
    case UnitKind::kArtillery: art::FillCircle(p, 12.5, 7.5, 2.6, ink); break;
    case UnitKind::kRecon: art::Line(p, l, b, r, t, ink); break;
    case UnitKind::kMechInfantry:
      art::Line(p, l, t, r, b, ink);
      art::Line(p, l, b, r, t, ink);
      art::Ring(p, 12.5, 7.5, 3.6, 1.1, ink);
      break;
    case UnitKind::kEngineers:
      art::FillRect(p, 8, 5, 10, 1, ink);
      for (int x : {8, 12, 17}) art::FillRect(p, x, 5, 1, 5, ink);
      break;
    case UnitKind::kMortar:
      art::Ring(p, 12.5, 9.5, 2.2, 1, ink);
      art::FillRect(p, 12, 4, 1, 4, ink);
      art::Line(p, 10, 6, 12, 4, ink);
      art::Line(p, 14, 6, 12, 4, ink);
      break;
    case UnitKind::kMachineGun:
      art::FillRect(p, 12, 4, 1, 8, ink);
      art::Line(p, 9, 7, 12, 4, ink);
      art::Line(p, 15, 7, 12, 4, ink);
      art::FillRect(p, 9, 9, 7, 1, ink);
      break;
    case UnitKind::kAntiAir:
      // A half-circle of radius 6 above the box's bottom row. For x = 9, dx = -0.5, so y = 11 - 6
      // * 0.866, which rounds to 6. At x = 12 the top is y 5. The max(0, ...) keeps the root's
      // argument from going negative.
      for (int x = l + 1; x <= r - 1; ++x) {
        const double dx = (x - 12.0) / 6.0;
        art::Plot(p, x, static_cast<int>(std::lround(11 - 6 * std::sqrt(std::max(0.0, 1 - dx * dx)))), ink);
      }
      art::FillRect(p, l + 1, 11, r - l - 1, 1, ink);
      break;
    case UnitKind::kSupply: art::FillRect(p, l, 9, r - l + 1, 1, ink); break;
    case UnitKind::kBunker: art::FillPolygon(p, {{7, 11.5}, {12.5, 4}, {18, 11.5}}, ink); break;
    case UnitKind::kGunPit:
      art::Ring(p, 12.5, 7.5, 4, 1, ink);
      art::FillRect(p, 12, 7, 1, 1, ink);
      break;
    case UnitKind::kStrongpoint:
      // Battlements: x 5..7 plot at y 8 and x 8..10 at y 5, alternating every three pixels. The
      // posts drawn next join the two heights.
      for (int x = l; x <= r; ++x) art::Plot(p, x, ((x - l) / 3) % 2 ? 5 : 8, ink);
      for (int x = l + 3; x <= r; x += 3) art::FillRect(p, x, 5, 1, 4, ink);
      art::FillRect(p, l, 10, r - l + 1, 1, ink);
      break;
  }
}

Picture Counter(int code) {
  // Codes below 100 get the friendly colours; every other code gets the enemy's.
  const bool friendly = code < 100;
  const UnitKind kind = KindOfCode(code);
  const uint32_t fill = friendly ? kFriendlyFill : kEnemyFill;
  const uint32_t dark = friendly ? kFriendlyDark : kEnemyDark;
  Picture p = art::Blank(25, 25, fill);
  // The one-pixel dark edge of the 25x25 counter.
  art::FrameRect(p, 0, 0, 25, 25, dark);
  // Units that never move wear a second frame.
  if (IsDugInKind(kind)) art::FrameRect(p, 1, 1, 23, 23, art::Lighter(fill, 0.45));
  // The face box is 17x11 in dark with a 15x9 face inside, which matches DrawSymbol's box exactly.
  art::FillRect(p, 4, 2, 17, 11, dark);
  art::FillRect(p, 5, 3, 15, 9, friendly ? kFriendlyFace : kEnemyFace);
  DrawSymbol(p, kind, dark);
  // The tag is centred on x 13 below the face box, in white on the fill.
  art::TextCentred(p, KindTag(kind), 13, 12, art::kWhite);
  return p;
}

// ---------------------------------------------------------------------------------------
// Dice, control-bar buttons and small markers.

Picture DieFace(int value, bool red) {
  const uint32_t face = red ? kDieRed : Rgb(0xF4, 0xF4, 0xEE);
  const uint32_t pip = red ? art::kWhite : kInk;
  Picture p = art::Blank(25, 25);
  // The two overlapping ink rectangles leave the four corner pixels clear: a rounded square. The
  // two face rectangles repeat this one pixel further in.
  art::FillRect(p, 1, 0, 23, 25, kInk);
  art::FillRect(p, 0, 1, 25, 23, kInk);
  art::FillRect(p, 2, 1, 21, 23, face);
  art::FillRect(p, 1, 2, 23, 21, face);
  // A darker bottom row gives the face some depth.
  art::FillRect(p, 2, 22, 21, 1, art::Darker(face, 0.25));
  // Pip positions on a 3x3 grid, one row per value. Row 0 is empty, so value 0 is a blank face.
  // value must lie in 0..6 because it indexes these rows.
  static const int kPips[7][6][2] = {{},
                                     {{1, 1}},
                                     {{0, 0}, {2, 2}},
                                     {{0, 0}, {1, 1}, {2, 2}},
                                     {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
                                     {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
                                     {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}};
  // Grid index k maps to centre 6.5 + 6k: 6.5, 12.5 or 18.5. Value 3 gives (6.5, 6.5), (12.5,
  // 12.5) and (18.5, 18.5), a diagonal.
  for (int i = 0; i < value; ++i)
    art::FillCircle(p, 6.5 + 6 * kPips[value][i][0], 6.5 + 6 * kPips[value][i][1], 2.3, pip);
  return p;
}

Picture BarButton(int width, const std::vector<std::string>& lines, bool lit) {
  // Lit buttons are amber with ink text and a white lamp; unlit ones are steel with white text.
  const uint32_t face = lit ? kAmber : kSteel;
  Picture p = art::Blank(width, 25);
  art::Bevel(p, 0, 0, width, 25, face);
  art::FrameRect(p, 0, 0, width, 25, kInk);
  // One line is drawn at y 5. Two lines start at y -1 and step by 11, so the second is at y 10.
  const int top = lines.size() == 1 ? 5 : -1;
  for (size_t i = 0; i < lines.size(); ++i)
    art::TextCentred(p, lines[i], width / 2, top + 11 * static_cast<int>(i), lit ? kInk : art::kWhite);
  if (lit) art::FillRect(p, 2, 2, 3, 3, art::kWhite);  // a lamp in the corner
  return p;
}

Picture TakeBackButton() {
  Picture p = art::Blank(25, 25);
  art::Bevel(p, 0, 0, 25, 25, kSteel);
  art::FrameRect(p, 0, 0, 25, 25, kInk);
  // A U-turn arrow: the shaft curls back to the left.
  art::Ring(p, 13, 13, 6.5, 2.2, art::kWhite);
  art::FillRect(p, 4, 13, 10, 8, kSteel);
  art::FillRect(p, 5, 14, 1, 6, art::Lighter(kSteel, 0.5));
  // The white head points down at 7, 19, under the ring's cut left end near x 6.5.
  art::FillPolygon(p, {{3, 13}, {11, 13}, {7, 19}}, art::kWhite);
  return p;
}

Picture Pointer() {
  // The tip is the top-left pixel, 'X' is the ink edge and '.' the white inside.
  return Sprite({"X",
                 "XX",
                 "X.X",
                 "X..X",
                 "X...X",
                 "X....X",
                 "X.....X",
                 "X......X",
                 "X.......X",
                 "X........X",
                 "X.....XXXXX",
                 "X..X..X",
                 "X.X X..X",
                 "XX  X..X",
                 "X    X..X",
                 "     X..X",
                 "      XX"},
                {{'X', kInk}, {'.', art::kWhite}});
}

Picture UnitMark(uint32_t colour, int inset) {
  Picture p = art::Blank(25, 25);
  // A two-pixel frame: inset 0 frames the whole 25x25 cell, and inset 2 draws a 21x21 frame from
  // 2, 2.
  art::FrameRect(p, inset, inset, 25 - 2 * inset, 25 - 2 * inset, colour, 2);
  return p;
}

Picture SmallMarker(uint32_t fill, uint32_t edge) {
  // A 5x5 square in the edge colour with a 3x3 fill in the middle.
  Picture p = art::Blank(5, 5, edge);
  art::FillRect(p, 1, 1, 3, 3, fill);
  return p;
}

Picture Objective() {
  // A 7 wide, 9 high diamond with a red centre pixel.
  return Sprite({"   X", "  XYX", " XYYYX", "XYYYYYX", "XYYRYYX", "XYYYYYX", " XYYYX", "  XYX", "   X"},
                {{'X', kInk}, {'Y', Rgb(0xFF, 0xD8, 0x30)}, {'R', Rgb(0xD0, 0x20, 0x20)}});
}

Picture BonusMarker() {
  return Sprite({" XXX", "XXCXX", "XCCCX", "XXCXX", " XXX"},
                {{'X', Rgb(0x10, 0x30, 0x50)}, {'C', Rgb(0x40, 0xD0, 0xF8)}});
}

// The 41x41 editor view of a marker: corners of the 39x39 box the rules search
// around a counter, the marker in the middle and what it gives.
Picture MarkerReach(uint32_t colour, const std::string& label) {
  Picture p = art::Blank(41, 41);
  // c = 0 draws the left corners and c = 1 the right ones. Each corner is an L of two five-pixel
  // ticks. Together they mark a box from 1 to 39: 39 pixels across.
  for (int c = 0; c < 2; ++c) {
    const int x = c ? 35 : 1;
    const int xs = c ? 39 : 1;
    art::FillRect(p, x, 1, 5, 1, colour);
    art::FillRect(p, x, 39, 5, 1, colour);
    art::FillRect(p, xs, 1, 1, 5, colour);
    art::FillRect(p, xs, 35, 1, 5, colour);
  }
  // An ink square at 18..22 holds a 3x3 dot at 19..21, centred on pixel 20.
  art::FillRect(p, 18, 18, 5, 5, kInk);
  art::FillRect(p, 19, 19, 3, 3, colour);
  // The label goes on its own clear picture, so Outline rings only the letters and not the corner
  // ticks. Its x is 21 minus half its width.
  Picture text = art::Blank(41, 41);
  art::Text(text, label, 21 - art::TextWidth(label) / 2, 23, colour);
  art::Outline(text, kInk);
  art::Blit(p, text, 0, 0);
  return p;
}

Picture LineCursor(uint32_t colour, bool dashed) {
  Picture p = art::Blank(22, 22);
  // A thick diagonal from the lower left to the upper right.
  art::ThickLine(p, {9, 20}, {20, 9}, 1.2, colour);
  if (dashed)
    for (int i = 0; i < 12; i += 4) art::ThickLine(p, {11.0 + i, 18.0 - i}, {12.0 + i, 17.0 - i}, 1.3, art::kClear);
  art::Outline(p, kInk);
  return p;
}

Picture Overlay25(const std::function<void(Picture&)>& draw, bool outline = true) {
  // A clear 25x25 picture that the caller draws on. It gets an ink outline unless outline is
  // false.
  Picture p = art::Blank(25, 25);
  draw(p);
  if (outline) art::Outline(p, kInk);
  return p;
}

Picture Tick() {
  return Overlay25([](Picture& p) {
    // Two strokes that meet at 10, 19.
    art::ThickLine(p, {5, 13}, {10, 19}, 2, Rgb(0x30, 0xD0, 0x40));
    art::ThickLine(p, {10, 19}, {20, 6}, 2, Rgb(0x30, 0xD0, 0x40));
  });
}

Picture Cross() {
  return Overlay25([](Picture& p) {
    art::ThickLine(p, {6, 6}, {19, 19}, 2, Rgb(0xE8, 0x30, 0x28));
    art::ThickLine(p, {19, 6}, {6, 19}, 2, Rgb(0xE8, 0x30, 0x28));
  });
}

Picture CrossBones() {
  return Overlay25([](Picture& p) {
    const uint32_t bone = Rgb(0xF2, 0xEE, 0xDC);
    art::ThickLine(p, {5, 5}, {20, 20}, 1.4, bone);
    art::ThickLine(p, {20, 5}, {5, 20}, 1.4, bone);
    // Two knobs at each of the four bone ends, one pixel to either side of the end. The +0.5 puts
    // each circle on a pixel centre.
    for (Point k : {Point{4, 6}, Point{6, 4}, Point{19, 21}, Point{21, 19}, Point{19, 4}, Point{21, 6}, Point{4, 19},
                    Point{6, 21}})
      art::FillCircle(p, k.x + 0.5, k.y + 0.5, 1.9, bone);
  });
}

Picture AttackBrackets() {
  return Overlay25([](Picture& p) {
    const uint32_t red = Rgb(0xFF, 0x30, 0x20);
    // Corner brackets 8 pixels long and 2 thick: horizontal bars at x 0 and 17 on rows 0 and 23,
    // vertical bars at x 0 and 23 from rows 0 and 17.
    for (int x : {0, 17})
      for (int y : {0, 23}) art::FillRect(p, x, y, 8, 2, red);
    for (int x : {0, 23})
      for (int y : {0, 17}) art::FillRect(p, x, y, 2, 8, red);
  }, false);
}

Picture Swords() {
  return Overlay25([](Picture& p) {
    const uint32_t steel = Rgb(0xE0, 0xE4, 0xEC), hilt = Rgb(0xC8, 0x98, 0x30);
    // Two crossing blades, then the cross-guards and short grips in the hilt colour.
    art::ThickLine(p, {5, 5}, {17, 17}, 1, steel);
    art::ThickLine(p, {20, 5}, {8, 17}, 1, steel);
    art::ThickLine(p, {14, 20}, {20, 14}, 1, hilt);
    art::ThickLine(p, {5, 14}, {11, 20}, 1, hilt);
    art::ThickLine(p, {17.5, 17.5}, {20.5, 20.5}, 1.2, hilt);
    art::ThickLine(p, {7.5, 17.5}, {4.5, 20.5}, 1.2, hilt);
  });
}

Picture NoSightEye() {
  Picture p = art::Blank(17, 12);
  art::FillEllipse(p, 8.5, 6, 7.5, 4.5, art::kWhite);
  art::FillCircle(p, 8.5, 6, 2.6, Rgb(0x20, 0x40, 0x90));
  art::FillCircle(p, 8.5, 6, 1, kInk);
  // The outline is drawn before the red slash, so the slash carries no ink edge.
  art::Outline(p, kInk);
  art::ThickLine(p, {1.5, 11}, {15.5, 1}, 1, Rgb(0xF0, 0x20, 0x20));
  return p;
}

Picture Panel(int width, int height, uint32_t fill, uint32_t edge) {
  // A filled rectangle with a one-pixel edge; many plates and notes pages start from it.
  Picture p = art::Blank(width, height, fill);
  art::FrameRect(p, 0, 0, width, height, edge);
  return p;
}

// ---------------------------------------------------------------------------------------
// Editor palette, tabs and dials.

Picture TerrainPalette() {
  Picture p = Panel(234, 26, Rgb(0x1C, 0x24, 0x2C), Rgb(0x50, 0x60, 0x70));
  // Nine bevelled buttons, 24 wide, every 26 pixels from x 2. The last starts at 26 * 8 + 2 = 210
  // and ends at 233, inside the 234-wide panel.
  for (int i = 1; i <= 9; ++i) {
    const int x = 26 * (i - 1) + 2, y = 2;
    art::Bevel(p, x, y, 24, 24, Rgb(0x44, 0x4C, 0x54));
    // Each icon is drawn on its own clear picture and outlined before the blit, so the ink outline
    // rings the icon and not the bevel.
    Picture icon = art::Blank(24, 24);
    switch (i) {
      case 1: art::TextCentred(icon, "0", 12, 4, Rgb(0xD8, 0xD8, 0xD8)); break;
      case 2: art::TextCentred(icon, "+1", 12, 4, Rgb(0x9C, 0xE0, 0x70)); break;
      case 3: art::TextCentred(icon, "+2", 12, 4, Rgb(0xF0, 0xA8, 0x40)); break;
      // The 7x9 objective diamond placed at 8, 7 covers x 8..14 and y 7..15 of the icon.
      case 4: art::Blit(icon, Objective(), 8, 7); break;
      case 5: art::TextCentred(icon, "B", 12, 4, Rgb(0x40, 0xD0, 0xF8)); break;
      case 6: art::ThickLine(icon, {4, 19}, {19, 4}, 1.4, Rgb(0xF0, 0x50, 0xE8)); break;
      case 7: art::ThickLine(icon, {4, 19}, {19, 4}, 2, Rgb(0xE8, 0x78, 0x28)); break;
      case 8: art::FillRect(icon, 7, 7, 10, 10, Rgb(0xFF, 0xF0, 0x40)); break;
      case 9:
        for (int k = 0; k < 4; ++k)
          art::ThickLine(icon, {4.0 + 4 * k, 19.0 - 4 * k}, {6.0 + 4 * k, 17.0 - 4 * k}, 1.3, Rgb(0xFF, 0xF0, 0x40));
        break;
    }
    art::Outline(icon, kInk);
    art::Blit(p, icon, x, y);
  }
  return p;
}

Picture TabButtons() {
  Picture p = art::Blank(87, 26);
  const struct {
    uint32_t face;
    const char* letter;
  } tabs[] = {{Rgb(0x3C, 0x78, 0x34), "T"}, {kFriendlyFill, "F"}, {kEnemyFill, "E"}};
  // Three tabs at x 3, 33 and 63, each 24 wide; the last ends at 86 in the 87-wide picture.
  for (int i = 0; i < 3; ++i) {
    const int x = 3 + 30 * i, y = 2;
    art::Bevel(p, x, y, 24, 24, tabs[i].face);
    art::FrameRect(p, x + 6, y + 3, 12, 8, kInk);
    art::FillRect(p, x + 7, y + 4, 10, 6, art::kWhite);
    // The terrain tab's card shows a green triangle; the unit tabs' cards show crossed diagonals.
    if (i == 0)
      art::FillPolygon(p, {{x + 9.0, y + 10.0}, {x + 12.0, y + 4.0}, {x + 15.0, y + 10.0}}, Rgb(0x20, 0x60, 0x20));
    else {
      art::Line(p, x + 7, y + 4, x + 16, y + 9, kInk);
      art::Line(p, x + 7, y + 9, x + 16, y + 4, kInk);
    }
    art::TextCentred(p, tabs[i].letter, x + 12, y + 8, art::kWhite);
  }
  return p;
}

Picture DialBox() {
  Picture p = art::Blank(153, 134);
  art::Bevel(p, 0, 0, 153, 134, Rgb(0x2C, 0x38, 0x48));
  art::FrameRect(p, 0, 0, 153, 134, kInk);
  // Three dial columns at x 8, 57 and 106, each 46 wide, so the last ends at 151.
  for (int d = 0; d < 3; ++d) {
    const int x = 8 + 49 * d;
    art::Bevel(p, x, 9, 46, 31, Rgb(0x84, 0x3A, 0x3A));
    // The top red button carries a white minus bar.
    art::FillRect(p, x + 13, 23, 20, 4, art::kWhite);
    // A 44x58 ink well for the digit.
    art::FillRect(p, x + 1, 43, 44, 58, kInk);
    art::Bevel(p, x, 106, 46, 27, Rgb(0x38, 0x7A, 0x3A));
    art::FillRect(p, x + 13, 117, 20, 4, art::kWhite);
    // This vertical bar turns the green button's bar into a plus.
    art::FillRect(p, x + 21, 109, 4, 20, art::kWhite);
  }
  return p;
}

Picture DialDigit(int digit) {
  Picture p = Panel(40, 56, Rgb(0x0E, 0x12, 0x18), Rgb(0x50, 0x60, 0x70));
  // At scale 4 each font pixel is 4x4, so one glyph cell is 32 by 64. Drawn from y -2, it runs
  // past the top and bottom of the 56-high panel and is clipped there. digit must be 0..9 to give
  // a digit character.
  art::Text(p, std::string(1, static_cast<char>('0' + digit)), 6, -2, Rgb(0xF4, 0xE8, 0xB8), 4);
  return p;
}

Picture DialButton(bool accept) {
  Picture p = art::Blank(97, 50);
  art::Bevel(p, 0, 0, 97, 50, accept ? Rgb(0x2E, 0x7A, 0x3A) : Rgb(0x8A, 0x2E, 0x2A));
  art::FrameRect(p, 0, 0, 97, 50, kInk);
  // The 25x25 tick or cross sits at 8, 12 on the left of the button.
  art::Blit(p, accept ? Tick() : Cross(), 8, 12);
  if (accept)
    art::Text(p, "OK", 44, 8, art::kWhite, 2);
  else
    art::Text(p, "CANCEL", 38, 17, art::kWhite);
  return p;
}

// ---------------------------------------------------------------------------------------
// Full pages and panels.

void Lines(Picture& p, int x, int y, const std::vector<std::string>& lines, uint32_t colour, int step = 16) {
  // One line every step pixels: 16 by default, one font height.
  for (const std::string& line : lines) {
    art::Text(p, line, x, y, colour);
    y += step;
  }
}

// A dimmed battle scene behind the title and the menu's foot.
Picture Scene(const Picture& board, double dim) {
  // An 800x600 page filled with kPanel, so every pixel is opaque before the blits. That is why
  // Mix, which takes opaque colours, can be applied below.
  Picture p = art::Blank(800, 600, kPanel);
  art::Blit(p, board, 0, 0);
  art::Blit(p, board, 0, 566);  // the board is 566 high; its top rows fill the foot
  // Friendly counters, codes 1 to 6, stand in the lower half; enemy counters with codes above 100
  // stand in the upper half.
  const int friendly[][3] = {{1, 360, 470}, {2, 300, 430}, {3, 420, 420}, {2, 470, 450}, {4, 250, 470},
                             {5, 380, 520}, {3, 520, 470}, {6, 200, 420}};
  const int enemy[][3] = {{102, 330, 120}, {103, 430, 90}, {112, 390, 150}, {102, 500, 130},
                          {105, 270, 80},  {104, 560, 100}, {106, 220, 140}};
  for (const auto& u : friendly) art::Blit(p, CounterPicture(u[0]), u[1], u[2]);
  for (const auto& u : enemy) art::Blit(p, CounterPicture(u[0]), u[1], u[2]);
  // Each pixel is moved toward ink by dim: 0.45 keeps 55% of its own colour.
  for (uint32_t& c : p.pixels) c = art::Mix(c, kInk, dim);
  return p;
}

Picture TitlePage(const FrontPageArt& front) {
  Picture p = Scene(front.titleBoard, 0.45);
  // The panel area is tinted 75% toward kPanel so the text stands out from the dimmed scene.
  for (int y = 110; y < 440; ++y)
    for (int x = 90; x < 710; ++x) p.At(x, y) = art::Mix(p.At(x, y), kPanel, 0.75);
  art::FrameRect(p, 90, 110, 620, 330, kGold, 2);
  // The ink copy goes at the centred position plus 4 pixels right and down, under the gold copy: a
  // drop shadow.
  art::Text(p, "PIXELFRONT", 400 - art::TextWidth("PIXELFRONT", 6) / 2 + 4, 132 + 4, kInk, 6);
  art::TextCentred(p, "PIXELFRONT", 400, 132, kGold, 6);
  art::TextCentred(p, "A TURN-BASED TACTICAL WAR GAME", 400, 232, kPale, 2);
  art::FillRect(p, 160, 282, 480, 1, art::Darker(kGold, 0.3));
  art::TextCentred(p, "Press Enter or click to continue", 400, 300, art::kWhite, 2);
  art::TextCentred(p, "H for help", 400, 346, kGold, 2);
  art::TextCentred(p, "Escape quits", 400, 400, art::Darker(kPale, 0.2));
  return p;
}

// The help page: every control on the left, how to read the board on the right, all in
// the game's font at one line every 14 pixels so it fits one 800 by 600 page.
constexpr int kHelpStep = 14;
constexpr uint32_t kHelpKey = Rgb(0xB8, 0xC8, 0xDC);

// A heading in gold, or a control: its keys, then what it does from `actionX` on.
struct HelpEntry {
  const char* keys;  // null: `text` is a heading
  const char* text;
};

// Draws one column of entries and returns the y below its last line. A heading gets 2 extra pixels
// above and one below; a control row gets its keys at x and its action at actionX.
int HelpColumn(Picture& p, int x, int actionX, int y, const std::vector<HelpEntry>& entries) {
  for (const HelpEntry& e : entries) {
    if (!e.keys) {
      y += 2;
      art::Text(p, e.text, x, y, kGold);
      y += kHelpStep + 1;
      continue;
    }
    art::Text(p, e.keys, x, y, kHelpKey);
    art::Text(p, e.text, actionX, y, kPale);
    y += kHelpStep;
  }
  return y;
}

// Prose lines; a line starting with '#' is a heading.
int HelpNotes(Picture& p, int x, int y, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // Only a leading '#' marks a heading, and it is dropped before drawing; an empty line just
    // advances y.
    if (!line.empty() && line[0] == '#') {
      y += 2;
      art::Text(p, line.substr(1), x, y, kGold);
      y += kHelpStep + 1;
      continue;
    }
    art::Text(p, line, x, y, kPale);
    y += kHelpStep;
  }
  return y;
}

Picture HelpPage() {
  Picture p = Panel(800, 600, kPanel, kGold);
  // An inner darker frame inside the gold edge, and a divider at x 400 between the two columns.
  art::FrameRect(p, 2, 2, 796, 596, art::Darker(kGold, 0.5));
  art::FillRect(p, 400, 34, 1, 558, art::Darker(kGold, 0.5));
  art::Text(p, "PIXELFRONT - HOW TO PLAY", 10, 1, kGold, 2);
  art::Text(p, "Enter or click: on to the menu", 544, 10, art::kWhite);
  // Controls go on the left, keys at x 10 and actions at x 130; notes go at x 410. Both columns
  // start at y 32.
  const int left = 10, leftAction = 130, right = 410, top = 32;
  HelpColumn(p, left, leftAction, top,
             {{nullptr, "FRONT SCREENS"},
              {"Enter, click", "title, help: on to the menu"},
              {"H / C", "title: this page / continue"},
              {"Click, 1-9, 0", "menu: play it (0: user folder)"},
              {"Arrows, Enter", "menu: highlight an entry, play"},
              {"Y / N", "moves walk step by step / jump"},
              {"Escape", "quit (web: back; battle: leave?)"},
              {"F2", "sharp picture / fill the window"},
              {nullptr, "IN BATTLE"},
              {"Left click", "select; inside reach: move"},
              {"Right click", "inside reach: attack the enemy"},
              {"Arrows", "Left/Right yours, Up/Down enemy"},
              {"Enter, middle", "next unit (the wheel too)"},
              {"U / J / R", "marks / their shapes / HQ range"},
              {"O / V", "reach outline / enemy fire zone"},
              {"P / M", "move preview / computer's turn"},
              {"Backspace", "watch the computer's turn again"},
              {"W / F (held)", "fast watching / fast turn"},
              {"T / S / L / X", "take back/save/load/end turn"},
              {"A", "load the autosave (asks Y / N)"},
              {"Space / K", "reopen results/clear shot line"},
              {"Right on LOAD", "random battle on this map"},
              {"E / Z", "scenario editor / full screen"},
              {"G / bar's left", "statistics / battle report"},
              {nullptr, "ATTACK PROMPT, RESULTS PAGES"},
              {"Tick / Cross", "fire / hold fire"},
              {"Left/Right/Ent", "prompt: next enemy nearby"},
              {"Enter, click", "results: next page"},
              {"Up/Down, right", "pick a shot: its line on map"},
              {"Space, Escape", "close the results pages"},
              {nullptr, "SCENARIO EDITOR (E)"},
              {"Tabs T F E", "terrain / your units / enemy's"},
              {"Click, right", "paint marker / -1,-2,penalty"},
              {"Click, units", "place a unit, set its dials"},
              {"Two clicks", "wall, barrier or sight line"},
              {"Hold L / R", "sight block brush / erase"},
              {"Left / Right", "select a unit; Space deletes"},
              {"Enter / C", "name it / HQ bonus and radius"},
              {"E, EXIT", "back (dials: -/+, OK, CANCEL)"}});
  HelpNotes(p, right, top,
            {"#THE STATUS LINES (BOTTOM LEFT)",
             "Name Strength = n: the unit and its strength.",
             "Arm+ armour, AP= anti-armour (armour only),",
             "TEM= cover. R= REACH: how far it moves AND",
             "  fires; moving spends it. Shaken-1,2: hit",
             "  lately, one step less each turn. Moveable,",
             "  Moved, Bonus, NegBonus, Fired, NotFired: what",
             "  it may still do. Has HQ / !NO-HQ!: in its HQ's",
             "  range (R) or not; inside, it reaches further.",
             "CombatHQ: your HQ. Fixed--: dug in, never moves.",
             "CPU OPFIRE / YOUR OPFIRE: an opportunity shot.",
             "#REACH",
             "Counted from the counter's centre to the",
             "POINTER, in a square: a click moves or attacks",
             "only with the pointer inside it (O outlines it).",
             "P: blue, where a move stops; orange, who fires.",
             "#A SHOT",
             "Modifier: anti-armour minus armour (armoured",
             "target only) + target's shaken - shooter's,",
             "+1 at 2x and +1 at 3x the target's strength",
             "(-1 each the other way) - the target's cover.",
             "White dice are always yours, red the computer's.",
             "A HIT: the shooter's dice + modifier beat the",
             "other pair (yours: white+mod > red; ties miss).",
             "A hit costs 1 strength and shakes the target.",
             "#MARKS",
             "Crossbones: the last unit hit. Line and box:",
             "the shot picked on the results pages. Key U:",
             "yellow moved, red fired, purple both, green",
             "neither; J adds shapes: dot moved, cross fired,",
             "ring neither, brackets round the selection.",
             "HQ square (R): an HQ's command range.",
             "#SCORE AND THE END",
             "Battle report (point at the status line): the",
             "score, -100 to +100, and the turns held at 100.",
             "When the briefing's goal turn ends a banner says",
             "goal met (score +50 or more, more objectives",
             "held), failed (score -50 or less) or undecided.",
             "The battle goes on until you leave: Escape, Y."});
  return p;
}

Picture MenuHeader(const FrontPageArt& front) {
  Picture p = art::Blank(800, 256);
  // Only the top 88 rows are filled, with a gold rule on rows 86 and 87. The rest of the 256-high
  // picture stays clear.
  art::FillRect(p, 0, 0, 800, 88, kPanel);
  art::FillRect(p, 0, 86, 800, 2, kGold);
  art::TextCentred(p, "SELECT A SCENARIO", 400, -2, kGold, 3);
  art::TextCentred(p, "Point at a scenario to read its briefing, click it to play.", 400, 44, kPale);
  const char* const heads[] = {"SERIES A", "SERIES B", "SERIES C", "KEYS"};
  // Column heads at x 48, 248, 448 and 648.
  for (int c = 0; c < 4; ++c) art::Text(p, heads[c], 48 + 200 * c, 66, kGold);
  // Columns B and C have no labels of their own: their names live here.
  for (int c = 1; c <= 2; ++c)
    for (int k = 0; k < 9; ++k) art::Text(p, " " + front.titles[9 * c + k], 40 + 200 * c, 100 + 15 * k, art::kWhite);
  // Only keys that work on this page, one beside each of the column's nine bullets.
  const char* const keys[] = {"1-9  series A",   "0    user folder",  "Y    moves shown",
                              "N    moves jump",  "F2   sharp/fill",   "Esc  quit",
                              "Point: briefing",  "Click: play it",    "Arrows, Enter"};
  // The key list sits at x 640, in the same 15-pixel rows as the titles.
  for (int k = 0; k < 9; ++k) art::Text(p, std::string(" ") + keys[k], 640, 100 + 15 * k, Rgb(0xB8, 0xC8, 0xDC));
  return p;
}

Picture MenuBullet() {
  Picture p = art::Blank(6, 12);
  // Rows 3 to 11 get widths 5 - |r - 7|: 1 at the ends and 5 at row 7, a right-pointing triangle.
  for (int r = 3; r <= 11; ++r) art::FillRect(p, 0, r, 5 - std::abs(r - 7), 1, kGold);
  return p;
}

Picture MenuFoot(const FrontPageArt& front) {
  // The menu's foot is the part of the dimmed scene from row 330 down, 240 rows high.
  const Picture scene = Scene(front.menuBoard, 0.55);
  Picture p = art::Blank(800, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 800; ++x) p.At(x, y) = scene.At(x, y + 330);
  art::FillRect(p, 0, 0, 800, 2, kGold);
  // A panel strip on the last 44 rows, with a gold rule on its top row and at the picture's top.
  art::FillRect(p, 0, 196, 800, 44, kPanel);
  art::FillRect(p, 0, 196, 800, 1, kGold);
  art::Text(p, "PIXELFRONT", 16, 202, kGold, 2);
  art::Text(p, "Esc quits   Y/N animated moves   0 user folder", 200, 210, kPale);
  return p;
}

Picture UnitDialNotes() {
  Picture p = Panel(480, 260, kPanel, kGold);
  art::Text(p, "PLACING A UNIT", 12, 8, kGold, 2);
  Lines(p, 12, 50,
        {"STRENGTH    combat points; 0 places nothing",
         "ARMOR       protection; 1 or more is armoured",
         "RANGE       pixels it may move each turn,",
         "            and how far it can reach to fire",
         "ANTI-ARMOR  its punch against armour", "",
         "Click - above a digit to lower it,",
         "      + below a digit to raise it.",
         "OK places the unit; CANCEL or Enter does not."},
        kPale);
  return p;
}

Picture HqDialNotes() {
  Picture p = Panel(240, 150, kPanel, kGold);
  art::Text(p, "COMMAND", 12, 8, kGold, 2);
  Lines(p, 12, 46,
        {"BONUS: extra movement for", "units near their HQ.", "RADIUS: how near is near,",
         "in pixels. In force now:", "the values at the right."},
        kPale);
  return p;
}

Picture HqDialFoot() {
  Picture p = Panel(800, 100, kPanel, kGold);
  Lines(p, 16, 10,
        {"Click - above a digit to lower it, + below it to raise it.",
         "The dials open at 035 and 100 whatever is in force.", "OK sets both values; CANCEL or Enter keeps them."},
        kPale);
  return p;
}

Picture NameNotes() {
  Picture p = Panel(760, 200, kPanel, kGold);
  art::Text(p, "NAME THE UNIT", 12, 8, kGold, 2);
  Lines(p, 12, 48, {"Every unit of this code takes the name. Type eleven characters;", "the entry closes by itself."},
        kPale);
  // A darker box left empty on the notes page.
  art::FillRect(p, 60, 100, 640, 80, art::Darker(kPanel, 0.4));
  return p;
}

// ---------------------------------------------------------------------------------------

using Maker = std::function<Picture()>;

std::map<std::string, Maker> Makers(const FrontPageArt& front) {
  // Keys are catalogue stems. Makers are called only when looked up, so building the map draws
  // nothing. The lambdas that take front keep a reference to it.
  std::map<std::string, Maker> m;
  {
    m["pointer"] = Pointer;
    m["title1"] = [&front] { return TitlePage(front); };
    m["title2"] = HelpPage;
    m["vp"] = [] {
      Picture p = Panel(800, 600, Rgb(0x12, 0x1A, 0x24), Rgb(0x2C, 0x3C, 0x50));
      art::FrameRect(p, 1, 1, 798, 598, Rgb(0x2C, 0x3C, 0x50));
      return p;
    };
    m["eyey"] = NoSightEye;
    m["qindy"] = [] { return UnitMark(Rgb(0xF8, 0xE0, 0x30), 0); };
    m["qindy2"] = [] { return UnitMark(Rgb(0xF0, 0x30, 0x20), 2); };
    m["qindy3"] = [] { return UnitMark(Rgb(0xF0, 0x40, 0xF0), 0); };
    m["qindy0"] = [] { return UnitMark(Rgb(0x40, 0xF0, 0x50), 0); };
    m["sp"] = MenuBullet;
    m["nfo"] = [&front] { return MenuHeader(front); };
    m["m1"] = [&front] { return MenuFoot(front); };
    m["m2"] = UnitDialNotes;
    m["m3"] = HqDialNotes;
    m["m4"] = HqDialFoot;
    m["m5"] = NameNotes;
    m["tem"] = TerrainPalette;
    m["buttons"] = TabButtons;
    m["exitoff"] = [] {
      Picture p = art::Blank(60, 25);
      art::Bevel(p, 0, 0, 60, 25, Rgb(0x80, 0x30, 0x30));
      art::FrameRect(p, 0, 0, 60, 25, kInk);
      art::TextCentred(p, "EXIT", 30, 4, art::kWhite);
      return p;
    };
    m["lid"] = [] { return art::Blank(25, 1, Rgb(0xFF, 0xE8, 0x40)); };
    m["lid2"] = [] { return art::Blank(1, 25, Rgb(0xFF, 0xE8, 0x40)); };
    m["numbox"] = DialBox;
    // numb0 to numb9. d is captured by value, so each maker keeps its own digit.
    for (int d = 0; d <= 9; ++d) m["numb" + std::to_string(d)] = [d] { return DialDigit(d); };
    m["okgo"] = [] { return DialButton(true); };
    m["okno"] = [] { return DialButton(false); };
    // Value 0 has no pips, which gives the blank white and red faces.
    m["blank"] = [] { return DieFace(0, false); };
    m["redblank"] = [] { return DieFace(0, true); };
    const char* const faces[] = {"one", "two", "three", "four", "five", "six"};
    for (int v = 1; v <= 6; ++v) {
      // "one" to "six" are the white faces, and "redone" to "redsix" the red ones.
      m[faces[v - 1]] = [v] { return DieFace(v, false); };
      m[std::string("red") + faces[v - 1]] = [v] { return DieFace(v, true); };
    }
    m["xbones"] = CrossBones;
    m["attack"] = AttackBrackets;
    m["swords"] = Swords;
    m["ai"] = [] {
      Picture p = Panel(76, 18, Rgb(0x70, 0x1C, 0x1C), Rgb(0xF0, 0xC0, 0x40));
      art::Text(p, "COMPUTER", 6, 0, art::kWhite);
      return p;
    };
    m["tick"] = Tick;
    m["cross"] = Cross;
    m["back"] = [] { return Panel(29, 56, Rgb(0x26, 0x2E, 0x38), Rgb(0xC0, 0xC8, 0xD0)); };
    m["backn"] = [] { return Panel(311, 35, Rgb(0x1E, 0x26, 0x30), Rgb(0x60, 0x70, 0x80)); };
    // The plate behind the chance of a hit, beside the prompt's tick.
    m["odds"] = [] { return Panel(38, 20, Rgb(0x10, 0x16, 0x1C), Rgb(0x30, 0xD0, 0x40)); };
    m["saved"] = [] { return BarButton(40, {"SAVE"}, false); };
    m["saved2"] = [] { return BarButton(40, {"SAVE"}, true); };
    m["loaded"] = [] { return BarButton(40, {"LOAD"}, false); };
    m["loaded2"] = [] { return BarButton(40, {"LOAD"}, true); };
    m["endturn"] = [] { return BarButton(60, {"END", "TURN"}, false); };
    m["endturn2"] = [] { return BarButton(60, {"END", "TURN"}, true); };
    m["arrow"] = TakeBackButton;
    // Board markers of the battle.
    m["tem201"] = [] { return SmallMarker(Rgb(0x40, 0x40, 0x40), Rgb(0xE0, 0xE0, 0xE0)); };
    m["tem202"] = [] { return SmallMarker(Rgb(0x9C, 0xE0, 0x70), Rgb(0x14, 0x2C, 0x0C)); };
    m["tem203"] = [] { return SmallMarker(Rgb(0xF0, 0xA8, 0x40), Rgb(0x30, 0x18, 0x08)); };
    m["tem204"] = Objective;
    m["tem205"] = BonusMarker;
    // The editor's views of the codes.
    m["tem1"] = [] { return MarkerReach(Rgb(0xE0, 0xE0, 0xE0), "0"); };
    m["tem2"] = [] { return MarkerReach(Rgb(0x9C, 0xE0, 0x70), "+1"); };
    m["tem3"] = [] { return MarkerReach(Rgb(0xF0, 0xA8, 0x40), "+2"); };
    m["tem4"] = [] {
      Picture p = MarkerReach(Rgb(0xFF, 0xD8, 0x30), "");
      art::Blit(p, Objective(), 17, 16);
      return p;
    };
    m["tem5"] = [] { return MarkerReach(Rgb(0x40, 0xD0, 0xF8), "B"); };
    m["tem2b"] = [] { return MarkerReach(Rgb(0xF0, 0x90, 0xB0), "-1"); };
    m["tem3b"] = [] { return MarkerReach(Rgb(0xF0, 0x50, 0x50), "-2"); };
    m["tem5b"] = [] { return MarkerReach(Rgb(0xB0, 0x70, 0xF0), "P"); };
    m["tem6"] = [] { return LineCursor(Rgb(0xE8, 0x78, 0x28), false); };
    m["tem7"] = [] { return LineCursor(Rgb(0xF0, 0x50, 0xE8), false); };
    // Single pixels in the colours of the tem6, tem7 and tem10 cursors.
    m["tem8"] = [] { return art::Blank(1, 1, Rgb(0xE8, 0x78, 0x28)); };
    m["tem82"] = [] { return art::Blank(1, 1, Rgb(0xF0, 0x50, 0xE8)); };
    m["tem9"] = [] { return art::Blank(1, 1, Rgb(0xFF, 0xF0, 0x40)); };
    m["tem10"] = [] { return LineCursor(Rgb(0xFF, 0xF0, 0x40), true); };
    m["tem11"] = [] {
      // The brush paints the 4x4 block below the pointer; the cursor rings it.
      Picture p = art::Blank(22, 22);
      // The 6x6 frame's inside is exactly 4x4, and the square beside it marks the brush.
      art::FrameRect(p, 0, 0, 6, 6, Rgb(0xFF, 0xF0, 0x40));
      art::FillRect(p, 10, 10, 9, 9, Rgb(0xFF, 0xF0, 0x40));
      art::Outline(p, kInk);
      return p;
    };
  }
  return m;
}

}  // namespace

Picture CataloguePicture(const std::string& name, const FrontPageArt& front) {
  // A trailing ".png" is cut only from a name longer than four characters: "tick.png" gives
  // "tick", while ".png" stays as it is.
  const std::string stem = name.size() > 4 && name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
  // The whole map is rebuilt on every call, but only the one maker found draws anything.
  const std::map<std::string, Maker> makers = Makers(front);
  const auto it = makers.find(stem);
  // A name with no maker gives an empty, default-constructed Picture.
  return it == makers.end() ? Picture{} : it->second();
}

// The public name for Counter; Scene uses it for the counters behind the title and menu pages.
Picture CounterPicture(int code) { return Counter(code); }

}  // namespace pf
