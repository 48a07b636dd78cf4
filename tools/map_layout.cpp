#include "map_layout.h"

#include <algorithm>
#include <cmath>

namespace pf {

using art::Point;

namespace {

// Rounds a closed outline by cutting its corners twice, so that a few hand-placed points
// make a natural wood or marsh rather than a polygon.
std::vector<Point> Rounded(const std::vector<Point>& outline) {
  std::vector<Point> out = outline;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Point> cut;
    for (size_t i = 0; i < out.size(); ++i) {
      // A quarter of each side, but never more than 30 pixels: long straight edges, such
      // as a forest's along the board's edge, keep their corners nearly square.
      const Point a = out[i], b = out[(i + 1) % out.size()];
      const double len = Distance(a, b);
      const double t = len > 0 ? std::min(0.25, 30 / len) : 0;
      cut.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      cut.push_back({b.x + (a.x - b.x) * t, b.y + (a.y - b.y) * t});
    }
    out = std::move(cut);
  }
  return out;
}

}  // namespace

std::vector<Point> ToPoints(const std::vector<SourcePoint>& points) {
  std::vector<Point> out;
  for (const SourcePoint& p : points) out.push_back({p.x + 0.5, p.y + 0.5});
  return out;
}

Point PlaceOf(const Feature& f) { return {f.points[0].x + 0.5, f.points[0].y + 0.5}; }

bool NearAny(Point p, const std::vector<Point>& places, double distance) {
  for (Point q : places)
    if (Distance(p, q) <= distance) return true;
  return false;
}

MapLayout MakeLayout(const ScenarioSource& s) {
  MapLayout l;
  int n = 0;
  for (const Feature& f : s.features) {
    ++n;
    const uint64_t seed = static_cast<uint64_t>(s.seed) * 131u + n;
    switch (f.kind) {
      case FeatureKind::kRiver:
      case FeatureKind::kStream:
        l.water.Polyline(ToPoints(f.points), f.size / 2.0);
        break;
      case FeatureKind::kBridge:
        if (!f.flag) l.bridges.push_back(PlaceOf(f));
        break;
      case FeatureKind::kFord:
        l.fords.push_back(PlaceOf(f));
        break;
      case FeatureKind::kGap:
        l.gaps.push_back(PlaceOf(f));
        break;
      case FeatureKind::kWood: {
        Mask m;
        m.Ellipse(PlaceOf(f), f.size, f.size);
        m.Wobble(std::min(6.0, f.size / 4.0), seed);
        l.wood.Add(m);
        break;
      }
      case FeatureKind::kWoods: {
        Mask m;
        m.Polygon(Rounded(ToPoints(f.points)));
        m.Wobble(6, seed);
        l.wood.Add(m);
        break;
      }
      case FeatureKind::kMarsh: {
        Mask m;
        m.Polygon(Rounded(ToPoints(f.points)));
        m.Wobble(5, seed);
        l.marsh.Add(m);
        break;
      }
      case FeatureKind::kOrchard:
        l.orchard.Polygon(ToPoints(f.points));
        break;
      case FeatureKind::kClearing: {
        Mask m;
        m.Polygon(Rounded(ToPoints(f.points)));
        m.Wobble(4, seed);
        l.clearings.Add(m);
        break;
      }
      case FeatureKind::kTown:
      case FeatureKind::kVillage:
        l.towns.Ellipse(PlaceOf(f), f.size, f.size);
        break;
      default:
        break;
    }
  }
  for (Point p : l.fords)
    for (int y = static_cast<int>(p.y) - 14; y <= static_cast<int>(p.y) + 14; ++y)
      for (int x = static_cast<int>(p.x) - 14; x <= static_cast<int>(p.x) + 14; ++x)
        if (l.water.get(x, y) && std::hypot(x + 0.5 - p.x, y + 0.5 - p.y) <= kCrossingRadius + 1) l.shallows.Set(x, y);
  // Woods, marsh and fields stop at the water's edge and leave towns to themselves.
  for (Mask* m : {&l.wood, &l.marsh, &l.orchard}) {
    m->Subtract(l.water, 3);
    m->Subtract(l.towns, 2);
  }
  l.wood.Subtract(l.marsh, 0);
  l.wood.Subtract(l.clearings, 0);
  l.orchard.Subtract(l.clearings, 0);
  return l;
}

}  // namespace pf
