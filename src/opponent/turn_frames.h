#pragma once
#include <cstdint>

#include "board/frames.h"
#include "board/selection.h"
#include "world/world.h"

namespace pf {

// The frames of the computer's turn, passed on to the frames the player watches with two
// differences that change nothing in the battle:
// - the wheel is held where the player's turn left it, so turning it cannot move the
//   selection off the unit that acts;
// - while F is held, or fast watching is on, only every eighth frame is shown (and paused
//   after); the others get their board upkeep all the same, so the turn plays out exactly
//   as without them.
// Whoever listens to the shown frames (their witness) hears the turn's shots and moves.
// Given the HQs (the fast turn keeps them in its context), every board frame's upkeep finds
// them in that list, made at the start of the turn, instead of searching a square of the
// board: no cell can come to hold the HQ code while the computer plays. Without (the
// cell-by-cell reference), the upkeep searches.
class TurnFrames : public Frames {
 public:
  TurnFrames(World& w, Frames& shown, const HqAnchors* hqs);
  ~TurnFrames() override;
  TurnFrames(const TurnFrames&) = delete;
  TurnFrames& operator=(const TurnFrames&) = delete;

  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end, const HqAnchors* hqs) override;
  void Over(const SketchFn& extras, FrameEnd end) override;
  void Blank(const SketchFn& extras, FrameEnd end) override;
  void Pause() override;
  Input& Keys() override { return shown_.Keys(); }
  int64_t Shown() const override { return shown_.Shown(); }

  static constexpr int kFastForwardKey = 'F';
  static constexpr int kFastForwardEvery = kFastWatchEvery;

 private:
  // Whether the frame that starts now is passed on.
  bool StartFrame();
  void EndFrame(FrameEnd end);

  World& world_;
  Frames& shown_;
  bool wheelWasHeld_;
  bool fast_;  // fast watching, taken over from the shown frames for the turn
  const HqAnchors* hqs_;
  int64_t frames_ = 0;    // frames ended so far, shown or passed over
  bool passOn_ = true;    // the decision for the frame being composed (and for Pause)
  bool composing_ = false;  // a frame started with kHidden has not ended yet
};

}  // namespace pf
