/*
 * Gives each catalogue id its gfx file name, taken from the same list that builds the Pic enum.
 */
#include "world/picture_ids.h"

namespace pf {

std::string PicFileName(Pic pic) {
  static const char* const kNames[] = {
#define PF_PIC_NAME(id, file) file,
      PF_CATALOGUE_PICTURES(PF_PIC_NAME)
#undef PF_PIC_NAME
  };
  static_assert(sizeof kNames / sizeof kNames[0] == kPicCount);
  const int i = static_cast<int>(pic);
  // An id outside the catalogue gives an empty string.
  return i >= 0 && i < kPicCount ? std::string(kNames[i]) + ".png" : std::string();
}

}  // namespace pf
