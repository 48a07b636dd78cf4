#pragma once
// The battle map of a scenario source: the board picture drawn from the map's features,
// and the invisible terrain codes laid on the same features.
#include <string>

#include "platform/picture.h"
#include "scenario_source.h"
#include "world/world.h"

namespace pf {

constexpr int kBoardPictureWidth = 800;
constexpr int kBoardPictureHeight = kBoardBottom + 1;

// The board picture, drawn from the features in the order that layers them naturally:
// ground, rises, woods and marsh, water, roads, bridges, walls and hedges, buildings, names.
Picture DrawBattleMap(const ScenarioSource& source);

// The terrain codes of the same features, painted into `terrain` (cleared first).
void PaintTerrainCodes(const ScenarioSource& source, Layer& terrain);

// A quiet board for the user folder, where the player builds battles in the editor:
// fields and hedges, nothing the rules would read.
Picture UserFolderBoard();

// "A1", "B4", "C9": the menu column and row of a scenario index.
std::string SlotLabel(int index);

}  // namespace pf
