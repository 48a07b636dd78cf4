#include "make_assets.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "battle_maps.h"
#include "gfx_art.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "world/catalogue.h"
#include "world/scenario_file.h"

namespace pf {
namespace {

bool MakeFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    *error = path + ": cannot create the folder (" + ec.message() + ")";
    return false;
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  return WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// Window, no animation delay: the settings a fresh program folder starts with.
constexpr const char* kSettings = "Delay1 0\nDelay2 0\nDelay3 0\nDelay4 0\nDelay5 0\nWindowed Y\n";

// The ten labels of the menu's first column. Each starts with a space so that the
// bullet drawn at the label's own x stands clear of the text; the tenth row selects
// nothing, so it carries a reminder of the key for the user folder.
std::string MenuText() {
  std::string text;
  for (int k = 1; k <= 9; ++k) text += " " + std::to_string(k) + " " + ScenarioTitle(k) + "\n";
  text += "   (key 0: user folder)\n";
  return text;
}

using Counters = std::vector<std::pair<int, Picture>>;

bool WriteCounters(const std::string& userstuff, const Counters& counters, std::string* error) {
  for (const auto& [code, picture] : counters)
    if (!SavePng(JoinPath(userstuff, "chit" + std::to_string(code) + ".png"), picture, error)) return false;
  return true;
}

bool WriteCatalogue(const std::string& gfx, std::string* error) {
  for (const std::string& name : CatalogueNames()) {
    const Picture picture = CataloguePicture(name);
    if (picture.width == 0) {
      *error = name + ": the asset generator has no drawing for this picture";
      return false;
    }
    if (!SavePng(JoinPath(gfx, name), picture, error)) return false;
  }
  return true;
}

}  // namespace

bool MakeAssets(const std::string& dir, std::string* error) {
  const std::string gfx = JoinPath(dir, "gfx");
  if (!MakeFolder(gfx, error) || !WriteCatalogue(gfx, error)) return false;
  if (!WriteText(JoinPath(gfx, "values.txt"), kSettings, error)) return false;
  if (!MakeFolder(JoinPath(dir, "modules"), error)) return false;
  if (!WriteText(JoinPath(dir, "modules/menu.txt"), MenuText(), error)) return false;

  Counters counters;
  for (int code : CounterCodes()) counters.emplace_back(code, CounterPicture(code));

  auto world = std::make_unique<World>();
  for (int index : ScenarioIndexes()) {
    const std::string userstuff = JoinPath(dir, ScenarioFolder(index) + "/userstuff");
    if (!MakeFolder(userstuff, error)) return false;
    Picture board, info;
    BuildScenario(index, world.get(), &board, &info);
    if (!SavePng(JoinPath(userstuff, "baseboard.png"), board, error) ||
        !SavePng(JoinPath(userstuff, "info.png"), info, error) || !WriteCounters(userstuff, counters, error) ||
        !WriteFileAtomic(JoinPath(userstuff, "savedata.dat"), EncodeScenario(*world), error))
      return false;
  }

  const std::string userFolder = JoinPath(dir, "userstuff");
  return MakeFolder(userFolder, error) && SavePng(JoinPath(userFolder, "baseboard.png"), UserFolderBoard(), error) &&
         WriteCounters(userFolder, counters, error);
}

}  // namespace pf
