/*
 * A Frames implementation for tests that draws nothing and keeps a log instead. Each Board, Over
 * and Blank call appends a Frame to the public frames list. A private Recorder captures the
 * pictures that the call's extras sketch asks for, and drops counters, labels and segments. Only
 * board calls run BoardUpkeep, with a pointer made from the still input, and return its facts.
 * shown_ and pauses count frames as they end.
 */
#pragma once
#include <string>
#include <vector>

#include "board/frames.h"

namespace pf::test {

// Frames nobody sees that remember what each frame was: the kind of call, the board
// variant, how it ended and the pictures drawn over it. The board upkeep runs as in
// UnseenFrames.
class RecordingFrames : public Frames {
 public:
  struct PictureAt {
    Pic pic;
    int x, y;
    bool operator==(const PictureAt&) const = default;
  };
  struct Frame {
    enum Kind { kBoard, kOver, kBlank } kind;
    BoardVariant variant;
    FrameEnd end;
    std::vector<PictureAt> pictures;
  };

  explicit RecordingFrames(World& w, StillInput input = StillInput()) : world_(w), input_(input) {}

  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end, const HqAnchors* hqs) override {
    const BoardFacts facts = BoardUpkeep(world_, variant, PointerFor(world_, input_), hqs);
    Record(Frame::kBoard, variant, extras, end);
    return facts;
  }
  // Over and Blank take no variant, so their frames record kBattle.
  void Over(const SketchFn& extras, FrameEnd end) override { Record(Frame::kOver, BoardVariant::kBattle, extras, end); }
  void Blank(const SketchFn& extras, FrameEnd end) override {
    Record(Frame::kBlank, BoardVariant::kBattle, extras, end);
  }
  void Pause() override { ++pauses; }
  Input& Keys() override { return input_; }
  int64_t Shown() const override { return shown_; }

  std::vector<Frame> frames;
  int pauses = 0;

 private:
  class Recorder : public Sketch {
   public:
    explicit Recorder(std::vector<PictureAt>& out) : out_(out) {}
    void Picture(Pic pic, int x, int y) override { out_.push_back({pic, x, y}); }
    void Counter(int32_t, int, int) override {}
    void Label(std::string_view, int, int) override {}
    void Segment(int, int, int, int) override {}

   private:
    std::vector<PictureAt>& out_;
  };

  void Record(Frame::Kind kind, BoardVariant variant, const SketchFn& extras, FrameEnd end) {
    Frame f{kind, variant, end, {}};
    // The extras are sketched into f before it is moved into frames, so the Recorder's reference
    // never points into the growing vector.
    if (extras) {
      Recorder r(f.pictures);
      extras(r);
    }
    frames.push_back(std::move(f));
    // For example, a frame ended with kShowAndPause adds one to both shown_ and pauses, while
    // kHidden adds to neither.
    if (end != FrameEnd::kHidden) ++shown_;
    if (end == FrameEnd::kShowAndPause) ++pauses;
  }

  World& world_;
  StillInput input_;
  int64_t shown_ = 0;
};

}  // namespace pf::test
