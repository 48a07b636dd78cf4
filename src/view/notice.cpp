/*
 * Keeps and draws the single on-screen notice. ShowNotice replaces any earlier notice and restarts
 * its frame count, and DrawNotice uses up one frame per call while drawing the text wrapped inside
 * a red box.
 */
#include "view/notice.h"

#include <cstdio>
#include <vector>

#include "platform/canvas.h"

namespace pf {

void ShowNotice(Notice& notice, const std::string& text, int frames) {
  std::fprintf(stderr, "pixelfront: %s\n", text.c_str());
  notice.text = text;
  notice.framesLeft = frames;
}

std::vector<std::string> WrapText(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.size(), start + width);
    if (end < text.size()) {
      const size_t space = text.rfind(' ', end);
      // The break goes at the last space at or before end when that space lies past start;
      // otherwise the line is cut at width. Spaces at the start of the next line are dropped.
      // Example: "ab cd" at width 3 gives "ab" and "cd".
      if (space != std::string::npos && space > start) end = space;
    }
    lines.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return lines;
}

void DrawNotice(Notice& notice, Canvas& c) {
  if (notice.framesLeft <= 0) return;
  --notice.framesLeft;
  const std::vector<std::string> lines = WrapText(notice.text, 96);
  const int h = static_cast<int>(lines.size()) * 16 + 12;
  c.FillRect(0, 0, kScreenWidth, h, 0xFFFFFFFFu);
  c.FillRect(1, 1, kScreenWidth - 2, h - 2, 0xFF802020u);
  for (size_t i = 0; i < lines.size(); ++i) c.DrawLabel(lines[i], 16, 6 + static_cast<int>(i) * 16);
}

}  // namespace pf
