#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pf {

// Window, no animation delay: the settings a fresh program folder starts with.
constexpr const char* kFreshSettings = "Delay1 0\nDelay2 0\nDelay3 0\nDelay4 0\nDelay5 0\nWindowed Y\n";

// What the settings file gfx/values.txt says: five delay counts, the screen mode, and the
// game's own choices the player makes in battle.
struct Settings {
  DelayCounts delay{};
  bool windowed = true;
  bool preview = true;       // line 7, which the game writes when the player presses P
  bool shapedMarks = false;  // line 8, which the game writes when the player presses J
  std::string problem;       // empty when the file was read as it stands
};

// The lines the game keeps for itself after the player's six, by their line number.
enum class GameSetting {
  kPreview = 7,      // the move preview (P): on unless the line ends in "N"
  kShapedMarks = 8,  // the unit marks drawn with shapes too (J): on only when the line ends in "Y"
};

// Reads the settings. Only the last character of each of the first six lines counts:
// a digit d gives a delay count of d * 500, "Y" on line 6 a window and "N" full screen.
// A file that is missing, has fewer than six lines or whose sixth line ends in neither
// "Y" nor "N" gives a window with no delay, and `problem` says what was wrong.
Settings ParseSettings(const std::vector<uint8_t>& bytes, const std::string& fileName);
// Lines 7 and 8, the game's own, as GameSetting says; a file without them gets the game's
// choices without them.
Settings ReadSettings(const std::string& path);

// The settings file with the game's line `setting` saying on or off; every other byte is
// kept. Game lines the file lacks before that one are written as the game reads their
// absence. Empty when the file does not have the six lines the game needs (it is not the
// game's to repair).
std::vector<uint8_t> WithGameLine(const std::vector<uint8_t>& bytes, GameSetting setting, bool on);
// Keeps one of the game's settings in the settings file at `path`, written whole or not at
// all. A missing file is made with the settings the game uses without one.
bool KeepGameSetting(const std::string& path, GameSetting setting, bool on, std::string* error);

}  // namespace pf
