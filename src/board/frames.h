#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "board/battle_witness.h"
#include "board/board_upkeep.h"
#include "platform/input.h"
#include "world/picture_ids.h"

namespace pf {

// What a frame of the rules draws over the board: pictures of the catalogue, counters,
// texts and lines. The rules say what goes where; the window draws it.
class Sketch {
 public:
  virtual ~Sketch() = default;
  virtual void Picture(Pic pic, int x, int y) = 0;
  // The scenario's counter picture of a unit code; nothing for codes without one.
  virtual void Counter(int32_t code, int x, int y) = 0;
  // White text in the 8x16 font.
  virtual void Label(std::string_view text, int x, int y) = 0;
  // A white line, both end pixels included.
  virtual void Segment(int x1, int y1, int x2, int y2) = 0;

  // The marks the game adds to help the player read the battle are drawn in colour; where
  // nobody sees the frames they are not drawn at all.
  // A line in a colour (0xAARRGGBB), solid or in dashes of four pixels.
  virtual void ColourLine(int, int, int, int, uint32_t, bool /*dashed*/ = false) {}
  // Text in a colour.
  virtual void ColourLabel(std::string_view, int, int, uint32_t) {}
  // A colour laid over a rectangle (x, y, width, height), mixed by its alpha.
  virtual void Shade(int, int, int, int, uint32_t) {}
};
using SketchFn = std::function<void(Sketch&)>;

// How a frame ends.
enum class FrameEnd {
  kShow,          // the game's pointer is drawn and the frame presented
  kShowAndPause,  // the same, then the animation pause
  kHidden,        // composed but not presented: a later Over() finishes it
};

// Where the rules show their frames: every operation that runs frames of its own (moves,
// shots, prompts, the computer's turn, the editor) calls this at each point where the game
// shows a frame. In the window the board picture is composed and presented; in a run that
// nobody watches only the board's upkeep happens and frames are counted, so both run the
// very same rules.
class Frames {
 public:
  virtual ~Frames() = default;

  // A frame of the board in the given variant: the board's upkeep runs on the world for
  // this frame's pointer (always, seen or not); where frames are seen the board picture is
  // composed and `extras` drawn over it before the frame ends as `end` says.
  BoardFacts Board(BoardVariant variant, const SketchFn& extras, FrameEnd end) {
    return BoardKnowingHqs(variant, extras, end, nullptr);
  }
  // The same, told where the HQs stand (see BoardUpkeep); null: the upkeep searches.
  virtual BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end,
                                     const HqAnchors* hqs) = 0;
  // Draws over the frame composed last, without clearing it or touching the world.
  virtual void Over(const SketchFn& extras, FrameEnd end) = 0;
  // A frame without the board: cleared to black, then `extras`.
  virtual void Blank(const SketchFn& extras, FrameEnd end) = 0;
  // A frame of the scenario editor's board: every terrain code shown, the counters of
  // both sides and the selected unit's lines, then `extras`. The editor keeps its own
  // upkeep; where frames are not seen this only counts like Blank.
  virtual void EditorBoard(const SketchFn& extras, FrameEnd end) { Blank(extras, end); }
  // The animation pause alone.
  virtual void Pause() = 0;
  // The keyboard and mouse as these frames' loops read them.
  virtual Input& Keys() = 0;
  // Frames presented so far.
  virtual int64_t Shown() const = 0;

  // While held, board frames see the wheel where the player's turn left it (LastWheel):
  // during the computer's turn the selection is the unit that acts, and a turn of the
  // wheel must not move it to another unit.
  void HoldWheel(bool held) { wheelHeld_ = held; }
  bool WheelHeld() const { return wheelHeld_; }
  // Fast watching, the player's choice (key W): the computer's turns and the dice of the
  // player's own shots show only every eighth frame. Frames that are not shown still get
  // their board upkeep, so the battle plays out exactly as when every frame is shown.
  void WatchFast(bool on) { watchFast_ = on; }
  bool WatchingFast() const { return watchFast_; }
  static constexpr int kFastWatchEvery = 8;
  // Who is told the shots and moves of the rules shown through these frames; null (the
  // default) when nobody listens. Frames that pass frames on to others pass it on too.
  void SetWitness(BattleWitness* witness) { witness_ = witness; }
  BattleWitness* Witness() const { return witness_; }

 protected:
  // The pointer a board frame sees.
  BoardPointer PointerFor(const World& w, const Input& in) const {
    return BoardPointer{in.PointerX(), in.PointerY(), wheelHeld_ ? w.LastWheel : in.PointerWheel()};
  }

 private:
  bool wheelHeld_ = false;
  bool watchFast_ = false;
  BattleWitness* witness_ = nullptr;
};

// The mark of fast watching: a small double arrow in the gap of the control bar between
// the last die and the save button, where no picture or text of the battle goes.
inline void DrawFastWatchMark(Sketch& s) {
  for (int k = 0; k < 4; ++k) {
    s.Segment(636 + k, 578 + k, 636 + k, 586 - k);
    s.Segment(640 + k, 578 + k, 640 + k, 586 - k);
  }
}

// An Input where nothing is ever pressed and the pointer stands still.
class StillInput : public Input {
 public:
  explicit StillInput(int x = 0, int y = 0, int wheel = 0) : x_(x), y_(y), wheel_(wheel) {}
  int KeyPresses(int) override { return 0; }
  void ClearKeys() override {}
  int PointerX() const override { return x_; }
  int PointerY() const override { return y_; }
  int PointerWheel() const override { return wheel_; }
  int ButtonHeld(int) override { return 0; }
  void WaitForRelease(int) override {}
  void WarpPointer(int x, int y) override { x_ = x, y_ = y; }
  void PumpInput() override {}

 private:
  int x_, y_, wheel_;
};

// Frames nobody sees: the board's upkeep for every board frame, a count of the frames
// that would be presented, no pictures, no pauses, no input.
class UnseenFrames : public Frames {
 public:
  explicit UnseenFrames(World& w, StillInput input = StillInput()) : world_(w), input_(input) {}
  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn&, FrameEnd end, const HqAnchors* hqs) override {
    const BoardFacts facts = BoardUpkeep(world_, variant, PointerFor(world_, input_), hqs);
    if (end != FrameEnd::kHidden) ++shown_;
    return facts;
  }
  void Over(const SketchFn&, FrameEnd end) override {
    if (end != FrameEnd::kHidden) ++shown_;
  }
  void Blank(const SketchFn&, FrameEnd end) override {
    if (end != FrameEnd::kHidden) ++shown_;
  }
  void Pause() override {}
  Input& Keys() override { return input_; }
  int64_t Shown() const override { return shown_; }

 private:
  World& world_;
  StillInput input_;
  int64_t shown_ = 0;
};

}  // namespace pf
