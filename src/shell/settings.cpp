#include "shell/settings.h"

#include <algorithm>

#include "platform/files.h"

namespace pf {

Settings ParseSettings(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  ByteReader reader(bytes);
  std::vector<std::string> lines;
  while (!reader.StreamAtEnd() && lines.size() < 8) lines.push_back(reader.ReadTextLine());
  Settings s;
  const char fallback[] = "; the game opens in a window with no animation delay";
  // Every early return keeps the defaults of s: window, zero delays, preview on, marks off.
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
    // A last character of 3 gives 3 * 500 = 1500; a letter or an empty line gives 0.
    s.delay[i] = c >= '0' && c <= '9' ? (c - '0') * 500 : 0;
  }
  s.windowed = mode == 'Y';
  const auto endsIn = [&lines](size_t line, char c) { return lines.size() >= line && lines[line - 1].ends_with(c); };
  s.preview = !endsIn(7, 'N');
  s.shapedMarks = endsIn(8, 'Y');
  return s;
}

namespace {

// What each of the game's lines says before its Y or N, and what the game does without it.
struct GameLineInfo {
  const char* text;
  bool byDefault;
};
GameLineInfo InfoOf(GameSetting setting) {
  switch (setting) {
    case GameSetting::kPreview: return {"move preview (P) Y or N: ", true};
    case GameSetting::kShapedMarks: return {"shaped unit marks (J) Y or N: ", false};
  }
  return {"", false};
}

std::string GameLineText(GameSetting setting, bool on) { return InfoOf(setting).text + std::string(on ? "Y" : "N"); }

}  // namespace

std::vector<uint8_t> WithGameLine(const std::vector<uint8_t>& bytes, GameSetting setting, bool on) {
  // Where each line starts; the file's own line ends (LF or CR LF) are kept.
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' && i + 1 < bytes.size()) starts.push_back(i + 1);
  // starts has one entry per line, counting a last line without a line end, so fewer than six
  // entries means fewer than six lines.
  if (starts.size() < 6 || (starts.size() == 6 && starts[5] >= bytes.size())) return {};
  // The new line ends as the file's first line does.
  const auto firstEnd = std::find(bytes.begin(), bytes.end(), '\n');
  const std::string end = firstEnd != bytes.begin() && *(firstEnd - 1) == '\r' ? "\r\n" : "\n";
  const size_t n = static_cast<size_t>(setting);  // counted from 1
  std::vector<uint8_t> out;
  const auto add = [&out](const std::string& text) { out.insert(out.end(), text.begin(), text.end()); };
  // When the file already has line n, the file is cut just before it, and the old line is dropped
  // in favour of the new one.
  if (starts.size() >= n) {
    out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(starts[n - 1]));
  } else {
    out = bytes;
    if (out.back() != '\n') add(end);
    // A game line missing before this one says in words what its absence meant.
    for (size_t k = starts.size() + 1; k < n; ++k) {
      const auto missing = static_cast<GameSetting>(k);
      add(GameLineText(missing, InfoOf(missing).byDefault) + end);
    }
  }
  add(GameLineText(setting, on) + end);
  // Lines after it stay as the player wrote them.
  if (starts.size() > n) out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(starts[n]), bytes.end());
  return out;
}

bool KeepGameSetting(const std::string& path, GameSetting setting, bool on, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!FileExists(path)) {
    // Without a file, the game's line is added after the six fresh lines.
    bytes.assign(kFreshSettings, kFreshSettings + std::char_traits<char>::length(kFreshSettings));
  } else if (!ReadWholeFile(path, &bytes, error)) {
    return false;
  }
  const std::vector<uint8_t> updated = WithGameLine(bytes, setting, on);
  if (updated.empty()) {
    *error = path + ": does not have the six lines of settings, so the " +
             (setting == GameSetting::kPreview ? "preview" : "unit marks") + " setting is not kept";
    return false;
  }
  return WriteFileAtomic(path, updated, error);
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
