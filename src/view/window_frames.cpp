/*
 * Each frame is composed on the platform's screen and then, unless the frame is hidden, presented.
 * Board frames run the board upkeep first and then compose the board picture, and any sketch is
 * drawn on top. Finish then applies the FrameEnd: EndFrame adds the notice and the pointer
 * picture, presents the frame and counts it in shown_, and a pause may follow. When watching fast,
 * only some of a shot's dice frames are drawn, but upkeep still runs for every one of them.
 */
#include "view/window_frames.h"

#include "view/board_picture.h"
#include "view/editor_board_picture.h"

namespace pf {

BoardFacts WindowFrames::DrawBoard(BoardVariant variant, const HqAnchors* hqs) {
  const BoardFacts facts = BoardUpkeep(world_, variant, PointerFor(world_, platform_), hqs);
  // Both composers write into the same screen; the flag only picks which one composes the board.
  if (composeByReference) ComposeBoardReference(world_, facts, variant, pictures_, platform_.Screen());
  else ComposeBoard(world_, facts, variant, pictures_, platform_.Screen());
  return facts;
}

void WindowFrames::EndFrame() {
  DrawNotice(notice_, platform_.Screen());
  platform_.DrawPicture(pictures_.Gfx(Pic::Pointer), platform_.PointerX(), platform_.PointerY());
  platform_.ShowFrame();
  ++shown_;
}

BoardFacts WindowFrames::BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end,
                                         const HqAnchors* hqs) {
  // A shot's dice are its only run of dice frames: counted from its first, each shot shows
  // the same frames of its throw.
  const bool dice = variant == BoardVariant::kFriendlyDice || variant == BoardVariant::kComputerDice;
  // Any board frame that is not a dice frame resets the count, so each shot's first dice frame is
  // 1. If kFastWatchEvery were 4, frames 4, 8, 12 and so on would be drawn.
  diceFrames_ = dice ? diceFrames_ + 1 : 0;
  if (WatchingFast() && dice && diceFrames_ % kFastWatchEvery != 0)
    return BoardUpkeep(world_, variant, PointerFor(world_, platform_), hqs);
  const BoardFacts facts = DrawBoard(variant, hqs);
  Over(extras, end);
  return facts;
}

void WindowFrames::Over(const SketchFn& extras, FrameEnd end) {
  // An empty SketchFn adds nothing over what is already on the screen.
  if (extras) {
    CanvasSketch sketch(platform_.Screen(), pictures_);
    extras(sketch);
  }
  Finish(end);
}

void WindowFrames::Blank(const SketchFn& extras, FrameEnd end) {
  platform_.ClearFrame();
  Over(extras, end);
}

void WindowFrames::EditorBoard(const SketchFn& extras, FrameEnd end) {
  ComposeEditorBoard(world_, pictures_, platform_.Screen());
  Over(extras, end);
}

void WindowFrames::Pause() {
  const World& w = world_;
  // The five delay counts are taken from the world on each call.
  platform_.StepDelay({w.DelayCount1, w.DelayCount2, w.DelayCount3, w.DelayCount4, w.DelayCount5});
}

void WindowFrames::Finish(FrameEnd end) {
  // A hidden frame stays composed on the screen but is neither presented nor counted.
  if (end == FrameEnd::kHidden) return;
  EndFrame();
  if (end == FrameEnd::kShowAndPause) Pause();
}

}  // namespace pf
