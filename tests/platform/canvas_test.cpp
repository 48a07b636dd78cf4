/*
 * Checks how Canvas clips pictures, labels and segments at the screen edges, and how LoadPicture
 * treats alpha. Solid builds one-colour pictures, and CountColour counts matching pixels over the
 * whole screen, so tests measure what was drawn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <png.h>

#include "platform/canvas.h"
#include "platform/picture.h"

namespace pf {
namespace {

constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

Picture Solid(int w, int h, uint32_t argb) {
  Picture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(w * h, argb);
  return p;
}

int CountColour(const Canvas& c, uint32_t argb) {
  int n = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) n += c.Pixel(x, y) == argb;
  return n;
}

TEST(Canvas, PicturesClipAtEveryEdge) {
  struct Case { int x, y, visible; };
  // A 10-by-10 picture at (-5,-5) or (795,595) leaves a 5-by-5 corner, which is 25 pixels. At
  // (-9,597) one column by three rows is 3.
  const Case cases[] = {{-5, -5, 25}, {795, 595, 25}, {-10, 0, 0}, {0, 600, 0}, {-9, 597, 3}, {100, 100, 100}};
  const Picture p = Solid(10, 10, 0xFF00FF00u);
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.DrawPicture(&p, c.x, c.y);
    EXPECT_EQ(CountColour(canvas, 0xFF00FF00u), c.visible) << c.x << "," << c.y;
  }
}

TEST(Canvas, PixelsBelowHalfAlphaAreHolesOthersDrawOpaque) {
  Picture p = Solid(3, 1, 0);
  // Alpha 0x7F is a hole and leaves the black canvas. Alpha 0x80 draws with alpha forced to FF.
  p.pixels = {0x7F112233u, 0x80112233u, 0xFF445566u};
  Canvas canvas;
  canvas.DrawPicture(&p, 0, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), kBlack);
  EXPECT_EQ(canvas.Pixel(1, 0), 0xFF112233u);
  EXPECT_EQ(canvas.Pixel(2, 0), 0xFF445566u);
  canvas.DrawPicture(nullptr, 0, 0);  // a missing picture draws nothing
  EXPECT_EQ(canvas.Pixel(2, 0), 0xFF445566u);
}

TEST(Canvas, LabelsDrawPrintableBytesOnlyInEightPixelCells) {
  Canvas a, b;
  // The literal is split so that the hex escape \x01 cannot absorb the B. Both unprintable bytes
  // draw as blank cells.
  a.DrawLabel("A\x01" "B\xC8", 10, 10);
  b.DrawLabel("A B ", 10, 10);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  EXPECT_GT(CountColour(a, kWhite), 10);
  Canvas edge;
  edge.DrawLabel("WWWW", 790, 590);  // clipped, not a crash
  EXPECT_GT(CountColour(edge, kWhite), 0);
}

TEST(Canvas, SegmentsIncludeBothEndsAndClip) {
  Canvas c;
  c.DrawSegment(10, 10, 20, 15);
  EXPECT_EQ(c.Pixel(10, 10), kWhite);
  EXPECT_EQ(c.Pixel(20, 15), kWhite);
  // From (10,10) to (20,15) the longer axis spans 11 columns, with one pixel each.
  EXPECT_EQ(CountColour(c, kWhite), 11);
  Canvas dot;
  dot.DrawSegment(0, 0, 0, 0);
  EXPECT_EQ(CountColour(dot, kWhite), 1);
  Canvas off;
  off.DrawSegment(-13, -13, 11, -13);
  EXPECT_EQ(CountColour(off, kWhite), 0);
  off.DrawSegment(-13, 5, 11, 5);
  // At y=5, columns -13 to 11 clip to 0 to 11, which is 12 pixels.
  EXPECT_EQ(CountColour(off, kWhite), 12);
}

// Writes a 3x1 RGB picture (no alpha channel).
bool WriteRgbPng(const std::string& path, const uint8_t rgb[9]) {
  png_image image;
  // The libpng simplified API needs the struct zeroed before the version is set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 1;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb, 0, nullptr) != 0;
}

TEST(Picture, PureBlackIsTransparentOnlyWithoutAnAlphaChannel) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string rgbPath = dir + "/pf_canvas_rgb.png", rgbaPath = dir + "/pf_canvas_rgba.png";
  // Pure black should turn into a hole, while (1,0,0) stays opaque.
  const uint8_t rgb[9] = {0, 0, 0, 1, 0, 0, 255, 255, 255};
  ASSERT_TRUE(WriteRgbPng(rgbPath, rgb));
  auto noAlpha = LoadPicture(rgbPath);
  ASSERT_TRUE(noAlpha);
  EXPECT_EQ(noAlpha->pixels[0] >> 24, 0u);  // pure black became a hole
  EXPECT_EQ(noAlpha->pixels[1], 0xFF010000u);
  EXPECT_EQ(noAlpha->pixels[2], 0xFFFFFFFFu);

  Picture rgba = Solid(3, 1, 0);
  // Opaque black and partial alpha 0x40 must survive a save and reload unchanged.
  rgba.pixels = {0xFF000000u, 0x40FF0000u, 0xFFFFFFFFu};
  std::string error;
  ASSERT_TRUE(SavePng(rgbaPath, rgba, &error)) << error;
  auto withAlpha = LoadPicture(rgbaPath);
  ASSERT_TRUE(withAlpha);
  EXPECT_EQ(withAlpha->pixels, rgba.pixels);  // black kept, alpha kept
  EXPECT_EQ(LoadPicture(rgbPath + ".missing"), nullptr);
  std::remove(rgbPath.c_str());
  std::remove(rgbaPath.c_str());
}

}  // namespace
}  // namespace pf
