#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {

// A decoded picture: width x height pixels of 0xAARRGGBB, row-major.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // Every pixel fully opaque: drawn by copying whole rows. Set by LoadPicture; pictures
  // made in code leave it false and are drawn pixel by pixel.
  bool solid = false;
  uint32_t& At(int x, int y) { return pixels[y * width + x]; }
  uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

// What every decoder does last: a picture without an alpha channel gets every pure black
// pixel made transparent, and a picture opaque throughout is marked solid.
inline void FinishDecodedPicture(Picture& p, bool hasAlpha) {
  if (!hasAlpha)
    for (uint32_t& px : p.pixels)
      if ((px & 0x00FFFFFFu) == 0) px = 0;
  p.solid = true;
  for (uint32_t px : p.pixels)
    if ((px >> 24) != 0xFF) {
      p.solid = false;
      break;
    }
}

// Decodes a PNG file. Returns null when the file is missing or is not a readable PNG.
// A picture without an alpha channel gets every pure black pixel made transparent;
// a picture with one keeps its alpha.
std::unique_ptr<Picture> LoadPicture(const std::string& path);

// Writes ARGB pixels as an RGBA PNG. Returns false (with a reason in *error) on failure.
bool SavePng(const std::string& path, int width, int height, const uint32_t* argb, std::string* error);
inline bool SavePng(const std::string& path, const Picture& p, std::string* error) {
  return SavePng(path, p.width, p.height, p.pixels.data(), error);
}
// The PNG file SavePng writes, as bytes in memory. Returns false (with a reason) on failure.
bool EncodePng(const Picture& p, std::vector<uint8_t>* png, std::string* error);

}  // namespace pf
