#include "shell/unit_marks.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include "platform/canvas.h"
#include "view/pictures.h"
#include "view/window_frames.h"

namespace pf {
namespace {

// The pixels a drawing covers around a counter at (100, 100), on a black screen: its shape,
// whatever its colours.
using Mask = std::set<std::pair<int, int>>;

Mask MaskOf(const Canvas& c) {
  Mask m;
  for (int x = 80; x < 140; ++x)
    for (int y = 80; y < 140; ++y)
      if (c.Pixel(x, y) != 0xFF000000u) m.insert({x, y});
  return m;
}

size_t Differing(const Mask& a, const Mask& b) {
  size_t n = 0;
  for (const auto& p : a) n += !b.count(p);
  for (const auto& p : b) n += !a.count(p);
  return n;
}

class UnitMarksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pictures_ = new Pictures;
    missing_ = LoadCatalogue(PF_GAME_DIR, pictures_);
  }
  static void TearDownTestSuite() { delete pictures_; }

  // One friendly unit that has moved, fired, both or neither, its marks drawn as the battle
  // frame draws them.
  Mask MarksOf(bool moved, bool fired, bool shaped) {
    auto w = std::make_unique<World>();
    w->UnitCodeLayer.Write(100, 100) = 2;
    w->MoveFullLayer.Write(100, 100) = 70;
    w->MoveLeftLayer.Write(100, 100) = moved ? 30 : 70;
    w->FiredLayer.Write(100, 100) = fired ? 1 : 0;
    w->ShowUnitMarks = 1;
    Canvas canvas;
    CanvasSketch sketch(canvas, *pictures_);
    DrawMarks(*w, shaped, sketch);
    return MaskOf(canvas);
  }

  // The selection as the board frames it (the rules' bars), with the brackets.
  Mask SelectionOf() {
    auto w = std::make_unique<World>();
    w->SelX = w->SelY = 100;
    w->SelCode = 2;
    Canvas canvas;
    CanvasSketch sketch(canvas, *pictures_);
    sketch.Picture(Pic::FrameAcross, 100, 100);
    sketch.Picture(Pic::FrameAcross, 100, 124);
    sketch.Picture(Pic::FrameDown, 100, 100);
    sketch.Picture(Pic::FrameDown, 124, 100);
    DrawMarks(*w, true, sketch);
    return MaskOf(canvas);
  }

  static Pictures* pictures_;
  static std::vector<std::string> missing_;
};
Pictures* UnitMarksTest::pictures_ = nullptr;
std::vector<std::string> UnitMarksTest::missing_;

// Told apart by shape, not colour: with the shaped marks on, every two of moved, fired,
// both, neither and the selection cover different pixels (by a whole row of a shape at
// least), so an eye that mixes the colours still tells them apart. The rules' own marks
// differ by colour alone for moved and neither, which is why the shapes are there.
TEST_F(UnitMarksTest, ShapesTellEveryMarkApartAndFromTheSelection) {
  ASSERT_TRUE(missing_.empty()) << missing_.front();
  const std::pair<const char*, Mask> drawn[] = {
      {"moved", MarksOf(true, false, true)},   {"fired", MarksOf(false, true, true)},
      {"both", MarksOf(true, true, true)},     {"neither", MarksOf(false, false, true)},
      {"the selection", SelectionOf()},
  };
  for (size_t a = 0; a < std::size(drawn); ++a)
    for (size_t b = a + 1; b < std::size(drawn); ++b)
      EXPECT_GE(Differing(drawn[a].second, drawn[b].second), 9u) << drawn[a].first << " and " << drawn[b].first;
  EXPECT_EQ(MarksOf(true, false, false), MarksOf(false, false, false)) << "the rules' moved and neither marks";
}

}  // namespace
}  // namespace pf
