#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pf {

// What the settings file gfx/values.txt says: five delay counts and the screen mode.
struct Settings {
  DelayCounts delay{};
  bool windowed = true;
  std::string problem;  // empty when the file was read as it stands
};

// Reads the settings. Only the last character of each of the first six lines counts:
// a digit d gives a delay count of d * 500, "Y" on line 6 a window and "N" full screen.
// A file that is missing, has fewer than six lines or whose sixth line ends in neither
// "Y" nor "N" gives a window with no delay, and `problem` says what was wrong.
Settings ParseSettings(const std::vector<uint8_t>& bytes, const std::string& fileName);
Settings ReadSettings(const std::string& path);

}  // namespace pf
