#include "shell/settings.h"

#include "platform/files.h"

namespace pf {

Settings ParseSettings(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  ByteReader reader(bytes);
  std::vector<std::string> lines;
  while (!reader.StreamAtEnd() && lines.size() < 6) lines.push_back(reader.ReadTextLine());
  Settings s;
  const char fallback[] = "; the game opens in a window with no animation delay";
  if (lines.size() < 6) {
    s.problem = fileName + ": has " + std::to_string(lines.size()) + " lines, needs 6" + fallback;
    return s;
  }
  const char mode = lines[5].empty() ? '\0' : lines[5].back();
  if (mode != 'Y' && mode != 'N') {
    s.problem = fileName + ": line 6 must end in Y (window) or N (full screen)" + fallback;
    return s;
  }
  for (int i = 0; i < 5; ++i) {
    const char c = lines[i].empty() ? '\0' : lines[i].back();
    s.delay[i] = c >= '0' && c <= '9' ? (c - '0') * 500 : 0;
  }
  s.windowed = mode == 'Y';
  return s;
}

Settings ReadSettings(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, &bytes, &error)) {
    Settings s;
    s.problem = error + "; the game opens in a window with no animation delay";
    return s;
  }
  return ParseSettings(bytes, path);
}

}  // namespace pf
