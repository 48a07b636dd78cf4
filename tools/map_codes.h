#pragma once
// The invisible terrain codes of a battle map: what the rules read where the picture
// shows a wood, a river or a town.
#include "scenario_source.h"
#include "world/world.h"

namespace pf {

// The terrain codes of the source's features, painted into `terrain` (cleared first).
void PaintTerrainCodes(const ScenarioSource& source, Layer& terrain);

}  // namespace pf
