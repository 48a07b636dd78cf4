#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pf {

class Canvas;

// A message for the player: a problem with a file, say. It is written to stderr at once
// and shown in a box at the top of the screen for a few seconds.
struct Notice {
  std::string text;
  int framesLeft = 0;
};

constexpr int kNoticeFrames = 300;  // five seconds at 60 frames a second
// What the start says about the program folder (a failed layout, files kept or repaired)
// is said once and runs to a few lines: twenty seconds to read it.
constexpr int kStartNoticeFrames = 1200;

void ShowNotice(Notice& notice, const std::string& text, int frames = kNoticeFrames);
// Breaks text into lines of at most `width` characters, at spaces where possible.
std::vector<std::string> WrapText(const std::string& text, size_t width);
// Draws the notice while it lasts; called by every screen just before the pointer.
void DrawNotice(Notice& notice, Canvas& canvas);

}  // namespace pf
