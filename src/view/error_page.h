#pragma once
#include <string>

namespace pf {

class Canvas;
class Platform;

// The page for a problem the game cannot start past (no folder it can keep its files in,
// pictures missing): drawn with the built-in font alone, so it needs nothing from the
// program folder. `text` is wrapped to the page; a line break starts a new line.
void DrawErrorPage(Canvas& canvas, const std::string& text);

// Opens the window and shows the page until a key, a click or a request to close the
// window, then closes it.
void ShowErrorPage(Platform& platform, const std::string& text);

}  // namespace pf
