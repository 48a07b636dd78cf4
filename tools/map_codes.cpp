#include "map_codes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "map_layout.h"
#include "world/codes.h"

namespace pf {
namespace {

using art::Point;

constexpr int kW = kBoardPictureWidth;
constexpr int kH = kBoardPictureHeight;

// The wall, barrier and sight-block codes the map's features stand for. The rules read
// only the range a code falls in; the values inside each range are this map maker's own,
// one per kind of feature.
constexpr int32_t kRiverWall = kFirstWall;
constexpr int32_t kStreamWall = kFirstWall + 1;
constexpr int32_t kDitchWall = kFirstWall + 10;
constexpr int32_t kCliffWall = kFirstWall + 20;
constexpr int32_t kStoneWall = kFirstWall + 30;
constexpr int32_t kWireBarrier = kFirstBarrier + 11;
constexpr int32_t kMineBarrier = kFirstBarrier + 21;
constexpr int32_t kCrest = kFirstSightBlock;
constexpr int32_t kEmbankment = kFirstSightBlock + 1;
constexpr int32_t kBuiltUp = kFirstSightBlock + 2;
constexpr int32_t kSummit = kFirstSightBlock + 3;
static_assert(IsWall(kRiverWall) && IsWall(kStreamWall) && IsWall(kDitchWall) && IsWall(kCliffWall) &&
              IsWall(kStoneWall));
static_assert(kWireBarrier <= kLastBarrier && kMineBarrier <= kLastBarrier);
static_assert(IsSightBlock(kCrest) && IsSightBlock(kSummit));

// Cover markers stand on a grid fine enough that a counter anywhere in a wood or a town
// finds one in the 39x39 box the rules search around its centre.
constexpr int kCoverSpacing = 24;
constexpr int kGroundSpacing = 20;
// Road bonus markers: one every this many pixels of road.
constexpr double kRoadBonusStep = 75;

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kW && y < kH; }

// A raster of terrain codes while the map is laid out.
class CodeRaster {
 public:
  CodeRaster() : cells_(static_cast<size_t>(kW) * kH, 0) {}
  int32_t& at(int x, int y) { return cells_[static_cast<size_t>(y) * kW + x]; }
  int32_t get(int x, int y) const { return Inside(x, y) ? cells_[static_cast<size_t>(y) * kW + x] : 0; }
  void Band(const std::vector<Point>& line, double halfWidth, int32_t code) {
    Mask m;
    m.Polyline(line, halfWidth);
    Fill(m, code);
  }
  void Fill(const Mask& m, int32_t code) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (m.get(x, y)) at(x, y) = code;
  }
  // Clears every code within `radius` of `c`.
  void Open(Point c, double radius) {
    for (int y = static_cast<int>(c.y - radius) - 1; y <= static_cast<int>(c.y + radius) + 1; ++y)
      for (int x = static_cast<int>(c.x - radius) - 1; x <= static_cast<int>(c.x + radius) + 1; ++x)
        if (Inside(x, y) && std::hypot(x + 0.5 - c.x, y + 0.5 - c.y) <= radius) at(x, y) = 0;
  }
  // A marker where nothing else stands.
  void Mark(Point p, int32_t code) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (Inside(x, y) && at(x, y) == 0) at(x, y) = code;
  }
  // Markers on a grid over an area; the phase keeps grids of different codes apart.
  void Grid(const Mask& m, int32_t code, int spacing, int phase) {
    for (int y = phase; y < kH; y += spacing)
      for (int x = phase + (y / spacing % 2) * (spacing / 2); x < kW; x += spacing)
        if (m.get(x, y)) Mark({x + 0.0, y + 0.0}, code);
  }
  // A grid of markers over an area, then single markers wherever the grid left a spot
  // whose 39x39 box holds none: near the area's edge a counter's nearest grid point can
  // fall outside it. So every counter whose centre stands in the area finds one.
  void Cover(const Mask& m, int32_t code, int spacing, int phase) {
    Grid(m, code, spacing, phase);
    std::vector<uint8_t> covered(static_cast<size_t>(kW) * kH, 0);
    auto spread = [&](int mx, int my) {
      for (int y = std::max(0, my - 19); y <= std::min(kH - 1, my + 19); ++y)
        for (int x = std::max(0, mx - 19); x <= std::min(kW - 1, mx + 19); ++x)
          covered[static_cast<size_t>(y) * kW + x] = 1;
    };
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (at(x, y) == code) spread(x, y);
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (m.get(x, y) && !covered[static_cast<size_t>(y) * kW + x] && at(x, y) == 0) {
          at(x, y) = code;
          spread(x, y);
        }
  }
  // Markers every `step` pixels along a line, starting half a step in.
  void Along(const std::vector<Point>& line, int32_t code, double step, double offset,
             const std::function<bool(Point)>& skip) {
    double until = step / 2;
    for (size_t i = 1; i < line.size(); ++i) {
      const double len = Distance(line[i - 1], line[i]);
      if (len <= 0) continue;
      const double ux = (line[i].x - line[i - 1].x) / len, uy = (line[i].y - line[i - 1].y) / len;
      for (double s = 0; s < len; s += 1) {
        if ((until -= 1) > 0) continue;
        const Point p{line[i - 1].x + ux * s, line[i - 1].y + uy * s};
        if (skip && skip(p)) continue;
        if (offset == 0) {
          Mark(p, code);
        } else {
          Mark({p.x - uy * offset, p.y + ux * offset}, code);
          Mark({p.x + uy * offset, p.y - ux * offset}, code);
        }
        until = step;
      }
    }
  }

 private:
  std::vector<int32_t> cells_;
};

void PaintCodes(const ScenarioSource& s, const MapLayout& l, CodeRaster& codes) {
  // Water first: its wall is opened only by bridges and fords.
  for (const Feature& f : s.features)
    if (f.kind == FeatureKind::kRiver || f.kind == FeatureKind::kStream)
      codes.Band(ToPoints(f.points), std::max(1.6, f.size / 2.0),
                 f.kind == FeatureKind::kRiver ? kRiverWall : kStreamWall);
  for (Point p : l.bridges) codes.Open(p, kCrossingRadius);
  for (Point p : l.fords) codes.Open(p, kCrossingRadius);

  // Lines drawn across the land; gaps open them.
  CodeRaster lines;
  for (const Feature& f : s.features) {
    const std::vector<Point> pts = ToPoints(f.points);
    switch (f.kind) {
      case FeatureKind::kCliff:
        lines.Band(pts, 1.7, kCliffWall);
        break;
      case FeatureKind::kWall:
        lines.Band(pts, 1.3, kStoneWall);
        break;
      case FeatureKind::kDitch:
        lines.Band(pts, 2.0, kDitchWall);
        break;
      case FeatureKind::kWire:
        lines.Band(pts, 1.3, kWireBarrier);
        break;
      case FeatureKind::kMinefield: {
        Mask m;
        m.Polygon(pts);
        lines.Fill(m, kMineBarrier);
        break;
      }
      case FeatureKind::kRidge:
        lines.Band(pts, 1.5, kCrest);
        break;
      case FeatureKind::kRailway:
        if (f.flag) lines.Band(pts, 1.5, kEmbankment);
        break;
      case FeatureKind::kHill: {
        Mask m;
        m.Ellipse(PlaceOf(f), f.size * 0.2, f.sizeY * 0.2);
        lines.Fill(m, kSummit);
        break;
      }
      case FeatureKind::kBlock: {
        const int x0 = std::min(f.points[0].x, f.points[1].x), x1 = std::max(f.points[0].x, f.points[1].x);
        const int y0 = std::min(f.points[0].y, f.points[1].y), y1 = std::max(f.points[0].y, f.points[1].y);
        for (int y = y0 + 1; y < y1; ++y)
          for (int x = x0 + 1; x < x1; ++x) lines.at(x, y) = kBuiltUp;
        break;
      }
      case FeatureKind::kLine:
        lines.Band(pts, f.size / 2.0, f.code);
        break;
      case FeatureKind::kArea:
        if (f.code >= kFirstWall) {
          Mask m;
          m.Polygon(pts);
          lines.Fill(m, f.code);
        }
        break;
      default:
        break;
    }
  }
  for (Point p : l.gaps) lines.Open(p, kGapRadius);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (lines.at(x, y) && !codes.at(x, y)) codes.at(x, y) = lines.at(x, y);

  // Markers placed by hand or by a single place come first and exactly where written.
  for (const Feature& f : s.features) {
    switch (f.kind) {
      case FeatureKind::kObjective:
        codes.Mark(PlaceOf(f), kObjective);
        break;
      case FeatureKind::kTown:
      case FeatureKind::kVillage:
        if (f.flag) codes.Mark(PlaceOf(f), kObjective);
        break;
      case FeatureKind::kMark:
        for (Point p : ToPoints(f.points)) codes.Mark(p, f.code);
        break;
      case FeatureKind::kBridge:
        if (!f.flag) codes.Mark(PlaceOf(f), kTemZero);
        break;
      case FeatureKind::kFord:
        codes.Mark(PlaceOf(f), kPenaltyGround);
        codes.Mark({PlaceOf(f).x + 4, PlaceOf(f).y + 4}, kTemMinusOne);
        break;
      case FeatureKind::kDepot:
        for (int dy = -16; dy <= 16; dy += 16)
          for (int dx = -16; dx <= 16; dx += 16)
            if (dx == 0 || dy == 0) codes.Mark({PlaceOf(f).x + dx, PlaceOf(f).y + dy}, kBonusGround);
        break;
      default:
        break;
    }
  }

  // Then the markers that cover whole areas.
  auto nearCrossing = [&](Point p) {
    return NearAny(p, l.bridges, 30) || NearAny(p, l.fords, 30) ||
           l.towns.get(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  for (const Feature& f : s.features) {
    const std::vector<Point> pts = ToPoints(f.points);
    switch (f.kind) {
      case FeatureKind::kTown:
      case FeatureKind::kVillage: {
        Mask m;
        m.Ellipse(PlaceOf(f), f.size, f.size);
        codes.Cover(m, f.kind == FeatureKind::kTown ? kTemPlusTwo : kTemPlusOne, kCoverSpacing, 6);
        break;
      }
      case FeatureKind::kRoad:
        codes.Along(pts, kBonusGround, kRoadBonusStep, 0, nearCrossing);
        break;
      case FeatureKind::kBrook:
        codes.Along(pts, kPenaltyGround, kGroundSpacing, 0, nullptr);
        break;
      case FeatureKind::kHedge:
      case FeatureKind::kWall:
        codes.Along(pts, kTemPlusOne, kCoverSpacing, 7, [&](Point p) { return NearAny(p, l.gaps, kGapRadius); });
        break;
      case FeatureKind::kArea:
        if (f.code < kFirstWall) {
          Mask m;
          m.Polygon(pts);
          const bool cover = f.code >= kTemZero && f.code <= kTemPlusTwo;
          codes.Cover(m, f.code, cover ? kCoverSpacing : kGroundSpacing, cover ? 6 : f.code % 10);
        }
        break;
      default:
        break;
    }
  }
  codes.Cover(l.wood, kTemPlusOne, kCoverSpacing, 6);
  codes.Cover(l.orchard, kTemPlusOne, kCoverSpacing, 6);
  codes.Cover(l.marsh, kPenaltyGround, kGroundSpacing, 10);
  codes.Cover(l.marsh, kTemMinusOne, kGroundSpacing, 0);
}

}  // namespace

void PaintTerrainCodes(const ScenarioSource& source, Layer& terrain) {
  CodeRaster codes;
  PaintCodes(source, MakeLayout(source), codes);
  terrain.Fill(0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) terrain.Write(x, y) = codes.at(x, y);
}

}  // namespace pf
