#pragma once
#include <array>
#include <cstdint>

#include "board/frames.h"
#include "world/world.h"

namespace pf {

// A dial: three digits (hundreds, tens, ones), each 0..9, on the dial picture drawn with
// its top-left corner at (bx, by). A click below a digit adds one, above it takes one
// away; a digit wraps within 0..9 and carries nothing into its neighbour.
struct Dial {
  int bx = 0, by = 0;
  std::array<int, 3> digits{};

  int32_t Value() const { return 100 * digits[0] + 10 * digits[1] + digits[2]; }
};

// The dial picture and its three digits.
void DrawDial(const Dial& dial, Sketch& s);
// The add and subtract tests of each digit, hundreds first: a press of the left button in
// an area waits for its release, then changes the digit. Returns true when a digit changed.
bool ClickDial(Dial& dial, Input& in);

// The unit's four dials: creates the unit at (PlaceX, PlaceY) with code EditorItem, or
// EditorItem + 100 on the computer's tab, unless the strength dialled is 0.
void UnitDials(World& w, Frames& frames);

// The command dials: set HqBonus and HqRadius. They open at 035 and 100 whatever is set.
void HqDials(World& w, Frames& frames);

// Typing the name of the selected unit's code: letters, digits and spaces, eleven
// characters, no way back. Nothing happens when no unit is selected.
void EnterUnitName(World& w, Frames& frames);

}  // namespace pf
