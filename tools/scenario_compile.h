#pragma once
// Compiles a scenario source into what the game loads from a scenario folder.
#include <string>

#include "platform/picture.h"
#include "scenario_source.h"
#include "world/world.h"

namespace pf {

// Fills the ten current layers of *w (all cleared first), the HQ values and the thirty
// names from `source`, and draws its board and the description panel the menu shows.
// Returns false with "FILE:LINE: problem" when the source asks for something the rules
// cannot take: a counter on a wall or a barrier, or with its centre on a sight block;
// two counters on top of each other; an objective or mark on a wall; no HQ; no
// objective; a briefing too long for the panel. The same source always gives the same
// result.
bool CompileScenario(const ScenarioSource& source, World* w, Picture* board, Picture* info, std::string* error);

// The description panel alone (760 x 100), or an error when the briefing does not fit.
bool DrawScenarioInfo(const ScenarioSource& source, Picture* info, std::string* error);

}  // namespace pf
