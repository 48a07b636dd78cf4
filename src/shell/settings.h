#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pf {

// Window, no animation delay: the settings a fresh program folder starts with.
constexpr const char* kFreshSettings = "Delay1 0\nDelay2 0\nDelay3 0\nDelay4 0\nDelay5 0\nWindowed Y\n";

// What the settings file gfx/values.txt says: five delay counts, the screen mode and
// whether the move preview shows.
struct Settings {
  DelayCounts delay{};
  bool windowed = true;
  bool preview = true;  // line 7, which the game writes when the player presses P
  std::string problem;  // empty when the file was read as it stands
};

// Reads the settings. Only the last character of each of the first six lines counts:
// a digit d gives a delay count of d * 500, "Y" on line 6 a window and "N" full screen.
// A file that is missing, has fewer than six lines or whose sixth line ends in neither
// "Y" nor "N" gives a window with no delay, and `problem` says what was wrong.
Settings ParseSettings(const std::vector<uint8_t>& bytes, const std::string& fileName);
// Line 7, when there is one, ends in "N" to hide the move preview; anything else (or no
// seventh line) shows it.
Settings ReadSettings(const std::string& path);

// The settings file with line 7 saying whether the move preview shows; every other byte is
// kept. Empty when the file does not have the six lines the game needs (it is not the
// game's to repair).
std::vector<uint8_t> WithPreviewLine(const std::vector<uint8_t>& bytes, bool preview);
// Keeps the preview setting in the settings file at `path`, written whole or not at all.
// A missing file is made with the settings the game uses without one.
bool KeepPreviewSetting(const std::string& path, bool preview, std::string* error);

}  // namespace pf
