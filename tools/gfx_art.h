#pragma once
// The pictures of the gfx/ folder and the counters, drawn in code.
#include <string>

#include "platform/picture.h"

namespace pf {

// The picture a catalogue file name stands for ("pointer.png"); an empty picture
// (width 0) for a name the game does not use.
Picture CataloguePicture(const std::string& name);

// The 25x25 counter of a unit code (1..15 yours, 101..115 the computer's).
Picture CounterPicture(int code);

}  // namespace pf
