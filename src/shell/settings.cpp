#include "shell/settings.h"

#include <algorithm>

#include "platform/files.h"

namespace pf {

Settings ParseSettings(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  ByteReader reader(bytes);
  std::vector<std::string> lines;
  while (!reader.StreamAtEnd() && lines.size() < 7) lines.push_back(reader.ReadTextLine());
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
  s.preview = !(lines.size() > 6 && !lines[6].empty() && lines[6].back() == 'N');
  return s;
}

namespace {
constexpr char kPreviewLine[] = "move preview (P) Y or N: ";
}  // namespace

std::vector<uint8_t> WithPreviewLine(const std::vector<uint8_t>& bytes, bool preview) {
  // Where each line starts; the file's own line ends (LF or CR LF) are kept.
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' && i + 1 < bytes.size()) starts.push_back(i + 1);
  if (starts.size() < 6 || (starts.size() == 6 && starts[5] >= bytes.size())) return {};
  // The new line ends as the file's first line does.
  const auto firstEnd = std::find(bytes.begin(), bytes.end(), '\n');
  const std::string end = firstEnd != bytes.begin() && *(firstEnd - 1) == '\r' ? "\r\n" : "\n";
  std::vector<uint8_t> out;
  if (starts.size() > 6) {
    out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(starts[6]));
  } else {
    out = bytes;
    if (out.back() != '\n') out.insert(out.end(), end.begin(), end.end());
  }
  const std::string line = kPreviewLine + std::string(preview ? "Y" : "N") + end;
  out.insert(out.end(), line.begin(), line.end());
  if (starts.size() > 7) {
    // Lines after the seventh stay as the player wrote them.
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(starts[7]), bytes.end());
  }
  return out;
}

bool KeepPreviewSetting(const std::string& path, bool preview, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!FileExists(path)) {
    bytes.assign(kFreshSettings, kFreshSettings + std::char_traits<char>::length(kFreshSettings));
  } else if (!ReadWholeFile(path, &bytes, error)) {
    return false;
  }
  const std::vector<uint8_t> updated = WithPreviewLine(bytes, preview);
  if (updated.empty()) {
    *error = path + ": does not have the six lines of settings, so the preview setting is not kept";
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
