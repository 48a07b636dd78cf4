/*
 * Implements the two scenario tool commands: check prints a summary of a compiled scenario data
 * file or of a turn file, and render draws the board picture, the coded terrain and the counters
 * of a data file into a PNG. ScenarioCommand matches the argument list to one of the two and turns
 * the result into an exit code: 0 on success, 1 with the error on stderr, 2 with the usage text.
 * Both commands read scenario data through ReadScenario, which loads the whole file and then
 * decodes it, and both work from the unit layer, layers[0], and the terrain layer, layers[5].
 */
#include "scenario_tool.h"

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "world/codes.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "view/pictures.h"
#include "world/scenario_file.h"
#include "world/turn_file.h"

namespace pf {

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name as the author would type it: bytes the font cannot draw shown as \xNN.
std::string Printable(const std::string& name) {
  // Backslash is escaped as well, so a \xNN in the output can only come from an escape; e.g. a tab
  // byte prints as \x09.
  std::string out;
  char hex[8];
  for (unsigned char c : name) {
    if (c >= 32 && c <= 126 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Side(int32_t code) {
  if (IsFriendlyCode(code)) return "friendly";
  if (IsEnemyCode(code)) return "enemy";
  return "neither side";
}

// Points into the data's name arrays for codes 1..kNamesPerSide and 101..100+kNamesPerSide; any
// other code gets null, and Summary then prints no name.
const std::string* NameOf(const ScenarioData& d, int32_t code) {
  if (code >= 1 && code <= kNamesPerSide) return &d.FriendlyNames[code - 1];
  if (code >= 101 && code < 101 + kNamesPerSide) return &d.EnemyNames[code - 101];
  return nullptr;
}

std::string TerrainMeaning(int32_t code) {
  switch (code) {
    case kTemZero: return "terrain modifier 0";
    case kTemPlusOne: return "terrain modifier +1";
    case kTemPlusTwo: return "terrain modifier +2";
    case kObjective: return "victory objective";
    case kBonusGround: return "bonus ground";
    case kTemMinusOne: return "terrain modifier -1";
    case kTemMinusTwo: return "terrain modifier -2";
    case kPenaltyGround: return "penalty ground";
  }
  if (IsWall(code)) return "wall";
  if (IsBarrier(code)) return "barrier to the computer's units";
  if (IsSightBlock(code)) return "blocks line of sight";
  return "no meaning to the game";
}

std::string Summary(const ScenarioData& d) {
  const Layer& units = d.layers[0];
  const Layer& terrain = d.layers[5];
  std::map<int32_t, int> unitCount, terrainCount;
  int friendly = 0, enemy = 0, other = 0;
  for (int i = 0; i < kLayerCells; ++i) {
    // Each nonzero cell of the unit layer counts as one unit of its code, and each nonzero terrain
    // cell as one pixel of its code.
    if (const int32_t code = units.Data()[i]) {
      ++unitCount[code];
      (IsFriendlyCode(code) ? friendly : IsEnemyCode(code) ? enemy : other)++;
    }
    if (const int32_t t = terrain.Data()[i]) ++terrainCount[t];
  }
  std::ostringstream out;
  out << "units: " << friendly << " friendly, " << enemy << " enemy";
  if (other) out << ", " << other << " on neither side";
  out << "\n";
  // std::map walks the codes in ascending order, so the report lists them sorted.
  for (const auto& [code, count] : unitCount) {
    out << "  code " << code << " (" << Side(code) << "): " << count << (count == 1 ? " unit" : " units");
    if (const std::string* name = NameOf(d, code)) out << ", \"" << Printable(*name) << "\"";
    out << "\n";
  }
  out << "HQ radius " << d.HqRadius << ", HQ bonus " << d.HqBonus << "\n";
  out << "names:\n";
  for (int i = 0; i < kNamesPerSide; ++i) out << "  " << 1 + i << ": \"" << Printable(d.FriendlyNames[i]) << "\"\n";
  for (int i = 0; i < kNamesPerSide; ++i) out << "  " << 101 + i << ": \"" << Printable(d.EnemyNames[i]) << "\"\n";
  out << "terrain codes:" << (terrainCount.empty() ? " none" : "") << "\n";
  for (const auto& [code, count] : terrainCount)
    out << "  " << code << " (" << TerrainMeaning(code) << "): " << count << (count == 1 ? " pixel" : " pixels")
        << "\n";
  return out.str();
}

// One colour per class of terrain code, as the legend shows them.
struct TerrainClass {
  const char* label;
  uint32_t argb;
};
constexpr TerrainClass kClasses[] = {
    {"modifier", 0xFF40C0FFu}, {"objective", 0xFFFFE000u}, {"bonus", 0xFF40FF40u},  {"penalty", 0xFFFF8000u},
    {"wall", 0xFFFF2020u},     {"barrier", 0xFFFF40FFu},   {"sight", 0xFFFFFFFFu}, {"other", 0xFF808080u},
};

const TerrainClass& ClassOf(int32_t code) {
  // The five modifier codes, the objective, bonus and penalty codes are matched first; the wall,
  // barrier and sight tests then run in that order, so a code matching more than one gets the
  // first class, and anything left is other.
  switch (code) {
    case kTemZero: case kTemPlusOne: case kTemPlusTwo: case kTemMinusOne: case kTemMinusTwo: return kClasses[0];
    case kObjective: return kClasses[1];
    case kBonusGround: return kClasses[2];
    case kPenaltyGround: return kClasses[3];
  }
  if (IsWall(code)) return kClasses[4];
  if (IsBarrier(code)) return kClasses[5];
  if (IsSightBlock(code)) return kClasses[6];
  return kClasses[7];
}

bool ReadScenario(const std::string& path, ScenarioData* data, std::string* error) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(path, &bytes, error) && DecodeScenario(bytes, path, data, error);
}

}  // namespace

bool CheckScenarioFile(const std::string& path, std::string* report, std::string* error) {
  // A file named turn.dat is read as a turn file whatever its folder; any other name is read as
  // scenario data.
  if (BaseName(path) == "turn.dat") {
    std::vector<uint8_t> bytes;
    TurnCells cells{};
    if (!ReadWholeFile(path, &bytes, error) || !DecodeTurnFile(bytes, path, &cells, error)) return false;
    std::ostringstream out;
    out << "turn " << cells[1][1] << ", turns at +100: " << cells[1][2] << ", turns at -100: " << cells[1][3]
        << "\n";
    // Each row's five cells are printed as they stand.
    for (const auto& row : cells) out << "  " << row[0] << " " << row[1] << " " << row[2] << " " << row[3] << " " << row[4] << "\n";
    *report = out.str();
    return true;
  }
  auto data = std::make_unique<ScenarioData>();
  if (!ReadScenario(path, data.get(), error)) return false;
  *report = Summary(*data);
  return true;
}

bool RenderScenario(const std::string& folder, const std::string& outPng, const std::string& dataFile,
                    std::string* error) {
  const std::string nested = JoinPath(folder, "userstuff");
  // The pictures come from folder/userstuff when it holds baseboard.png and from folder itself
  // otherwise; the data file defaults to savedata.dat in that same place unless --data names one.
  const std::string userstuff = FileExists(JoinPath(nested, "baseboard.png")) ? nested : folder;
  const std::string dataPath = dataFile.empty() ? JoinPath(userstuff, "savedata.dat") : dataFile;
  auto data = std::make_unique<ScenarioData>();
  if (!ReadScenario(dataPath, data.get(), error)) return false;
  const FolderPictures pictures = LoadFolderPictures(userstuff);
  // Missing pictures only warn; the drawing goes on without them.
  for (const std::string& missing : pictures.missing)
    std::fprintf(stderr, "warning: %s: missing or not a readable PNG; drawn without it\n", missing.c_str());

  Canvas canvas;
  canvas.DrawPicture(pictures.board.get(), 0, 0);
  // Each coded pixel becomes a 3 by 3 dot, and the markers (codes 201..209, mostly single
  // pixels) get a ring around them as well, so that nothing painted is too small to see.
  const Layer& terrain = data->layers[5];
  // Terrain is drawn before the counters so the counters cover it; the loops go column by column,
  // so where dots overlap, the later column's colour wins.
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y < kLayerHeight; ++y) {
      const int32_t code = terrain.at(x, y);
      if (!code) continue;
      const uint32_t argb = ClassOf(code).argb;
      canvas.FillRect(x - 1, y - 1, 3, 3, argb);
      if (code >= kTemZero && code <= kPenaltyGround) {
        // A 9 by 9 outline centred on the cell, e.g. around 100,50 its corners are 96,46 and
        // 104,54.
        canvas.FillRect(x - 4, y - 4, 9, 1, argb);
        canvas.FillRect(x - 4, y + 4, 9, 1, argb);
        canvas.FillRect(x - 4, y - 4, 1, 9, argb);
        canvas.FillRect(x + 4, y - 4, 1, 9, argb);
      }
    }
  // Counters over the terrain, as the game draws them; a code without a picture gets an
  // outline in its side's colour so that it is not lost.
  const Layer& units = data->layers[0];
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y < kLayerHeight; ++y) {
      const int32_t code = units.at(x, y);
      if (!code) continue;
      // The code is used directly as an index into the counter pictures; a negative code, one past
      // the end of the list or an empty entry falls through to the outline.
      const Picture* counter = code >= 0 && code < static_cast<int>(pictures.counters.size())
                                   ? pictures.counters[code].get() : nullptr;
      if (counter) {
        canvas.DrawPicture(counter, x, y);
        continue;
      }
      // Blue for friendly, red for enemy and magenta for neither, drawn as a 25 by 25 outline from
      // the anchor.
      const uint32_t argb = IsFriendlyCode(code) ? 0xFF4080FFu : IsEnemyCode(code) ? 0xFFFF4040u : 0xFFFF00FFu;
      canvas.FillRect(x, y, 25, 1, argb);
      canvas.FillRect(x, y + 24, 25, 1, argb);
      canvas.FillRect(x, y, 1, 25, argb);
      canvas.FillRect(x + 24, y, 1, 25, argb);
    }
  // The legend on the control bar's rows.
  canvas.FillRect(0, 566, kScreenWidth, 34, 0xFF000000u);
  int lx = 4;
  for (const TerrainClass& c : kClasses) {
    canvas.FillRect(lx, 576, 12, 12, c.argb);
    canvas.DrawLabel(c.label, lx + 16, 574);
    // Each entry advances by 16 for its swatch and gap, 8 pixels per character of its label, and
    // 14 more; e.g. "wall" moves lx on by 16 + 32 + 14 = 62.
    lx += 16 + 8 * static_cast<int>(std::string(c.label).size()) + 14;
  }
  return SavePng(outPng, kScreenWidth, kScreenHeight, canvas.Data(), error);
}

namespace {
int ScenarioUsage() {
  std::fprintf(stderr,
               "usage: pixelfront-tool scenario check FILE\n"
               "       pixelfront-tool scenario render FOLDER OUT.png [--data FILE]\n");
  // Exit code 2 marks a wrong argument list, apart from the 1 of a failed command.
  return 2;
}
}  // namespace

int ScenarioCommand(const std::vector<std::string>& args) {
  std::string error;
  // check takes exactly one path; on success the report follows a line saying the file is good.
  if (args.size() == 2 && args[0] == "check") {
    std::string report;
    if (!CheckScenarioFile(args[1], &report, &error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s: good\n%s", args[1].c_str(), report.c_str());
    return 0;
  }
  // render takes exactly FOLDER OUT.png, or those followed by --data FILE; with three arguments,
  // the empty data path makes RenderScenario use its default.
  if ((args.size() == 3 || (args.size() == 5 && args[3] == "--data")) && args[0] == "render") {
    if (!RenderScenario(args[1], args[2], args.size() == 5 ? args[4] : "", &error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  return ScenarioUsage();
}

}  // namespace pf
