/*
 * Draws and shows the start-up error page: a white-edged band with the title, the text wrapped to
 * columns of the built-in font, and a footer. ShowErrorPage redraws the page every frame until
 * LeaveAsked sees a key press, a held button or a close request.
 */
#include "view/error_page.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/platform.h"
#include "view/notice.h"

namespace pf {

namespace {

constexpr uint32_t kPageColour = 0xFF181C28u;
constexpr uint32_t kBandColour = 0xFF802020u;  // the notice box's
constexpr uint32_t kFooterColour = 0xFFB0B0B0u;
constexpr int kLineHeight = 16;
// Leaves a 16-pixel margin on each side, at 8 pixels per character.
constexpr int kColumns = (kScreenWidth - 32) / 8;

bool LeaveAsked(Platform& p) {
  bool asked = p.CloseRequested();
  // The KeyPresses call sits before || asked, so it runs for every key even after a press has been
  // found.
  for (int key = 0; key <= 255; ++key) asked = p.KeyPresses(key) > 0 || asked;
  for (int button : {kButtonLeft, kButtonRight, kButtonMiddle})
    if (p.ButtonHeld(button)) {
      p.WaitForRelease(button);
      asked = true;
    }
  return asked;
}

}  // namespace

void DrawErrorPage(Canvas& c, const std::string& text) {
  c.Clear(kPageColour);
  c.FillRect(0, 0, kScreenWidth, 48, 0xFFFFFFFFu);
  c.FillRect(1, 1, kScreenWidth - 2, 46, kBandColour);
  c.DrawLabel("Pixelfront cannot start", 16, 16);
  int y = 72;
  size_t start = 0;
  // Using <= makes a trailing line break count as one more empty line, and empty text draws a
  // single empty line. Example: "a\n\nb" draws a, then a blank line, then b.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    // A line of a list ("- ...") goes on under its words, not under its dash.
    const int hang = text.compare(start, 2, "- ") == 0 ? 2 : 0;
    bool first = true;
    for (const std::string& line : WrapText(text.substr(start, end - start), kColumns - hang)) {
      c.DrawLabel(line, 16 + (first ? 0 : hang * 8), y);
      y += kLineHeight;
      first = false;
    }
    if (start == end) y += kLineHeight;  // an empty line
    start = end + 1;
  }
  c.DrawLabel("Press any key or click to close.", 16, kScreenHeight - 40, kFooterColour);
}

void ShowErrorPage(Platform& p, const std::string& text) {
  p.OpenScreen(/*windowed=*/true);
  // Earlier presses are cleared first so they cannot close the page on its first frame. The
  // do-while draws at least one frame.
  p.ClearKeys();
  do {
    DrawErrorPage(p.Screen(), text);
    p.ShowFrame();
  } while (!LeaveAsked(p));
  p.CloseScreen();
}

}  // namespace pf
