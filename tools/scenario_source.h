#pragma once
// The text source of a scenario (scenarios/*.txt): its briefing, its map as a list of
// features, its forces, names and HQ values. The format is described for modders in
// docs/scenario-format.md; this is its parser.
#include <array>
#include <string>
#include <vector>

namespace pf {

struct SourcePoint {
  int x = 0;
  int y = 0;
};

enum class FeatureKind {
  kRiver,   // water that stops every move; crossed at bridges and fords
  kStream,  // narrow water, also a wall
  kBrook,   // a ditch of water anyone may wade: slows your units
  kBridge,
  kFord,
  kRoad,
  kTrack,
  kRailway,
  kTown,
  kVillage,
  kBlock,  // a built-up block that blocks sight
  kWood,   // a round clump
  kWoods,  // a wood of any shape
  kOrchard,
  kClearing,  // open ground cut out of woods and orchards
  kMarsh,
  kRidge,
  kHill,
  kCliff,
  kWall,
  kHedge,
  kDitch,
  kWire,
  kMinefield,
  kGap,
  kDepot,
  kObjective,
  kMark,
  kArea,
  kLine,
  kLabel,
};

struct Feature {
  FeatureKind kind = FeatureKind::kRoad;
  int line = 0;                     // where it stands in the source, for messages
  std::vector<SourcePoint> points;  // polyline, polygon, or the one point of a place
  int size = 0;                     // width of water, radius of a place or wood, half-width of a band
  int sizeY = 0;                    // second radius of a hill
  int code = 0;                     // terrain code of mark, area and line
  std::string name;                 // towns, villages and labels
  bool flag = false;                // town or village: objective; bridge: blown; railway: embankment
};

struct UnitEntry {
  int line = 0;
  int code = 0;
  int x = 0, y = 0;  // anchor: the counter's top-left pixel
  int strength = 0, armour = 0, antiArmour = 0, move = 0;
  int shaken = 0, status = 0;
};

enum class MapStyle { kSummer, kAutumn, kWinter, kHeath };

struct ScenarioSource {
  std::string file;  // as given to the parser, for messages
  int index = 0;     // 1..9, 11..19, 21..29 from the file name; 0 when not known
  std::string title;
  std::string level;
  std::string setting, sides, goal, ground;  // the briefing the menu shows
  int turns = 0;                             // how many turns the battle is meant to last
  std::vector<std::string> places;           // what the goal takes or holds, as labelled on the map
  MapStyle style = MapStyle::kSummer;
  int seed = 1;  // decorative detail only: fields, hedgerows, tree crowns, roofs
  int hqRadius = 100;
  int hqBonus = 35;
  std::vector<Feature> features;
  std::vector<UnitEntry> units;
  std::array<std::string, 15> friendlyNames;  // eleven characters each, codes 1..15
  std::array<std::string, 15> enemyNames;     // codes 101..115
};

// Longest title the menu shows in a column.
constexpr int kMaxTitleLength = 20;

// Parses one source. On failure returns false with one message in *error, of the form
// "FILE:LINE: what is wrong" (or "FILE: what is missing" for something absent).
bool ParseScenarioSource(const std::string& text, const std::string& file, ScenarioSource* out, std::string* error);

// The scenario index a source file name stands for: "a1-hollin-bridge.txt" is 1,
// "b4-..." 14, "c9-..." 29; 0 when the name follows no slot.
int ScenarioIndexOfFileName(const std::string& fileName);

// Reads and parses the 27 sources of a folder, one per menu slot, in menu order.
bool LoadScenarioSources(const std::string& folder, std::vector<ScenarioSource>* out, std::string* error);

}  // namespace pf
