#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace pf {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct Picture;

// The software screen both backends draw into: 800x600 pixels of 0xAARRGGBB, row-major.
// Every drawing call clips at the edges, so negative and oversize positions are safe.
class Canvas {
 public:
  Canvas();
  int Width() const { return kScreenWidth; }
  int Height() const { return kScreenHeight; }
  uint32_t Pixel(int x, int y) const;
  const uint32_t* Data() const { return pixels_.data(); }
  uint32_t* Data() { return pixels_.data(); }

  void Clear(uint32_t argb = 0xFF000000u);
  void DrawPicture(const Picture* picture, int x, int y);
  void DrawLabel(std::string_view text, int x, int y, uint32_t argb = 0xFFFFFFFFu);
  void DrawSegment(int x1, int y1, int x2, int y2, uint32_t argb = 0xFFFFFFFFu);
  // The same line drawn in runs of `dash` pixels with gaps as long between them.
  void DrawDashedSegment(int x1, int y1, int x2, int y2, uint32_t argb, int dash);
  void FillRect(int x, int y, int w, int h, uint32_t argb);
  // Lays a colour over a rectangle, mixed with what is there by the colour's alpha.
  void ShadeRect(int x, int y, int w, int h, uint32_t argb);

 private:
  void Plot(int x, int y, uint32_t argb) {
    if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight) pixels_[y * kScreenWidth + x] = argb;
  }
  std::vector<uint32_t> pixels_;
};

}  // namespace pf
