/*
 * Paints the picture of a battle board from its scenario source, and a bare ground picture for the
 * user folder. DrawBattleMap works out the layout once with MakeLayout, so woods, marsh, water and
 * shallows are drawn from the same masks the terrain codes read. It then paints in a fixed order
 * of layers: ground, slope shading, town ground, orchards, marsh, woods, hill tops, minefields,
 * water, shallows, cliffs and ditches, railways, roads, bridges, walls, hedges and wire, buildings
 * and depots, names, frame. One Dice seeded from the scenario's seed feeds every random choice
 * except the debris of blown bridges. Reordering any draw that uses it therefore changes
 * everything drawn after it for the same seed.
 */
#include "map_painting.h"

#include <algorithm>
#include <cmath>

#include "art.h"
#include "map_layout.h"
#include "map_palettes.h"
#include "world/catalogue.h"

namespace pf {
namespace {

using art::Dice;
using art::Point;
using art::Rgb;

constexpr int kW = kBoardPictureWidth;
constexpr int kH = kBoardPictureHeight;

void DrawGround(Picture& pic, const Palette& pal, MapStyle style, Dice& dice) {
  // Every style starts from the first field colour.
  art::FillRect(pic, 0, 0, pic.width, pic.height, pal.fields[0]);
  if (style == MapStyle::kHeath) {
    // Heath: 90 patches of other field shades, then 1400 small dots of heather or bush colour.
    for (int i = 0; i < 90; ++i) {
      const double cx = dice.Real(0, kW), cy = dice.Real(0, kH), r = dice.Real(20, 70);
      art::FillEllipse(pic, cx, cy, r, r * dice.Real(0.5, 1.0), pal.fields[dice.Range(1, 5)]);
    }
    for (int i = 0; i < 1400; ++i) {
      const int x = dice.Range(0, kW - 1), y = dice.Range(0, kH - 1);
      art::FillCircle(pic, x + 0.5, y + 0.5, dice.Real(0.8, 1.8), dice.Chance(30) ? pal.crowns[1] : pal.hedge);
    }
    return;
  }
  // Elsewhere a patchwork of fields in columns 80 to 160 pixels wide, each cut into fields 60 to
  // 130 pixels high; each field may get a hedge along its top and along its left side.
  for (int x = 0; x < pic.width;) {
    const int w = dice.Range(80, 160);
    for (int y = 0; y < pic.height;) {
      const int h = dice.Range(60, 130);
      art::FillRect(pic, x, y, w, h, pal.fields[dice.Range(0, 5)]);
      if (dice.Chance(60)) art::FillRect(pic, x, y, w, 1, pal.hedge);
      if (dice.Chance(60)) art::FillRect(pic, x, y, 1, h, pal.hedge);
      y += h;
    }
    x += w;
  }
  // Bushes dotted along the hedgerows.
  for (int y = 0; y < pic.height; y += 3)
    for (int x = 0; x < pic.width; x += 3)
      if (pic.At(x, y) == pal.hedge && dice.Chance(25)) art::FillCircle(pic, x + 0.5, y + 0.5, 1.6, pal.hedge);
}

// Shading that rises towards a crest line or a summit: three bands and their contours.
void ShadeRise(Picture& pic, const Palette& pal, const std::vector<float>& distance, double band) {
  // distance holds each pixel's distance to the rise; pixels more than three bands away are left
  // untouched.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double d = distance[static_cast<size_t>(y) * kW + x];
      if (d > 3 * band) continue;
      uint32_t& c = pic.At(x, y);
      // Example with band 16: d = 10 mixes in 0.55 of the tint, d = 20 mixes 0.38, d = 40 mixes
      // 0.2, and d = 32.3 also falls within 0.6 of the third contour and is darkened.
      c = art::Mix(c, pal.tint, d < band ? 0.55 : d < 2 * band ? 0.38 : 0.2);
      for (int k = 1; k <= 3; ++k)
        if (std::fabs(d - k * band) < 0.6) c = art::Darker(c, 0.25);
    }
}

void DrawRidge(Picture& pic, const Palette& pal, const std::vector<Point>& ridge) {
  constexpr double kBand = 16;
  // Distances start at 1e9, so pixels that no segment reaches are skipped by ShadeRise.
  std::vector<float> distance(static_cast<size_t>(kW) * kH, 1e9f);
  for (size_t i = 1; i < ridge.size(); ++i) {
    const Point a = ridge[i - 1], b = ridge[i];
    // Only pixels within the three shaded bands (plus one) of a segment's bounding box can be
    // shaded, so each segment measures only that box.
    const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - 3 * kBand - 1));
    const int x1 = std::min(kW - 1, static_cast<int>(std::max(a.x, b.x) + 3 * kBand + 1));
    const int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - 3 * kBand - 1));
    const int y1 = std::min(kH - 1, static_cast<int>(std::max(a.y, b.y) + 3 * kBand + 1));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float& d = distance[static_cast<size_t>(y) * kW + x];
        // Keeping the minimum over all segments makes the bands follow the whole crest line, bends
        // included.
        d = std::min(d, static_cast<float>(DistanceToSegment({x + 0.5, y + 0.5}, a, b)));
      }
  }
  ShadeRise(pic, pal, distance, kBand);
  art::Polyline(pic, ridge, 1.6, pal.crest);
}

void DrawHillSlopes(Picture& pic, const Palette& pal, Point c, double rx, double ry) {
  std::vector<float> distance(static_cast<size_t>(kW) * kH, 1e9f);
  // The distance is scaled so the ellipse's rim lies at 3 * band, which lets the three bands just
  // reach the rim. Example: rx 60 and ry 45 give band 15 and a rim at distance 45.
  const double band = std::min(rx, ry) / 3;
  for (int y = std::max(0, static_cast<int>(c.y - ry - 2)); y <= std::min(kH - 1, static_cast<int>(c.y + ry + 2)); ++y)
    for (int x = std::max(0, static_cast<int>(c.x - rx - 2)); x <= std::min(kW - 1, static_cast<int>(c.x + rx + 2));
         ++x) {
      const double dx = (x + 0.5 - c.x) / rx, dy = (y + 0.5 - c.y) / ry;
      distance[static_cast<size_t>(y) * kW + x] = static_cast<float>(std::sqrt(dx * dx + dy * dy) * 3 * band);
    }
  ShadeRise(pic, pal, distance, band);
}

// The rocky top that hides one slope from the other; drawn over any wood on the hill.
void DrawHillTop(Picture& pic, const Palette& pal, Point c, double rx, double ry, Dice& dice) {
  // A crest-coloured ring around a rock top at a fifth of the hill's radii, the same ellipse that
  // map_codes fills with kSummit.
  art::FillEllipse(pic, c.x, c.y, rx * 0.2 + 1, ry * 0.2 + 1, pal.crest);
  art::FillEllipse(pic, c.x, c.y, rx * 0.2 - 0.5, ry * 0.2 - 0.5, pal.rock);
  // The square root spreads the speckles evenly over the area; they stay within 0.85 of the top's
  // radii.
  for (int i = 0; i < static_cast<int>(rx * ry / 60); ++i) {
    const double a = dice.Real(0, 6.2832), r = std::sqrt(dice.Real(0, 1)) * 0.85;
    art::Plot(pic, static_cast<int>(c.x + std::cos(a) * r * rx * 0.2),
              static_cast<int>(c.y + std::sin(a) * r * ry * 0.2),
              dice.Chance(50) ? art::Lighter(pal.rock, 0.3) : pal.crest);
  }
}

void DrawMaskedArea(Picture& pic, const Mask& mask, uint32_t fill, uint32_t edge) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!mask.get(x, y)) continue;
      // A pixel is on the border when any of its four neighbours is outside the mask, and mask.get
      // reads outside the board as uncovered, so an area reaching the board's edge gets an edge
      // there too.
      const bool border = !mask.get(x - 1, y) || !mask.get(x + 1, y) || !mask.get(x, y - 1) || !mask.get(x, y + 1);
      pic.At(x, y) = border ? edge : fill;
    }
}

void DrawWoods(Picture& pic, const Palette& pal, const Mask& mask, Dice& dice) {
  DrawMaskedArea(pic, mask, pal.woods, pal.woodsEdge);
  // Crowns sit on a 6-pixel grid whose alternate rows are shifted by 3, each jittered by up to a
  // pixel.
  for (int y = 3; y < kH; y += 6)
    for (int x = 3 + (y / 6 % 2) * 3; x < kW; x += 6) {
      if (!mask.get(x, y)) continue;
      const int cx = x + dice.Range(-1, 1), cy = y + dice.Range(-1, 1);
      const uint32_t colour = pal.crowns[dice.Range(0, 2)];
      for (int py = cy - 3; py <= cy + 3; ++py)
        for (int px = cx - 3; px <= cx + 3; ++px) {
          // Keeps only pixels within a distance-squared of 6 of the crown's centre, a small disc.
          if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > 6) continue;
          // Crowns stay inside the wood so its dark edge keeps a clean outline.
          if (mask.get(px, py) && mask.get(px - 1, py) && mask.get(px + 1, py) && mask.get(px, py - 1) &&
              mask.get(px, py + 1))
            pic.At(px, py) = colour;
        }
    }
}

void DrawOrchard(Picture& pic, const Palette& pal, const Mask& mask) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (mask.get(x, y)) pic.At(x, y) = pal.orchardGround;
  // Trees stand on a 10-pixel grid shifted by 5 on alternate rows; a tree is drawn only where the
  // mask reaches 3 pixels out in all four directions, so no tree overhangs the orchard's edge.
  for (int y = 4; y < kH; y += 10)
    for (int x = 4 + (y / 10 % 2) * 5; x < kW; x += 10)
      if (mask.get(x - 3, y) && mask.get(x + 3, y) && mask.get(x, y - 3) && mask.get(x, y + 3)) {
        art::FillCircle(pic, x + 0.5, y + 0.5, 3.2, pal.woodsEdge);
        art::FillCircle(pic, x + 0.5, y + 0.5, 2.4, pal.crowns[1]);
        art::Plot(pic, x - 1, y - 1, art::Lighter(pal.crowns[1], 0.3));
      }
}

void DrawMarsh(Picture& pic, const Palette& pal, const Mask& mask) {
  DrawMaskedArea(pic, mask, pal.marsh, pal.reeds);
  // A reed tuft is a 5-pixel dash with a pixel above its middle; both ends must lie in the marsh.
  for (int y = 4; y < kH; y += 6)
    for (int x = 2 + (y / 6 % 2) * 4; x < kW - 5; x += 8)
      if (mask.get(x, y) && mask.get(x + 4, y)) {
        art::FillRect(pic, x, y, 5, 1, pal.reeds);
        art::Plot(pic, x + 2, y - 1, pal.reeds);
      }
}

void DrawMinefield(Picture& pic, const std::vector<Point>& outline, const Mask& mask) {
  const uint32_t ground = Rgb(0x8C, 0x7A, 0x5A), mine = Rgb(0x3A, 0x2E, 0x22), fence = Rgb(0x50, 0x40, 0x30);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (mask.get(x, y)) {
        uint32_t& c = pic.At(x, y);
        c = art::Mix(c, ground, 0.35);
        // Mines fall on rows where y % 7 == 3, at x % 7 == 0 or x % 7 == 3, switching with every
        // seven rows, which staggers them.
        if (x % 7 == (y / 7 % 2) * 3 && y % 7 == 3) c = mine;
      }
  // A dashed fence and warning signs along it.
  std::vector<Point> closed = outline;
  // Closing the outline makes the fence run back to its first point.
  closed.push_back(outline.front());
  // walked carries on from side to side, so the 4-on, 2-off dash pattern and the sign every 70
  // pixels continue round the corners.
  double walked = 0;
  for (size_t i = 1; i < closed.size(); ++i) {
    const double len = Distance(closed[i - 1], closed[i]);
    for (double s = 0; s < len; s += 1, walked += 1) {
      const Point p{closed[i - 1].x + (closed[i].x - closed[i - 1].x) * s / len,
                    closed[i - 1].y + (closed[i].y - closed[i - 1].y) * s / len};
      if (static_cast<int>(walked) % 6 < 4) art::Plot(pic, static_cast<int>(p.x), static_cast<int>(p.y), fence);
      if (static_cast<int>(walked) % 70 == 35) {
        const int sx = static_cast<int>(p.x), sy = static_cast<int>(p.y);
        // The sign is a red triangle six rows high widening from 1 to 6 pixels below its apex,
        // with a white dot in it.
        for (int r = 0; r < 6; ++r) art::FillRect(pic, sx - r / 2, sy - 5 + r, r + 1, 1, Rgb(0xD0, 0x24, 0x1C));
        art::Plot(pic, sx, sy - 2, art::kWhite);
      }
    }
  }
}

void DrawRiver(Picture& pic, const Palette& pal, const std::vector<Point>& line, double width) {
  // The bank is drawn first, 1.5 pixels wider on each side than the water laid over it.
  art::Polyline(pic, line, width / 2 + 1.5, pal.bank);
  art::Polyline(pic, line, width / 2, pal.water);
  if (width >= 10) {
    // A lighter current down the middle.
    for (size_t i = 1; i < line.size(); ++i)
      art::ThickLine(pic, line[i - 1], line[i], 0.7, art::Lighter(pal.water, 0.15));
  }
}

void DrawBrook(Picture& pic, const Palette& pal, const std::vector<Point>& line) {
  art::Polyline(pic, line, 2.4, pal.reeds);
  art::Polyline(pic, line, 1.4, pal.water);
}

void DrawShallows(Picture& pic, const Palette& pal, const Mask& shallows, Dice& dice) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (shallows.get(x, y)) {
        pic.At(x, y) = pal.shallow;
        // Each shallow pixel draws from the shared dice, so the size of the shallows shifts every
        // later random choice.
        if (dice.Chance(7)) pic.At(x, y) = pal.stone;
      }
}

// The direction of the nearest road at p, or none.
bool RoadDirection(const ScenarioSource& s, Point p, Point* dir) {
  // Only segments closer than 24 pixels count; among them the nearest gives its unit direction.
  double best = 24;
  bool found = false;
  for (const Feature& f : s.features) {
    if (f.kind != FeatureKind::kRoad && f.kind != FeatureKind::kTrack && f.kind != FeatureKind::kRailway) continue;
    const std::vector<Point> line = ToPoints(f.points);
    for (size_t i = 1; i < line.size(); ++i) {
      const double d = DistanceToSegment(p, line[i - 1], line[i]);
      const double len = Distance(line[i - 1], line[i]);
      // Zero-length segments give no direction; when nothing is found, *dir is left as it was and
      // false is returned.
      if (d < best && len > 0) {
        best = d;
        *dir = {(line[i].x - line[i - 1].x) / len, (line[i].y - line[i - 1].y) / len};
        found = true;
      }
    }
  }
  return found;
}

// Across the water at p: the direction in which the water mask ends soonest.
Point AcrossWater(const Mask& water, Point p) {
  Point best{0, 1};
  int shortest = 1 << 30;
  // Sixteen directions 11.25 degrees apart over half a turn, because a line and its reverse cross
  // the same water.
  for (int k = 0; k < 16; ++k) {
    const double a = k * 3.14159265 / 16;
    const Point d{std::cos(a), std::sin(a)};
    int run = 0;
    // Counts water pixels over 61 samples from 30 pixels on one side to 30 on the other; the
    // shortest run is taken as across the river, and on a tie the first direction tried is kept.
    for (int t = -30; t <= 30; ++t) run += water.get(static_cast<int>(p.x + d.x * t), static_cast<int>(p.y + d.y * t));
    if (run < shortest) {
      shortest = run;
      best = d;
    }
  }
  return best;
}

void DrawBridge(Picture& pic, const Palette& pal, const ScenarioSource& s, const MapLayout& l, const Feature& f) {
  const Point c = PlaceOf(f);
  Point dir;
  // A bridge follows the nearest road, track or railway, and only without one is it laid across
  // the water.
  if (!RoadDirection(s, c, &dir)) dir = AcrossWater(l.water, c);
  const double half = 14;
  const Point a{c.x - dir.x * half, c.y - dir.y * half}, b{c.x + dir.x * half, c.y + dir.y * half};
  // A flagged bridge is drawn as blown.
  if (f.flag) {
    // Blown: the two ends stand, the span lies in the water.
    art::ThickLine(pic, a, {c.x - dir.x * 7, c.y - dir.y * 7}, 5, pal.outline);
    art::ThickLine(pic, b, {c.x + dir.x * 7, c.y + dir.y * 7}, 5, pal.outline);
    art::ThickLine(pic, a, {c.x - dir.x * 7, c.y - dir.y * 7}, 4, pal.bridge);
    art::ThickLine(pic, b, {c.x + dir.x * 7, c.y + dir.y * 7}, 4, pal.bridge);
    // Its own Dice, seeded from the feature's line, so a blown bridge draws no numbers from the
    // shared sequence.
    Dice dice(static_cast<uint64_t>(f.line) * 31u + 7u);
    for (int i = 0; i < 10; ++i)
      art::FillCircle(pic, c.x + dice.Real(-5, 5), c.y + dice.Real(-5, 5), dice.Real(0.8, 1.8), pal.bridge);
    return;
  }
  // A deck with parapets along it, squared off at both banks.
  auto quad = [&](double along, double across) {
    // n is the deck's crosswise direction, perpendicular to dir.
    const Point n{-dir.y, dir.x};
    return std::vector<Point>{{c.x - dir.x * along - n.x * across, c.y - dir.y * along - n.y * across},
                              {c.x + dir.x * along - n.x * across, c.y + dir.y * along - n.y * across},
                              {c.x + dir.x * along + n.x * across, c.y + dir.y * along + n.y * across},
                              {c.x - dir.x * along + n.x * across, c.y - dir.y * along + n.y * across}};
  };
  // Three nested quads: outline 15 by 7.5, deck 14 by 6.5, and a lighter roadway 4 across, which
  // leaves the darker band between 4 and 6.5 as parapets.
  art::FillPolygon(pic, quad(half + 1, 7.5), pal.outline);
  art::FillPolygon(pic, quad(half, 6.5), pal.bridge);
  art::FillPolygon(pic, quad(half, 4), art::Lighter(pal.bridge, 0.3));
}

void DrawRailway(Picture& pic, const std::vector<Point>& line, bool embankment, const Palette& pal) {
  if (embankment) {
    // An embankment is a darker shoulder under a tinted bank, both wider than the track bed laid
    // on top.
    art::Polyline(pic, line, 8, art::Darker(pal.tint, 0.25));
    art::Polyline(pic, line, 6.5, pal.tint);
  }
  art::Polyline(pic, line, 3.2, Rgb(0x86, 0x7E, 0x74));
  for (size_t i = 1; i < line.size(); ++i) {
    const double len = Distance(line[i - 1], line[i]);
    if (len <= 0) continue;
    const double ux = (line[i].x - line[i - 1].x) / len, uy = (line[i].y - line[i - 1].y) / len;
    // Sleepers every 4 pixels, reaching 4 pixels to each side of the line; the two rails are then
    // drawn 1.6 pixels to each side.
    for (double t = 0; t < len; t += 4) {
      const Point p{line[i - 1].x + ux * t, line[i - 1].y + uy * t};
      art::Line(pic, static_cast<int>(p.x - uy * 4), static_cast<int>(p.y + ux * 4), static_cast<int>(p.x + uy * 4),
                static_cast<int>(p.y - ux * 4), Rgb(0x4A, 0x38, 0x28));
    }
    for (double side : {-1.6, 1.6})
      art::ThickLine(pic, {line[i - 1].x - uy * side, line[i - 1].y + ux * side},
                     {line[i].x - uy * side, line[i].y + ux * side}, 0.6, Rgb(0x30, 0x30, 0x34));
  }
}

// Lines across the land stop short of every gap.
template <typename Plot>
void AlongLine(const std::vector<Point>& line, double step, const std::vector<Point>& gaps, Plot plot) {
  for (size_t i = 1; i < line.size(); ++i) {
    const double len = Distance(line[i - 1], line[i]);
    if (len <= 0) continue;
    const Point u{(line[i].x - line[i - 1].x) / len, (line[i].y - line[i - 1].y) / len};
    // Samples run from 0 to len inclusive, so each joint between segments is plotted twice.
    for (double t = 0; t <= len; t += step) {
      const Point p{line[i - 1].x + u.x * t, line[i - 1].y + u.y * t};
      // Skips points within kGapRadius + 1 of a gap, one pixel more than the gap map_codes opens,
      // so the drawn line stops a little short of where the codes stop.
      if (!NearAny(p, gaps, kGapRadius + 1)) plot(p, u);
    }
  }
}

void DrawLandLine(Picture& pic, const Palette& pal, const Feature& f, const std::vector<Point>& gaps, Dice& dice) {
  const std::vector<Point> line = ToPoints(f.points);
  switch (f.kind) {
    case FeatureKind::kCliff:
      AlongLine(line, 0.5, gaps, [&](Point p, Point) { art::FillCircle(pic, p.x, p.y, 2.0, pal.crest); });
      // Hatching down the face, on the right-hand side of the line's direction.
      AlongLine(line, 4, gaps, [&](Point p, Point u) {
        art::Line(pic, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.x - u.y * 8),
                  static_cast<int>(p.y + u.x * 8), pal.crest);
      });
      break;
    case FeatureKind::kWall:
      // A dark outline first, then the stone over it, then darker joints every 4 pixels.
      AlongLine(line, 0.5, gaps, [&](Point p, Point) { art::FillCircle(pic, p.x, p.y, 2.5, pal.outline); });
      AlongLine(line, 0.5, gaps, [&](Point p, Point) { art::FillCircle(pic, p.x, p.y, 1.5, pal.stone); });
      // Joints between the stones.
      AlongLine(line, 4, gaps, [&](Point p, Point) {
        art::Plot(pic, static_cast<int>(p.x), static_cast<int>(p.y), art::Darker(pal.stone, 0.35));
      });
      break;
    case FeatureKind::kHedge:
      AlongLine(line, 0.5, gaps, [&](Point p, Point) { art::FillCircle(pic, p.x, p.y, 2.2, pal.woodsEdge); });
      AlongLine(line, 4, gaps, [&](Point p, Point) {
        // Hedge bushes draw from the shared dice for both jitter and colour.
        art::FillCircle(pic, p.x + dice.Real(-1, 1), p.y + dice.Real(-1, 1), 2.2, pal.crowns[dice.Range(0, 2)]);
      });
      break;
    case FeatureKind::kDitch:
      AlongLine(line, 0.5, gaps, [&](Point p, Point) { art::FillCircle(pic, p.x, p.y, 2.6, pal.roadEdge); });
      AlongLine(line, 0.5, gaps,
                [&](Point p, Point) { art::FillCircle(pic, p.x, p.y, 1.2, art::Darker(pal.roadEdge, 0.4)); });
      // Spoil dots 4.5 pixels off to one side of the line's direction, every 3 pixels.
      AlongLine(line, 3, gaps, [&](Point p, Point u) {
        art::Plot(pic, static_cast<int>(p.x + u.y * 4.5), static_cast<int>(p.y - u.x * 4.5), pal.roadEdge);
      });
      break;
    case FeatureKind::kWire:
      AlongLine(line, 0.5, gaps, [&](Point p, Point) {
        art::Plot(pic, static_cast<int>(p.x), static_cast<int>(p.y), Rgb(0x40, 0x40, 0x44));
      });
      // Crosses every 5 pixels mark the wire's pickets.
      AlongLine(line, 5, gaps, [&](Point p, Point) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        art::Line(pic, x - 2, y - 2, x + 2, y + 2, Rgb(0x30, 0x30, 0x34));
        art::Line(pic, x - 2, y + 2, x + 2, y - 2, Rgb(0x30, 0x30, 0x34));
      });
      break;
    default:
      break;
  }
}

void DrawRoads(Picture& pic, const Palette& pal, const ScenarioSource& s) {
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kTrack) {
      art::Polyline(pic, ToPoints(f.points), 2.2, art::Darker(pal.track, 0.2));
      art::Polyline(pic, ToPoints(f.points), 1.3, pal.track);
    }
  // All road edges are drawn before any road surface, so where roads cross, the surfaces join and
  // no edge is drawn across another road.
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kRoad) art::Polyline(pic, ToPoints(f.points), 3.6, pal.roadEdge);
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kRoad) art::Polyline(pic, ToPoints(f.points), 2.5, pal.road);
}

struct Box {
  int x, y, w, h;
};

bool Overlaps(const Box& a, const Box& b, int margin) {
  // Boxes count as overlapping unless margin pixels separate them. Example: a at x 0 with w 6 and
  // b at x 7 with margin 2 gives 0 + 6 + 2 = 8 > 7, so they overlap.
  return !(a.x + a.w + margin <= b.x || b.x + b.w + margin <= a.x || a.y + a.h + margin <= b.y ||
           b.y + b.h + margin <= a.y);
}

void DrawHouse(Picture& pic, const Palette& pal, const Box& box, uint32_t roof) {
  art::FillRect(pic, box.x, box.y, box.w, box.h, pal.outline);
  art::FillRect(pic, box.x + 1, box.y + 1, box.w - 2, box.h - 2, roof);
  // The ridge line runs along the house's longer side.
  if (box.w >= box.h)
    art::FillRect(pic, box.x + 1, box.y + box.h / 2, box.w - 2, 1, art::Darker(roof, 0.3));
  else
    art::FillRect(pic, box.x + box.w / 2, box.y + 1, 1, box.h - 2, art::Darker(roof, 0.3));
}

// Houses scattered inside the town's circle, clear of roads, water and each other.
void DrawHouses(Picture& pic, const Palette& pal, const ScenarioSource& s, const MapLayout& l, const Feature& town,
                Dice& dice) {
  const Point c = PlaceOf(town);
  const double radius = town.size;
  std::vector<std::vector<Point>> roads;
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kRoad || f.kind == FeatureKind::kTrack || f.kind == FeatureKind::kRailway)
      roads.push_back(ToPoints(f.points));
  std::vector<Box> houses;
  // Example: radius 40 wants 32 houses in a town and 22 in a village; attempts stop at 25 times
  // that many.
  const int wanted = static_cast<int>(radius * radius / (town.kind == FeatureKind::kTown ? 50 : 70));
  for (int attempt = 0; attempt < wanted * 25 && static_cast<int>(houses.size()) < wanted; ++attempt) {
    const int w = dice.Range(6, 11), h = dice.Range(5, 9);
    // The square root spreads house centres evenly over a disc 5 pixels smaller than the town.
    const double a = dice.Real(0, 6.2832), r = std::sqrt(dice.Real(0, 1)) * (radius - 5);
    const Point p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    bool clear = true;
    // A house needs more than half its longer side plus 4 pixels to every road, track and railway.
    for (const auto& road : roads) clear = clear && DistanceToLine(p, road) > std::max(w, h) / 2.0 + 4;
    const Box box{static_cast<int>(p.x) - w / 2, static_cast<int>(p.y) - h / 2, w, h};
    // No water within 3 pixels of the box.
    for (int y = box.y - 3; clear && y < box.y + box.h + 3; ++y)
      for (int x = box.x - 3; clear && x < box.x + box.w + 3; ++x) clear = !l.water.get(x, y);
    for (const Box& o : houses) clear = clear && !Overlaps(box, o, 2);
    // A rejected attempt has still drawn its numbers from the shared dice.
    if (!clear) continue;
    houses.push_back(box);
    DrawHouse(pic, pal, box, pal.roofs[dice.Range(0, 3)]);
  }
}

void DrawBlock(Picture& pic, const Palette& pal, const Feature& f, Dice& dice) {
  const int x0 = std::min(f.points[0].x, f.points[1].x), x1 = std::max(f.points[0].x, f.points[1].x);
  const int y0 = std::min(f.points[0].y, f.points[1].y), y1 = std::max(f.points[0].y, f.points[1].y);
  // The outline covers both corner points; the interior from x0 + 1 to x1 - 1 is the same
  // rectangle map_codes fills with kBuiltUp.
  art::FillRect(pic, x0, y0, x1 - x0 + 1, y1 - y0 + 1, pal.outline);
  // Terraces of houses under one outline, each with its own roof.
  const bool across = x1 - x0 >= y1 - y0;
  int at = across ? x0 + 1 : y0 + 1;
  const int end = across ? x1 : y1;
  while (at < end) {
    // Houses run along the longer axis, each 7 to 12 pixels long, the last one cut to fit; drawing
    // each roof one pixel short leaves an outline line between neighbours.
    const int size = std::min(end - at, dice.Range(7, 12));
    const uint32_t roof = pal.roofs[dice.Range(0, 3)];
    if (across) {
      art::FillRect(pic, at, y0 + 1, size - 1, y1 - y0 - 1, roof);
      art::FillRect(pic, at, (y0 + y1) / 2, size - 1, 1, art::Darker(roof, 0.3));
    } else {
      art::FillRect(pic, x0 + 1, at, x1 - x0 - 1, size - 1, roof);
      art::FillRect(pic, (x0 + x1) / 2, at, 1, size - 1, art::Darker(roof, 0.3));
    }
    at += size;
  }
}

void DrawDepot(Picture& pic, const Palette& pal, Point c) {
  // A ground disc of radius 15, within reach of the bonus markers map_codes places 16 pixels out.
  art::FillCircle(pic, c.x, c.y, 15, art::Mix(pal.townGround, pal.roadEdge, 0.2));
  const int crates[][2] = {{-10, -6}, {-3, -9}, {4, -6}, {-9, 3}, {6, 4}};
  for (const auto& k : crates) {
    art::FillRect(pic, static_cast<int>(c.x) + k[0], static_cast<int>(c.y) + k[1], 6, 5, pal.outline);
    art::FillRect(pic, static_cast<int>(c.x) + k[0] + 1, static_cast<int>(c.y) + k[1] + 1, 4, 3, Rgb(0x9A, 0x7A, 0x44));
  }
  // A tent.
  for (int r = 0; r < 6; ++r)
    art::FillRect(pic, static_cast<int>(c.x) - 2 - r, static_cast<int>(c.y) + 3 + r, 2 * r + 5, 1,
                  Rgb(0x6A, 0x70, 0x48));
}

void DrawPlaceName(Picture& pic, const Palette& pal, const std::string& name, Point c, double radius) {
  const int width = art::TextWidth(name);
  // Clamped to keep 3 pixels clear of each side of the board.
  const int x = std::clamp(static_cast<int>(c.x) - width / 2, 3, kW - width - 3);
  int y = static_cast<int>(c.y - radius) - 17;
  // The name goes 17 pixels above the town's circle, or just below it when that would leave the
  // top of the board.
  if (y < 2) y = static_cast<int>(c.y + radius) + 2;
  art::TextHalo(pic, name, x, std::clamp(y, 2, kH - 18), pal.labelInk, pal.labelHalo);
}

// A name centred on a point.
void DrawLabel(Picture& pic, const Palette& pal, const std::string& text, SourcePoint at) {
  // Centred on the point horizontally and 8 pixels above it vertically, clamped inside the board.
  const int x = std::clamp(at.x - art::TextWidth(text) / 2, 2, kW - art::TextWidth(text) - 2);
  art::TextHalo(pic, text, x, std::clamp(at.y - 8, 2, kH - 18), pal.labelInk, pal.labelHalo);
}

}  // namespace

Picture DrawBattleMap(const ScenarioSource& s) {
  const Palette& pal = PaletteOf(s.style);
  const MapLayout l = MakeLayout(s);
  // The one dice shared by every layer below.
  Dice dice(static_cast<uint64_t>(s.seed) * 7919u + 13u);
  Picture pic = art::Blank(kW, kH);
  DrawGround(pic, pal, s.style, dice);
  for (const Feature& f : s.features) {
    if (f.kind == FeatureKind::kRidge) DrawRidge(pic, pal, ToPoints(f.points));
    if (f.kind == FeatureKind::kHill) DrawHillSlopes(pic, pal, PlaceOf(f), f.size, f.sizeY);
  }
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kTown || f.kind == FeatureKind::kVillage)
      art::FillCircle(pic, PlaceOf(f).x, PlaceOf(f).y, f.size + 2, pal.townGround);
  DrawOrchard(pic, pal, l.orchard);
  DrawMarsh(pic, pal, l.marsh);
  DrawWoods(pic, pal, l.wood, dice);
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kHill) DrawHillTop(pic, pal, PlaceOf(f), f.size, f.sizeY, dice);
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kMinefield) {
      Mask m;
      // A fresh mask per minefield, so the fence and mines follow only its own outline.
      m.Polygon(ToPoints(f.points));
      DrawMinefield(pic, ToPoints(f.points), m);
    }
  for (const Feature& f : s.features) {
    if (f.kind == FeatureKind::kRiver || f.kind == FeatureKind::kStream)
      DrawRiver(pic, pal, ToPoints(f.points), f.size);
    if (f.kind == FeatureKind::kBrook) DrawBrook(pic, pal, ToPoints(f.points));
  }
  DrawShallows(pic, pal, l.shallows, dice);
  // Cliffs and ditches go under railways and roads, while walls, hedges and wire go over roads and
  // bridges.
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kCliff || f.kind == FeatureKind::kDitch) DrawLandLine(pic, pal, f, l.gaps, dice);
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kRailway) DrawRailway(pic, ToPoints(f.points), f.flag, pal);
  DrawRoads(pic, pal, s);
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kBridge) DrawBridge(pic, pal, s, l, f);
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kWall || f.kind == FeatureKind::kHedge || f.kind == FeatureKind::kWire)
      DrawLandLine(pic, pal, f, l.gaps, dice);
  for (const Feature& f : s.features) {
    if (f.kind == FeatureKind::kTown || f.kind == FeatureKind::kVillage) DrawHouses(pic, pal, s, l, f, dice);
    if (f.kind == FeatureKind::kBlock) DrawBlock(pic, pal, f, dice);
    if (f.kind == FeatureKind::kDepot) DrawDepot(pic, pal, PlaceOf(f));
  }
  for (const Feature& f : s.features) {
    // A town with one point is named above its circle; with a second point, the name is centred on
    // that point.
    if ((f.kind == FeatureKind::kTown || f.kind == FeatureKind::kVillage) && f.points.size() == 1)
      DrawPlaceName(pic, pal, f.name, PlaceOf(f), f.size);
    if ((f.kind == FeatureKind::kTown || f.kind == FeatureKind::kVillage) && f.points.size() == 2)
      DrawLabel(pic, pal, f.name, f.points[1]);
    if (f.kind == FeatureKind::kLabel) DrawLabel(pic, pal, f.name, f.points[0]);
  }
  // The frame is drawn last, over everything at the board's edge.
  art::FrameRect(pic, 0, 0, kW, kH, pal.frame);
  return pic;
}

Picture UserFolderBoard() {
  // Seeded from kUserFolderIndex, so the user folder's board comes out the same every time: summer
  // ground and a frame, with no features.
  Dice dice(kUserFolderIndex);
  Picture pic = art::Blank(kW, kH);
  const Palette& summer = PaletteOf(MapStyle::kSummer);
  DrawGround(pic, summer, MapStyle::kSummer, dice);
  art::FrameRect(pic, 0, 0, kW, kH, summer.frame);
  return pic;
}

}  // namespace pf
