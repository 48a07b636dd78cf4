#pragma once
#include <cstdint>

#include "board/frames.h"
#include "platform/platform.h"
#include "view/notice.h"
#include "view/pictures.h"

namespace pf {

// Sketch drawing into the canvas with the game's pictures.
class CanvasSketch : public Sketch {
 public:
  CanvasSketch(Canvas& canvas, const Pictures& pictures) : canvas_(canvas), pictures_(pictures) {}
  void Picture(Pic pic, int x, int y) override { canvas_.DrawPicture(pictures_.Gfx(pic), x, y); }
  void Counter(int32_t code, int x, int y) override { canvas_.DrawPicture(pictures_.Counter(code), x, y); }
  void Label(std::string_view text, int x, int y) override { canvas_.DrawLabel(text, x, y); }
  void Segment(int x1, int y1, int x2, int y2) override { canvas_.DrawSegment(x1, y1, x2, y2); }
  void ColourLine(int x1, int y1, int x2, int y2, uint32_t argb, bool dashed) override {
    canvas_.DrawDashedSegment(x1, y1, x2, y2, argb, dashed ? 4 : 0);
  }
  void ColourLabel(std::string_view text, int x, int y, uint32_t argb) override { canvas_.DrawLabel(text, x, y, argb); }
  void Shade(int x, int y, int w, int h, uint32_t argb) override { canvas_.ShadeRect(x, y, w, h, argb); }

 private:
  Canvas& canvas_;
  const Pictures& pictures_;
};

// The frames the player sees: composed on the platform's canvas and presented.
class WindowFrames : public Frames {
 public:
  WindowFrames(Platform& platform, World& world, const Pictures& pictures, Notice& notice)
      : platform_(platform), world_(world), pictures_(pictures), notice_(notice) {}

  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end, const HqAnchors* hqs) override;
  void Over(const SketchFn& extras, FrameEnd end) override;
  void Blank(const SketchFn& extras, FrameEnd end) override;
  void EditorBoard(const SketchFn& extras, FrameEnd end) override;
  void Pause() override;
  Input& Keys() override { return platform_; }
  int64_t Shown() const override { return shown_; }

  // The upkeep and the board picture of one frame, not presented.
  BoardFacts DrawBoard(BoardVariant variant, const HqAnchors* hqs = nullptr);
  // The notice, the game's pointer picture, then the frame is presented.
  void EndFrame();

  // Board pictures are composed by ComposeBoardReference: the reference the fast passes
  // are checked and measured against.
  bool composeByReference = false;

 private:
  void Finish(FrameEnd end);

  Platform& platform_;
  World& world_;
  const Pictures& pictures_;
  Notice& notice_;
  int64_t shown_ = 0;
  int64_t diceFrames_ = 0;  // board frames of dice in a row, shown or not
};

}  // namespace pf
