#pragma once
// The battle map of a scenario source: the board picture drawn from the map's features
// (map_painting.h), and the invisible terrain codes laid on the same features
// (map_codes.h), both from one layout of where the features lie (map_layout.h).
#include <string>

#include "map_codes.h"
#include "map_layout.h"
#include "map_painting.h"

namespace pf {

// "A1", "B4", "C9": the menu column and row of a scenario index.
std::string SlotLabel(int index);

}  // namespace pf
