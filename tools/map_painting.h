#pragma once
// The board picture of a battle map, drawn from the scenario source's features.
#include "platform/picture.h"
#include "scenario_source.h"

namespace pf {

// The board picture, drawn from the features in the order that layers them naturally:
// ground, rises, woods and marsh, water, roads, bridges, walls and hedges, buildings, names.
Picture DrawBattleMap(const ScenarioSource& source);

// A quiet board for the user folder, where the player builds battles in the editor:
// fields and hedges, nothing the rules would read.
Picture UserFolderBoard();

}  // namespace pf
