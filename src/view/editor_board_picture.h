#pragma once
#include "platform/canvas.h"
#include "view/pictures.h"
#include "world/world.h"

namespace pf {

// The scenario editor's picture of the battle: the board picture, every terrain code the
// rules read (markers with the box a counter finds them in, walls, barriers and sight
// blocks pixel by pixel), the counters of both sides, and the selected unit's counter,
// name, values and frame. Reads only: the editor keeps the selected unit's terrain values.
void ComposeEditorBoard(const World& w, const Pictures& pictures, Canvas& canvas);

// The editor's picture of one terrain code and where it stands relative to the code's
// pixel; false for codes the editor shows nothing for (open ground, 208, 399, negatives).
struct TerrainView {
  Pic picture;
  int dx, dy;
};
bool EditorTerrainView(int32_t code, TerrainView* view);

}  // namespace pf
