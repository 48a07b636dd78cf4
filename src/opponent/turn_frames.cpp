#include "opponent/turn_frames.h"

#include <utility>

namespace pf {

TurnFrames::TurnFrames(World& w, Frames& shown, const HqAnchors* hqs)
    : world_(w), shown_(shown), wheelWasHeld_(shown.WheelHeld()), fast_(shown.WatchingFast()), hqs_(hqs) {
  shown_.HoldWheel(true);
  // The turn picks its frames itself: the shown frames must not thin its dice again.
  shown_.WatchFast(false);
  HoldWheel(true);
  SetWitness(shown.Witness());
}

TurnFrames::~TurnFrames() {
  shown_.HoldWheel(wheelWasHeld_);
  shown_.WatchFast(fast_);
}

bool TurnFrames::StartFrame() {
  if (!composing_)
    passOn_ = !(fast_ || shown_.Keys().KeyHeld(kFastForwardKey)) || frames_ % kFastForwardEvery == kFastForwardEvery - 1;
  return passOn_;
}

void TurnFrames::EndFrame(FrameEnd end) {
  composing_ = end == FrameEnd::kHidden;
  if (!composing_) ++frames_;
}

BoardFacts TurnFrames::BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end,
                                       const HqAnchors* hqs) {
  if (!hqs) hqs = hqs_;
  // A board frame always starts a new picture, even after a hidden one.
  composing_ = false;
  BoardFacts facts;
  if (!StartFrame()) {
    facts = BoardUpkeep(world_, variant, PointerFor(world_, shown_.Keys()), hqs);
  } else if (!fast_) {
    facts = shown_.BoardKnowingHqs(variant, extras, end, hqs);
  } else {
    facts = shown_.BoardKnowingHqs(
        variant,
        [&extras](Sketch& s) {
          if (extras) extras(s);
          DrawFastWatchMark(s);
        },
        end, hqs);
  }
  EndFrame(end);
  return facts;
}

void TurnFrames::Over(const SketchFn& extras, FrameEnd end) {
  // Drawn over the last picture: passed on exactly when that picture was.
  if (passOn_) shown_.Over(extras, end);
  EndFrame(end);
}

void TurnFrames::Blank(const SketchFn& extras, FrameEnd end) {
  composing_ = false;
  if (StartFrame()) shown_.Blank(extras, end);
  EndFrame(end);
}

void TurnFrames::Pause() {
  if (passOn_) shown_.Pause();
}

}  // namespace pf
