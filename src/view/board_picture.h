#pragma once
#include "board/board_upkeep.h"
#include "platform/canvas.h"
#include "view/pictures.h"

namespace pf {

// Composes the board picture of one frame from the world as the upkeep left it and the
// facts it returned: board picture, terrain markers, counters, HQ squares, selection
// frame, pointer line and the selected unit's status lines. Reads only. Its passes draw
// the cells listed in one look over the layers.
void ComposeBoard(const World& w, const BoardFacts& facts, BoardVariant variant, const Pictures& pictures,
                  Canvas& canvas);
// The same with every pass visiting every cell one by one: the reference ComposeBoard is
// held to, pixel for pixel.
void ComposeBoardReference(const World& w, const BoardFacts& facts, BoardVariant variant, const Pictures& pictures,
                           Canvas& canvas);

// The yellow frame around the selected unit's counter at its anchor.
void DrawSelectionFrame(Canvas& canvas, const Pictures& pictures, int sx, int sy);

// The square of half-width radius around a point, clamped to the board.
void DrawHqSquareAround(Canvas& canvas, int32_t radius, int cx, int cy);

}  // namespace pf
