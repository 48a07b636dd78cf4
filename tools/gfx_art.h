#pragma once
// The pictures of the gfx/ folder and the counters, drawn in code.
#include <string>
#include <vector>

#include "platform/picture.h"

namespace pf {

// What the front pages take from the scenarios: the 27 titles in menu order, and two
// battle boards shown dimmed behind the title page and the menu's foot.
struct FrontPageArt {
  std::vector<std::string> titles;
  Picture titleBoard;
  Picture menuBoard;
};

// The picture a catalogue file name stands for ("pointer.png"); an empty picture
// (width 0) for a name the game does not use.
Picture CataloguePicture(const std::string& name, const FrontPageArt& front);

// The 25x25 counter of a unit code (1..15 yours, 101..115 the computer's).
Picture CounterPicture(int code);

}  // namespace pf
