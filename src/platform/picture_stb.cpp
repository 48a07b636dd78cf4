// Pictures in the web page's build, which has no libpng: the same decoding and the same
// rule for black pixels as picture.cpp, with the header-only stb decoder and encoder.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/picture.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "platform/files.h"

namespace pf {

// In this build, the whole file is read into memory and decoded there.
std::unique_ptr<Picture> LoadPicture(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, &bytes, &error) || bytes.empty()) return nullptr;
  int width = 0, height = 0, channels = 0;
  // stb takes an int length, so the byte count is capped at 0x7FFFFFFF.
  const int size = static_cast<int>(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
  // Only the header is read here, so oversized images are rejected before any pixels are decoded.
  if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) return nullptr;
  // Pictures larger than the screen serve no purpose and could exhaust memory.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
  // Grey+alpha (2 channels) and RGBA (4) count as having alpha; grey and RGB do not.
  const bool hasAlpha = channels == 2 || channels == 4;
  // Asking for 4 channels makes stb expand every format to R,G,B,A bytes.
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
  if (!rgba) return nullptr;
  auto picture = std::make_unique<Picture>();
  picture->width = width;
  picture->height = height;
  picture->pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < picture->pixels.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    // The bytes 0x11, 0x22, 0x33, 0xFF become 0xFF112233.
    picture->pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  stbi_image_free(rgba);
  FinishDecodedPicture(*picture, hasAlpha);
  return picture;
}

namespace {

// stb calls this with the encoded bytes, possibly in several pieces, and they are appended in
// order.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Repacks 0xAARRGGBB words into R,G,B,A bytes, the reverse of the loop in LoadPicture.
bool EncodeArgb(int width, int height, const uint32_t* argb, std::vector<uint8_t>* png) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
    rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
  }
  // AppendBytes only appends, so any earlier contents must be cleared first.
  png->clear();
  return stbi_write_png_to_func(AppendBytes, png, width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace

bool EncodePng(const Picture& p, std::vector<uint8_t>* png, std::string* error) {
  if (EncodeArgb(p.width, p.height, p.pixels.data(), png)) return true;
  if (error) *error = "cannot encode a PNG picture";
  return false;
}

bool SavePng(const std::string& path, int width, int height, const uint32_t* argb, std::string* error) {
  std::vector<uint8_t> png;
  if (!EncodeArgb(width, height, argb, &png)) {
    if (error) *error = path + ": cannot write PNG (cannot encode the picture)";
    return false;
  }
  // The PNG is built completely in memory before anything touches the file.
  return WriteFileAtomic(path, png, error);
}

}  // namespace pf
