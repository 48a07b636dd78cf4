#include "battle_maps.h"

#include <algorithm>
#include <cmath>

#include "art.h"
#include "world/catalogue.h"
#include "unit_types.h"

namespace pf {
namespace {

using art::Dice;
using art::Point;

constexpr int kW = kBoardPictureWidth;
constexpr int kH = kBoardPictureHeight;
constexpr double kTau = 6.283185307179586;

// Map colours.
constexpr uint32_t kGrass = art::Rgb(0x7D, 0xA6, 0x5A);
constexpr uint32_t kHedge = art::Rgb(0x50, 0x7A, 0x3A);
constexpr uint32_t kOchre = art::Rgb(0xC2, 0x9A, 0x58);
constexpr uint32_t kCrest = art::Rgb(0x6E, 0x4E, 0x2A);
constexpr uint32_t kWoods = art::Rgb(0x3E, 0x6A, 0x2C);
constexpr uint32_t kWoodsEdge = art::Rgb(0x22, 0x3E, 0x18);
constexpr uint32_t kMarsh = art::Rgb(0x86, 0xA8, 0x90);
constexpr uint32_t kReeds = art::Rgb(0x3C, 0x6A, 0x78);
constexpr uint32_t kBank = art::Rgb(0x2E, 0x5C, 0x8C);
constexpr uint32_t kWater = art::Rgb(0x52, 0x88, 0xC8);
constexpr uint32_t kRoadEdge = art::Rgb(0x5C, 0x4A, 0x30);
constexpr uint32_t kRoad = art::Rgb(0xDA, 0xC6, 0x8E);
constexpr uint32_t kBridge = art::Rgb(0x70, 0x70, 0x6C);
constexpr uint32_t kTownGround = art::Rgb(0xC6, 0xBE, 0xA0);
constexpr uint32_t kWallOutline = art::Rgb(0x38, 0x28, 0x1E);

// Each stand-in battle is built around its name: a bridge needs a river, a hill a ridge.
struct ScenarioTheme {
  const char* title;
  bool river;
  bool ridge;
  bool marsh;
  bool thickWoods;
  int roads;  // roads running from your side to the enemy's
  bool lateralRoad;
};

const ScenarioTheme kThemes[27] = {
    {"Hollin Bridge", true, false, false, false, 1, true},  {"Marsh Road", false, false, true, false, 2, false},
    {"Oak Ridge", false, true, false, true, 2, false},      {"Crossroads", false, false, false, false, 2, true},
    {"Mill Farm", true, false, false, false, 2, false},     {"River Line", true, false, true, false, 2, true},
    {"Beacon Hill", false, true, false, false, 1, true},    {"Dark Wood", false, false, false, true, 1, false},
    {"Last Stand", true, true, false, false, 2, false},     {"Fenwick Fen", true, false, true, false, 1, true},
    {"Canal Run", true, false, false, false, 3, false},     {"Stone Bridge", true, false, false, true, 1, false},
    {"Church Hill", false, true, false, false, 2, true},    {"Long Valley", false, true, true, false, 1, false},
    {"Red Farm", false, false, false, false, 2, true},      {"Twin Towns", true, false, false, false, 2, true},
    {"Ford Crossing", true, true, false, false, 2, false},  {"Breakout", false, false, true, true, 3, false},
    {"Ashby Heath", false, true, false, false, 2, false},   {"Pine Forest", false, false, false, true, 2, true},
    {"Three Bridges", true, false, false, false, 3, false}, {"The Causeway", true, false, true, false, 1, false},
    {"Orchard Lane", false, false, false, true, 2, true},   {"High Ground", true, true, false, false, 2, false},
    {"Rail Junction", false, false, false, false, 3, true}, {"Mill Stream", true, false, true, true, 2, false},
    {"Final Push", true, true, false, false, 3, true},
};

const char* const kTownNames[] = {"Aldmoor", "Brenwick", "Caddon",  "Dellow",   "Eastfold", "Farrow",
                                  "Gantry",  "Holloway", "Ivel",    "Kestrel",  "Lorne",    "Marrick",
                                  "Netherby", "Oakhurst", "Pellam", "Redfern",  "Stoke Ash", "Tarrow",
                                  "Underhill", "Westmoor", "Yarrow", "Ashcombe", "Millbeck", "Thorne"};

int ThemeSlot(int index) { return (index / 10) * 9 + index % 10 - 1; }

const ScenarioTheme& ThemeOf(int index) { return kThemes[ThemeSlot(index)]; }

std::string SeriesLabel(int index) { return std::string(1, static_cast<char>('A' + index / 10)) + std::to_string(index % 10); }

struct Town {
  Point centre;
  double radius = 0;
  std::string name;
  bool objective = false;
};

struct Circle {
  Point c;
  double r = 0;
};

// A road from your edge of the map to the enemy's: u (across the front) as a gentle
// wave of v (depth).
struct CrossRoad {
  double u0 = 0.5, amp = 0.03, phase = 0, freq = 1;
  double U(double v) const { return u0 + amp * std::sin(phase + v * freq * kTau); }
};

// Where things are, in map coordinates; u runs along the front, v from your edge (0)
// to the enemy's (1). `orientation` turns that frame onto the screen.
struct MapPlan {
  int orientation = 0;  // your side: 0 south, 1 west, 2 east, 3 north
  std::vector<Point> river;
  std::vector<std::vector<Point>> roads;
  std::vector<Point> bridges;
  std::vector<Point> crossings;
  std::vector<Town> towns;
  std::vector<Point> ridge;
  std::vector<Circle> woods, marsh;
  std::vector<uint8_t> woodsMask, marshMask;

  Point Screen(double u, double v) const {
    switch (orientation) {
      case 1: return {v * kW, u * kH};
      case 2: return {(1 - v) * kW, (1 - u) * kH};
      case 3: return {(1 - u) * kW, v * kH};
      default: return {u * kW, (1 - v) * kH};
    }
  }
};

const char* SideName(int orientation) {
  static const char* const kNames[] = {"south", "west", "east", "north"};
  return kNames[orientation];
}

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToSegment(Point p, Point a, Point b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double len2 = vx * vx + vy * vy;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

double DistanceToLine(Point p, const std::vector<Point>& line) {
  double best = 1e9;
  for (size_t i = 1; i < line.size(); ++i) best = std::min(best, DistanceToSegment(p, line[i - 1], line[i]));
  return best;
}

bool SegmentsCross(Point a, Point b, Point c, Point d, Point* at) {
  const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-9) return false;
  const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
  const double s = ((c.x - a.x) * ry - (c.y - a.y) * rx) / den;
  if (t < 0 || t > 1 || s < 0 || s > 1) return false;
  *at = {a.x + t * rx, a.y + t * ry};
  return true;
}

std::vector<Point> Crossings(const std::vector<Point>& a, const std::vector<Point>& b) {
  std::vector<Point> out;
  Point at;
  for (size_t i = 1; i < a.size(); ++i)
    for (size_t j = 1; j < b.size(); ++j)
      if (SegmentsCross(a[i - 1], a[i], b[j - 1], b[j], &at)) out.push_back(at);
  return out;
}

// A line across the whole front at depth `v`, meandering by `amp`.
std::vector<Point> Meander(const MapPlan& plan, Dice& dice, double v, double amp, double uFrom, double uTo) {
  const double phase = dice.Real(0, kTau), freq = dice.Real(0.8, 1.8);
  std::vector<Point> line;
  const int steps = 20;
  for (int i = 0; i <= steps; ++i) {
    const double u = uFrom + (uTo - uFrom) * i / steps;
    line.push_back(plan.Screen(u, v + amp * std::sin(phase + u * freq * kTau) + dice.Real(-0.006, 0.006)));
  }
  return line;
}

bool InsideBoard(Point p, double margin) { return p.x >= margin && p.y >= margin && p.x < kW - margin && p.y < kH - margin; }

void FillMask(std::vector<uint8_t>& mask, const std::vector<Circle>& circles) {
  mask.assign(static_cast<size_t>(kW) * kH, 0);
  for (const Circle& c : circles)
    for (int y = std::max(0, static_cast<int>(c.c.y - c.r)); y <= std::min(kH - 1, static_cast<int>(c.c.y + c.r)); ++y)
      for (int x = std::max(0, static_cast<int>(c.c.x - c.r)); x <= std::min(kW - 1, static_cast<int>(c.c.x + c.r));
           ++x)
        if (Distance({x + 0.5, y + 0.5}, c.c) <= c.r) mask[y * kW + x] = 1;
}

bool NearTown(const MapPlan& plan, Point p, double gap) {
  for (const Town& t : plan.towns)
    if (Distance(p, t.centre) < t.radius + gap) return true;
  return false;
}

MapPlan MakePlan(int index) {
  const ScenarioTheme& theme = ThemeOf(index);
  Dice dice(static_cast<uint64_t>(index) * 1000003u);
  MapPlan plan;
  plan.orientation = index == 1 ? 0 : dice.Range(0, 3);

  double riverV = 0.5;
  if (theme.river) {
    riverV = dice.Real(0.45, 0.55);
    plan.river = Meander(plan, dice, riverV, 0.05, -0.05, 1.05);
  }

  std::vector<CrossRoad> cross;
  for (int i = 0; i < theme.roads; ++i) {
    CrossRoad r;
    r.u0 = (i + 0.5) / theme.roads + dice.Real(-0.07, 0.07);
    r.amp = dice.Real(0.02, 0.06);
    r.phase = dice.Real(0, kTau);
    r.freq = dice.Real(0.5, 1.3);
    cross.push_back(r);
    std::vector<Point> line;
    for (int k = 0; k <= 20; ++k) {
      const double v = -0.05 + 1.1 * k / 20;
      line.push_back(plan.Screen(r.U(v), v));
    }
    plan.roads.push_back(line);
  }
  if (!plan.river.empty())
    for (const auto& road : plan.roads)
      for (Point p : Crossings(road, plan.river)) plan.bridges.push_back(p);

  // Towns: the enemy holds one or two on the roads of his side, you start near a village.
  int nameAt = dice.Range(0, 23);
  auto nextName = [&] { return std::string(kTownNames[nameAt++ % 24]); };
  const int enemyTowns = (theme.roads >= 2 && dice.Chance(70)) || std::string(theme.title) == "Twin Towns" ? 2 : 1;
  for (int i = 0; i < enemyTowns; ++i) {
    const CrossRoad& r = cross[(i + dice.Range(0, 2)) % cross.size()];
    for (int attempt = 0; attempt < 10; ++attempt) {
      const double v = dice.Real(theme.river ? 0.68 : 0.6, 0.86);
      Town t{plan.Screen(r.U(v), v), dice.Real(28, 40), nextName(), true};
      if (!InsideBoard(t.centre, 45) || NearTown(plan, t.centre, t.radius + 30)) continue;
      plan.towns.push_back(t);
      break;
    }
  }
  {
    const CrossRoad& r = cross[dice.Range(0, static_cast<int>(cross.size()) - 1)];
    const double v = dice.Real(0.2, 0.3);
    Town village{plan.Screen(r.U(v), v), dice.Real(24, 30), nextName(), false};
    if (InsideBoard(village.centre, 40) && !NearTown(plan, village.centre, village.radius + 30))
      plan.towns.push_back(village);
  }

  if (theme.lateralRoad) {
    const double v = dice.Chance(50) ? dice.Real(0.16, 0.3) : dice.Real(0.72, 0.84);
    std::vector<Point> lateral = Meander(plan, dice, v, 0.03, -0.05, 1.05);
    for (const auto& road : plan.roads)
      for (Point p : Crossings(lateral, road))
        if (!NearTown(plan, p, 0) && InsideBoard(p, 20)) plan.crossings.push_back(p);
    plan.roads.push_back(lateral);
  }

  if (theme.ridge) {
    const double from = dice.Real(-0.1, 0.3);
    plan.ridge = Meander(plan, dice, dice.Real(0.62, 0.72), 0.03, from, from + dice.Real(0.5, 0.75));
  }

  auto addBlobs = [&](std::vector<Circle>& out, int count, double rLo, double rHi, bool nearRiver) {
    for (int b = 0; b < count; ++b) {
      Point centre = plan.Screen(dice.Real(0.03, 0.97), dice.Real(0.05, 0.95));
      if (nearRiver && !plan.river.empty()) {
        const Point on = plan.river[dice.Range(2, static_cast<int>(plan.river.size()) - 3)];
        centre = {on.x + dice.Real(-50, 50), on.y + dice.Real(-50, 50)};
      }
      const int circles = dice.Range(3, 7);
      for (int c = 0; c < circles; ++c) {
        const Circle circle{{centre.x + dice.Real(-32, 32), centre.y + dice.Real(-32, 32)}, dice.Real(rLo, rHi)};
        if (NearTown(plan, circle.c, circle.r + 6)) continue;
        if (!nearRiver && !plan.river.empty() && DistanceToLine(circle.c, plan.river) < circle.r + 12) continue;
        bool onBridge = false;
        for (Point b2 : plan.bridges) onBridge = onBridge || Distance(b2, circle.c) < circle.r + 20;
        if (!onBridge) out.push_back(circle);
      }
    }
  };
  addBlobs(plan.marsh, theme.marsh ? dice.Range(2, 3) : (dice.Chance(25) ? 1 : 0), 14, 26, theme.river);
  addBlobs(plan.woods, theme.thickWoods ? dice.Range(9, 12) : dice.Range(4, 7), 13, theme.thickWoods ? 34 : 28, false);
  FillMask(plan.marshMask, plan.marsh);
  FillMask(plan.woodsMask, plan.woods);
  return plan;
}

// ---------------------------------------------------------------------------------------
// The board picture.

void DrawFields(Picture& pic, Dice& dice) {
  static const uint32_t kFieldColours[] = {kGrass,
                                           kGrass,
                                           art::Rgb(0x88, 0xB0, 0x62),
                                           art::Rgb(0x74, 0x9C, 0x52),
                                           art::Rgb(0xA6, 0xB4, 0x6A),
                                           art::Rgb(0xB2, 0xA6, 0x74)};
  art::FillRect(pic, 0, 0, pic.width, pic.height, kGrass);
  for (int x = 0; x < pic.width;) {
    const int w = dice.Range(80, 160);
    for (int y = 0; y < pic.height;) {
      const int h = dice.Range(60, 130);
      art::FillRect(pic, x, y, w, h, kFieldColours[dice.Range(0, 5)]);
      if (dice.Chance(60)) art::FillRect(pic, x, y, w, 1, kHedge);
      if (dice.Chance(60)) art::FillRect(pic, x, y, 1, h, kHedge);
      y += h;
    }
    x += w;
  }
  // Bushes dotted along the hedges.
  for (int y = 0; y < pic.height; y += 3)
    for (int x = 0; x < pic.width; x += 3)
      if (pic.At(x, y) == kHedge && dice.Chance(25)) art::FillCircle(pic, x + 0.5, y + 0.5, 1.6, kHedge);
}

void DrawRidge(Picture& pic, const std::vector<Point>& ridge) {
  constexpr double kReach = 48;
  // Distance to the crest, worked out segment by segment over the pixels near each.
  std::vector<float> distance(static_cast<size_t>(pic.width) * pic.height, 1e9f);
  for (size_t i = 1; i < ridge.size(); ++i) {
    const Point a = ridge[i - 1], b = ridge[i];
    const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - kReach));
    const int x1 = std::min(pic.width - 1, static_cast<int>(std::max(a.x, b.x) + kReach));
    const int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - kReach));
    const int y1 = std::min(pic.height - 1, static_cast<int>(std::max(a.y, b.y) + kReach));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float& d = distance[static_cast<size_t>(y) * pic.width + x];
        d = std::min(d, static_cast<float>(DistanceToSegment({x + 0.5, y + 0.5}, a, b)));
      }
  }
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      const double d = distance[static_cast<size_t>(y) * pic.width + x];
      if (d > 47) continue;
      uint32_t& c = pic.At(x, y);
      c = art::Mix(c, kOchre, d < 15 ? 0.55 : d < 31 ? 0.38 : 0.2);
      if (std::fabs(d - 15) < 0.6 || std::fabs(d - 31) < 0.6 || std::fabs(d - 46.5) < 0.6) c = art::Darker(c, 0.25);
    }
  art::Polyline(pic, ridge, 1.6, kCrest);
}

void DrawMaskedArea(Picture& pic, const std::vector<uint8_t>& mask, uint32_t fill, uint32_t edge) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!mask[y * kW + x]) continue;
      const bool border = x == 0 || y == 0 || x == kW - 1 || y == kH - 1 || !mask[y * kW + x - 1] ||
                          !mask[y * kW + x + 1] || !mask[(y - 1) * kW + x] || !mask[(y + 1) * kW + x];
      pic.At(x, y) = border ? edge : fill;
    }
}

void DrawWoods(Picture& pic, const std::vector<uint8_t>& mask, Dice& dice) {
  DrawMaskedArea(pic, mask, kWoods, kWoodsEdge);
  static const uint32_t kCrowns[] = {art::Rgb(0x2E, 0x58, 0x22), art::Rgb(0x4A, 0x7E, 0x34), art::Rgb(0x36, 0x64, 0x28)};
  for (int y = 3; y < kH; y += 6)
    for (int x = 3 + (y / 6 % 2) * 3; x < kW; x += 6) {
      const int cx = x + dice.Range(-1, 1), cy = y + dice.Range(-1, 1);
      const uint32_t colour = kCrowns[dice.Range(0, 2)];
      for (int py = cy - 3; py <= cy + 3; ++py)
        for (int px = cx - 3; px <= cx + 3; ++px) {
          if (px < 1 || py < 1 || px >= kW - 1 || py >= kH - 1) continue;
          if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > 6) continue;
          const size_t at = static_cast<size_t>(py) * kW + px;
          // Crowns stay inside the wood so its dark edge keeps a clean outline.
          if (mask[at] && mask[at - 1] && mask[at + 1] && mask[at - kW] && mask[at + kW]) pic.At(px, py) = colour;
        }
    }
}

void DrawMarsh(Picture& pic, const std::vector<uint8_t>& mask) {
  DrawMaskedArea(pic, mask, kMarsh, kReeds);
  for (int y = 4; y < kH; y += 6)
    for (int x = 2 + (y / 6 % 2) * 4; x < kW - 5; x += 8)
      if (mask[y * kW + x] && mask[y * kW + x + 4]) {
        art::FillRect(pic, x, y, 5, 1, kReeds);
        art::Plot(pic, x + 2, y - 1, kReeds);
      }
}

void DrawTown(Picture& pic, const MapPlan& plan, const Town& town, Dice& dice) {
  struct Box {
    int x, y, w, h;
  };
  std::vector<Box> houses;
  static const uint32_t kRoofs[] = {art::Rgb(0xB0, 0x50, 0x3C), art::Rgb(0x98, 0x8A, 0x80), art::Rgb(0xC2, 0x70, 0x4E),
                                    art::Rgb(0x8C, 0x4A, 0x3A)};
  const int wanted = static_cast<int>(town.radius * town.radius / 55);
  for (int attempt = 0; attempt < wanted * 25 && static_cast<int>(houses.size()) < wanted; ++attempt) {
    const int w = dice.Range(6, 11), h = dice.Range(5, 9);
    const double a = dice.Real(0, kTau), r = dice.Real(0, town.radius - 5);
    const Point c{town.centre.x + r * std::cos(a), town.centre.y + r * std::sin(a)};
    bool clear = true;
    for (const auto& road : plan.roads) clear = clear && DistanceToLine(c, road) > std::max(w, h) / 2.0 + 4;
    if (!plan.river.empty()) clear = clear && DistanceToLine(c, plan.river) > std::max(w, h) / 2.0 + 9;
    const Box box{static_cast<int>(c.x) - w / 2, static_cast<int>(c.y) - h / 2, w, h};
    for (const Box& o : houses)
      clear = clear && (box.x + box.w + 2 <= o.x || o.x + o.w + 2 <= box.x || box.y + box.h + 2 <= o.y ||
                        o.y + o.h + 2 <= box.y);
    if (!clear) continue;
    houses.push_back(box);
    const uint32_t roof = kRoofs[dice.Range(0, 3)];
    art::FillRect(pic, box.x, box.y, box.w, box.h, kWallOutline);
    art::FillRect(pic, box.x + 1, box.y + 1, box.w - 2, box.h - 2, roof);
    if (box.w >= box.h)
      art::FillRect(pic, box.x + 1, box.y + box.h / 2, box.w - 2, 1, art::Darker(roof, 0.3));
    else
      art::FillRect(pic, box.x + box.w / 2, box.y + 1, 1, box.h - 2, art::Darker(roof, 0.3));
  }
}

void DrawRoads(Picture& pic, const MapPlan& plan) {
  for (const auto& road : plan.roads) art::Polyline(pic, road, 3.6, kRoadEdge);
  for (Point b : plan.bridges) {
    // The deck runs along the road that crosses here.
    Point dir{0, 1};
    double best = 1e9;
    for (const auto& road : plan.roads)
      for (size_t i = 1; i < road.size(); ++i) {
        const double d = DistanceToSegment(b, road[i - 1], road[i]);
        if (d < best) {
          best = d;
          const double len = Distance(road[i - 1], road[i]);
          dir = {(road[i].x - road[i - 1].x) / len, (road[i].y - road[i - 1].y) / len};
        }
      }
    art::ThickLine(pic, {b.x - dir.x * 14, b.y - dir.y * 14}, {b.x + dir.x * 14, b.y + dir.y * 14}, 6, kWallOutline);
    art::ThickLine(pic, {b.x - dir.x * 14, b.y - dir.y * 14}, {b.x + dir.x * 14, b.y + dir.y * 14}, 5, kBridge);
  }
  for (const auto& road : plan.roads) art::Polyline(pic, road, 2.5, kRoad);
}

Picture DrawBoardPicture(const MapPlan& plan, uint64_t seed) {
  Dice dice(seed * 7919u + 13u);
  Picture pic = art::Blank(kW, kH);
  DrawFields(pic, dice);
  if (!plan.ridge.empty()) DrawRidge(pic, plan.ridge);
  for (const Town& t : plan.towns) art::FillCircle(pic, t.centre.x, t.centre.y, t.radius + 2, kTownGround);
  DrawMarsh(pic, plan.marshMask);
  DrawWoods(pic, plan.woodsMask, dice);
  if (!plan.river.empty()) {
    art::Polyline(pic, plan.river, 7.5, kBank);
    art::Polyline(pic, plan.river, 6, kWater);
  }
  DrawRoads(pic, plan);
  for (const Town& t : plan.towns) DrawTown(pic, plan, t, dice);
  for (const Town& t : plan.towns) {
    const int width = art::TextWidth(t.name);
    const int x = std::clamp(static_cast<int>(t.centre.x) - width / 2, 3, kW - width - 3);
    const int y = std::clamp(static_cast<int>(t.centre.y - t.radius) - 17, 2, kH - 18);
    art::TextHalo(pic, t.name, x, y, art::Rgb(0x1E, 0x1E, 0x1E), art::Rgb(0xEE, 0xE6, 0xCC));
  }
  art::FrameRect(pic, 0, 0, kW, kH, art::Rgb(0x2A, 0x3A, 0x20));
  return pic;
}

// ---------------------------------------------------------------------------------------
// The terrain codes the rules read, laid on the features of the picture.

void PaintTerrain(const MapPlan& plan, Layer& terrain) {
  // Walls and sight blocks are bands, rasterised like the picture's lines.
  Picture bands = art::Blank(kW, kH, 0);
  if (!plan.ridge.empty()) art::Polyline(bands, plan.ridge, 1.4, 400);
  if (!plan.river.empty()) {
    art::Polyline(bands, plan.river, 1.6, 300);
    // The bridges are the gaps in the river's wall.
    for (Point b : plan.bridges)
      for (int y = static_cast<int>(b.y) - 18; y <= static_cast<int>(b.y) + 18; ++y)
        for (int x = static_cast<int>(b.x) - 18; x <= static_cast<int>(b.x) + 18; ++x)
          if (x >= 0 && y >= 0 && x < kW && y < kH && Distance({x + 0.5, y + 0.5}, b) <= 17 && bands.At(x, y) == 300)
            bands.At(x, y) = 0;
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) terrain.at(x, y) = static_cast<int32_t>(bands.At(x, y));

  // Markers are single pixels, kept where the board draws them.
  auto mark = [&](Point p, int32_t code) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (x >= 4 && y >= 5 && x <= 770 && y <= 537 && terrain.at(x, y) == 0) terrain.at(x, y) = code;
  };
  for (int y = 13; y < kH; y += 26)
    for (int x = 13 + (y / 26 % 2) * 13; x < kW; x += 26)
      if (plan.woodsMask[y * kW + x]) mark({x + 0.0, y + 0.0}, 202);
  for (int y = 12; y < kH; y += 24)
    for (int x = 12 + (y / 24 % 2) * 12; x < kW; x += 24)
      if (plan.marshMask[y * kW + x] && (plan.river.empty() || DistanceToLine({x + 0.0, y + 0.0}, plan.river) > 9))
        mark({x + 0.0, y + 0.0}, 209);
  for (const Town& t : plan.towns) {
    if (t.objective) mark(t.centre, 204);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if ((dx || dy) && std::hypot(dx * 22.0, dy * 22.0) <= t.radius)
          mark({t.centre.x + dx * 22, t.centre.y + dy * 22}, 203);
  }
  for (const auto& road : plan.roads) {
    double untilNext = 35;
    for (size_t i = 1; i < road.size(); ++i) {
      const double len = Distance(road[i - 1], road[i]);
      for (double s = 0; s < len; s += 1) {
        if (--untilNext > 0) continue;
        const Point p{road[i - 1].x + (road[i].x - road[i - 1].x) * s / len,
                      road[i - 1].y + (road[i].y - road[i - 1].y) * s / len};
        bool nearBridge = false;
        for (Point b : plan.bridges) nearBridge = nearBridge || Distance(b, p) < 30;
        if (nearBridge || NearTown(plan, p, 0)) continue;
        mark(p, 205);
        untilNext = 75;
      }
    }
  }
  for (Point b : plan.bridges) mark(b, 201);
  for (Point c : plan.crossings) mark(c, 201);
}

// ---------------------------------------------------------------------------------------
// The two forces.

struct KindValues {
  int strength[2], armour[2], antiArmour[2], move[2];
};

const KindValues kValues[15] = {
    {{4, 6}, {0, 0}, {0, 0}, {100, 120}},   // HQ
    {{6, 9}, {0, 0}, {0, 1}, {60, 80}},     // infantry
    {{6, 9}, {3, 5}, {2, 3}, {150, 200}},   // armour
    {{4, 6}, {0, 0}, {4, 5}, {60, 80}},     // anti-tank
    {{5, 8}, {0, 0}, {0, 0}, {60, 80}},     // artillery
    {{3, 5}, {1, 1}, {0, 0}, {180, 200}},   // recon
    {{6, 8}, {1, 2}, {1, 1}, {120, 150}},   // mechanised infantry
    {{4, 6}, {0, 0}, {1, 1}, {70, 80}},     // engineers
    {{4, 6}, {0, 0}, {0, 0}, {60, 70}},     // mortars
    {{4, 6}, {0, 0}, {0, 0}, {60, 70}},     // machine guns
    {{3, 5}, {0, 0}, {1, 2}, {60, 70}},     // anti-aircraft
    {{3, 4}, {0, 0}, {0, 0}, {100, 120}},   // supply
    {{8, 10}, {2, 2}, {1, 1}, {150, 200}},  // bunker: its movement is only its reach
    {{6, 8}, {0, 0}, {3, 3}, {150, 200}},   // gun pit
    {{9, 10}, {3, 3}, {2, 2}, {120, 150}},  // strongpoint
};

struct Forces {
  int friendly = 0;
  int enemy = 0;
  int dugIn = 0;
};

class Deployer {
 public:
  Deployer(const MapPlan& plan, World& w, Dice& dice) : plan_(plan), w_(w), dice_(dice) {}

  // Puts a unit of `code` with its counter's centre near `centre`; false when no free
  // spot was found nearby.
  bool Place(int code, Point centre, double spread) {
    for (int attempt = 0; attempt < 60; ++attempt) {
      const Point c = attempt == 0 ? centre
                                   : Point{centre.x + dice_.Real(-spread, spread), centre.y + dice_.Real(-spread, spread)};
      const int x = std::clamp(static_cast<int>(c.x) - 13, 0, 774);
      const int y = std::clamp(static_cast<int>(c.y) - 13, 0, 541);
      if (!Free(x, y)) continue;
      Put(code, x, y);
      return true;
    }
    return false;
  }

 private:
  bool Free(int x, int y) const {
    for (auto [ox, oy] : anchors_)
      if (std::abs(ox - x) < 28 && std::abs(oy - y) < 28) return false;
    for (int yy = y; yy < y + 25; ++yy)
      for (int xx = x; xx < x + 25; ++xx)
        if (w_.TerrainLayer.at(xx, yy) >= 300) return false;
    if (!plan_.river.empty() && DistanceToLine({x + 13.0, y + 13.0}, plan_.river) < 21) return false;
    return true;
  }

  void Put(int code, int x, int y) {
    const KindValues& v = kValues[static_cast<int>(KindOfCode(code))];
    const int move = dice_.Range(v.move[0] / 10, v.move[1] / 10) * 10;
    w_.UnitCodeLayer.at(x, y) = code;
    w_.StrengthLayer.at(x, y) = dice_.Range(v.strength[0], v.strength[1]);
    w_.ArmorLayer.at(x, y) = dice_.Range(v.armour[0], v.armour[1]);
    w_.AntiArmorLayer.at(x, y) = dice_.Range(v.antiArmour[0], v.antiArmour[1]);
    w_.MoveLeftLayer.at(x, y) = move;
    w_.MoveFullLayer.at(x, y) = move;
    anchors_.emplace_back(x, y);
  }

  const MapPlan& plan_;
  World& w_;
  Dice& dice_;
  std::vector<std::pair<int, int>> anchors_;
};

int PickCode(Dice& dice, const std::vector<std::pair<int, int>>& weighted) {
  int total = 0;
  for (auto [code, weight] : weighted) total += weight;
  int roll = dice.Range(1, total);
  for (auto [code, weight] : weighted)
    if ((roll -= weight) <= 0) return code;
  return weighted.front().first;
}

Forces DeployForces(int index, const MapPlan& plan, World& w) {
  Dice dice(static_cast<uint64_t>(index) * 7777u + 5u);
  Deployer deploy(plan, w, dice);
  Forces forces;
  auto spot = [&](double vLo, double vHi) { return plan.Screen(dice.Real(0.06, 0.94), dice.Real(vLo, vHi)); };

  // Your HQ stands behind the middle of the line; a fallback spot guarantees it.
  if (!deploy.Place(1, plan.Screen(dice.Real(0.35, 0.65), dice.Real(0.08, 0.14)), 40))
    deploy.Place(1, plan.Screen(0.5, 0.1), 300);
  ++forces.friendly;
  static const std::vector<std::pair<int, int>> kFriendlyMix = {{2, 5}, {3, 3}, {4, 2}, {5, 2},  {6, 2}, {7, 2},
                                                                {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}};
  const int friendlyUnits = dice.Range(5, 8) + index / 10;
  for (int i = 0; i < friendlyUnits; ++i) forces.friendly += deploy.Place(PickCode(dice, kFriendlyMix), spot(0.08, 0.33), 30);
  if (dice.Chance(35)) forces.friendly += deploy.Place(dice.Range(13, 15), spot(0.28, 0.34), 30);

  // The enemy digs in at his objectives and keeps a mobile force behind them.
  for (const Town& t : plan.towns)
    if (t.objective && deploy.Place(dice.Range(112, 114), {t.centre.x + dice.Real(-18, 18), t.centre.y + dice.Real(-18, 18)}, 30)) {
      ++forces.enemy;
      ++forces.dugIn;
    }
  if (dice.Chance(60)) forces.enemy += deploy.Place(101, spot(0.86, 0.93), 30);
  static const std::vector<std::pair<int, int>> kEnemyMix = {{102, 5}, {103, 3}, {104, 2}, {105, 2}, {106, 2}, {107, 2},
                                                             {108, 1}, {109, 1}, {110, 1}, {111, 1}, {115, 1}};
  const int enemyUnits = dice.Range(4, 7) + index / 10;
  for (int i = 0; i < enemyUnits; ++i) forces.enemy += deploy.Place(PickCode(dice, kEnemyMix), spot(0.64, 0.92), 30);
  return forces;
}

// ---------------------------------------------------------------------------------------
// The description panel of the menu.

std::vector<std::string> Wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}

Picture DrawInfo(int index, const MapPlan& plan, const Forces& forces) {
  const ScenarioTheme& theme = ThemeOf(index);
  Picture p = art::Blank(760, 90, art::Rgb(0x16, 0x20, 0x2C));
  art::FrameRect(p, 0, 0, 760, 90, art::Rgb(0xC8, 0xA0, 0x40), 2);
  art::Text(p, SeriesLabel(index) + "  " + theme.title, 14, 2, art::Rgb(0xF0, 0xD8, 0x90), 2);

  std::vector<std::string> objectives;
  for (const Town& t : plan.towns)
    if (t.objective) objectives.push_back(t.name);
  std::vector<std::string> ground;
  if (!plan.river.empty())
    ground.push_back("a river crossed by " + std::to_string(plan.bridges.size()) +
                     (plan.bridges.size() == 1 ? " bridge" : " bridges"));
  if (!plan.ridge.empty()) ground.push_back("a ridge that blocks sight");
  if (!plan.marsh.empty()) ground.push_back("marsh that slows your units");
  if (theme.thickWoods) ground.push_back("thick woods");

  std::string text = "You attack from the " + std::string(SideName(plan.orientation)) + " with " +
                     std::to_string(forces.friendly) + " units, HQ included, against " +
                     std::to_string(forces.enemy) + " enemy units" +
                     (forces.dugIn ? " (" + std::to_string(forces.dugIn) + " dug in)" : "") + ". Goal: take " +
                     JoinNames(objectives) + " and hold " + (objectives.size() == 1 ? "it." : "them.");
  if (!ground.empty()) {
    text += " Ground: " + JoinNames(ground) + ".";
  }
  int y = 38;
  for (const std::string& line : Wrap(text, 92)) {
    if (y > 70) break;
    art::Text(p, line, 14, y, art::Rgb(0xE8, 0xE8, 0xE0));
    y += 16;
  }
  return p;
}

}  // namespace

std::string ScenarioTitle(int index) { return ThemeOf(index).title; }

void BuildScenario(int index, World* w, Picture* board, Picture* info) {
  const MapPlan plan = MakePlan(index);
  for (Layer* layer : w->FileOrderLayers()) layer->Fill(0);
  PaintTerrain(plan, w->TerrainLayer);
  const Forces forces = DeployForces(index, plan, *w);
  w->HqRadius = 100;
  w->HqBonus = 35;
  for (int code : CounterCodes()) {
    if (code < 100)
      w->FriendlyNames[code - 1] = UnitName(code);
    else
      w->EnemyNames[code - 101] = UnitName(code);
  }
  *board = DrawBoardPicture(plan, static_cast<uint64_t>(index));
  *info = DrawInfo(index, plan, forces);
}

Picture ScenarioBoard(int index) { return DrawBoardPicture(MakePlan(index), static_cast<uint64_t>(index)); }

Picture UserFolderBoard() {
  Dice dice(kUserFolderIndex);
  Picture pic = art::Blank(kW, kH);
  DrawFields(pic, dice);
  art::FrameRect(pic, 0, 0, kW, kH, art::Rgb(0x2A, 0x3A, 0x20));
  return pic;
}

}  // namespace pf
