#pragma once
#include "platform/picture.h"

namespace pf {

// The game's icon for the desktop's menus, size by size pixels: a counter on a stretch
// of battle map.
Picture GameIcon(int size);

}  // namespace pf
