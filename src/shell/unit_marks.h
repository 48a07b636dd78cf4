#pragma once
#include "board/frames.h"
#include "world/world.h"

namespace pf {

struct Game;

// The unit marks of key U tell by colour which of the player's units have moved, fired,
// both or neither: yellow, red, purple, green. Eyes that mix red and green tell yellow
// from green, and the yellow selection frame from the marks, badly. With the shaped marks
// on (key J, kept on line 8 of gfx/values.txt) every mark also carries a shape of its own
// and the selection gets corner brackets, a shape no mark has. They only read the world
// and draw.

// Key U as the rules draw it: one picture per mark over each friendly counter.
void DrawUnitMarks(const World& w, Sketch& s);
// The shapes of the marks, in the mark's colour and outlined in black so that they read on
// any counter: a dot in the top-left corner for moved, a cross in the top-right corner for
// fired, the dot and the cross for both, a ring in the top-left corner for neither.
void DrawMarkShapes(const World& w, Sketch& s);
// Corner brackets just outside the selected counter.
void DrawSelectionBrackets(const World& w, Sketch& s);

// What the battle frame draws of all this: the rules' marks while U is on; with the shaped
// marks on, their shapes over them and the selection's brackets (whether or not U is on).
void DrawMarks(const World& w, bool shaped, Sketch& s);

// Key J: the shaped marks on or off, kept in the settings file for the next game.
void ToggleShapedMarks(Game& g);

}  // namespace pf
