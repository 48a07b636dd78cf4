/*
 * Decodes and encodes PNG pictures through libpng's simplified png_image interface. LoadPicture
 * reads the header first, rejects empty or oversized images, decodes into 0xAARRGGBB words, and
 * finishes through FinishDecodedPicture. SavePng and EncodePng write ARGB words out directly as
 * BGRA.
 */
#include "platform/picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pf {

std::unique_ptr<Picture> LoadPicture(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
  // The alpha flag has to be read here, because the format is overwritten with BGRA below.
  const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Pictures larger than the screen serve no purpose and could exhaust memory.
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    // After a successful begin_read, libpng holds allocations that must be freed on every early
    // return.
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_BGRA;  // little-endian bytes B,G,R,A form 0xAARRGGBB words
  auto picture = std::make_unique<Picture>();
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  // The size_t product is at most 4096 × 4096 = 16,777,216 pixels.
  picture->pixels.resize(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  FinishDecodedPicture(*picture, hasAlpha);
  return picture;
}

bool SavePng(const std::string& path, int width, int height, const uint32_t* argb, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  // A row stride of 0 means the rows are tightly packed. image.message carries libpng's reason for
  // the failure.
  if (!png_image_write_to_file(&image, path.c_str(), 0, argb, 0, nullptr)) {
    if (error) *error = path + ": cannot write PNG (" + image.message + ")";
    return false;
  }
  return true;
}

bool EncodePng(const Picture& p, std::vector<uint8_t>* png, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // The first call, with a null buffer, only reports the size needed; the second writes into a
  // buffer of that size. The final resize trims the buffer to the bytes actually written.
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, p.pixels.data(), 0, nullptr);
  if (ok) {
    png->resize(size);
    ok = png_image_write_to_memory(&image, png->data(), &size, 0, p.pixels.data(), 0, nullptr);
    png->resize(size);
  }
  if (!ok && error) *error = std::string("cannot encode a PNG picture (") + image.message + ")";
  return ok;
}

}  // namespace pf
