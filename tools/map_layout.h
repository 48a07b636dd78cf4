#pragma once
// Where a battle map's features lie on the board: worked out once from the scenario
// source, and read both by the picture and by the terrain codes so that the two agree
// pixel for pixel (a wood's codes cover exactly the wood that is drawn).
#include <vector>

#include "map_geometry.h"
#include "scenario_source.h"
#include "world/world.h"

namespace pf {

constexpr int kBoardPictureWidth = 800;
constexpr int kBoardPictureHeight = kBoardBottom + 1;

// Half the width of the opening a bridge, ford or gap leaves in a line.
constexpr double kCrossingRadius = 12;
constexpr double kGapRadius = 11;

struct MapLayout {
  Mask water;     // rivers and streams, bank to bank
  Mask shallows;  // fords
  Mask wood, orchard, marsh, towns, clearings;
  std::vector<art::Point> bridges, fords, gaps;
};

MapLayout MakeLayout(const ScenarioSource& source);

// A feature's points as the centres of their pixels.
std::vector<art::Point> ToPoints(const std::vector<SourcePoint>& points);
// The centre of the pixel a feature is placed at (its first point).
art::Point PlaceOf(const Feature& f);

bool NearAny(art::Point p, const std::vector<art::Point>& places, double distance);

}  // namespace pf
