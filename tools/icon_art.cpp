#include "icon_art.h"

#include "art.h"

namespace pf {

Picture GameIcon(int size) {
  using namespace art;
  const double s = size / 64.0;
  Picture p = Blank(size, size);
  // The map: a rounded green square with a road and a wood.
  FillRect(p, static_cast<int>(2 * s), static_cast<int>(2 * s), static_cast<int>(60 * s), static_cast<int>(60 * s),
           Rgb(92, 128, 60));
  ThickLine(p, {2 * s, 46 * s}, {62 * s, 30 * s}, 3 * s, Rgb(196, 176, 128));
  FillCircle(p, 48 * s, 14 * s, 9 * s, Rgb(40, 84, 36));
  FillCircle(p, 54 * s, 20 * s, 6 * s, Rgb(48, 96, 40));
  FrameRect(p, static_cast<int>(2 * s), static_cast<int>(2 * s), static_cast<int>(60 * s), static_cast<int>(60 * s),
            Rgb(30, 40, 24), static_cast<int>(s) > 0 ? static_cast<int>(s) : 1);
  // The counter: a raised blue square with the game's initials.
  const int c = static_cast<int>(12 * s), w = static_cast<int>(30 * s);
  Bevel(p, c, static_cast<int>(22 * s), w, w, Rgb(48, 80, 168));
  const int scale = size >= 96 ? 2 : 1;
  TextCentred(p, "PF", c + w / 2, static_cast<int>(22 * s) + (w - 16 * scale) / 2, kWhite, scale);
  return p;
}

}  // namespace pf
