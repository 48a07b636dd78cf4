#pragma once
#include "board/board_upkeep.h"
#include "platform/canvas.h"
#include "view/pictures.h"

namespace pf {

// Composes the board picture of one frame from the world as the upkeep left it and the
// facts it returned: board picture, terrain markers, counters, HQ squares, selection
// frame, pointer line and the selected unit's status lines. Reads only.
// plainScans draws by visiting every cell: the reference the fast passes are held to.
void ComposeBoard(const World& w, const BoardFacts& facts, BoardVariant variant, const Pictures& pictures,
                  Canvas& canvas, bool plainScans = false);

// The square of half-width radius around a point, clamped to the board.
void DrawHqSquareAround(Canvas& canvas, int32_t radius, int cx, int cy);

}  // namespace pf
