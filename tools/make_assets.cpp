#include "make_assets.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "battle_maps.h"
#include "gfx_art.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "scenario_compile.h"
#include "scenario_source.h"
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
std::string MenuText(const FrontPageArt& front) {
  std::string text;
  for (int k = 1; k <= 9; ++k) text += " " + std::to_string(k) + " " + front.titles[k - 1] + "\n";
  text += "   (key 0: user folder)\n";
  return text;
}

using Counters = std::vector<std::pair<int, Picture>>;

bool WriteCounters(const std::string& userstuff, const Counters& counters, std::string* error) {
  for (const auto& [code, picture] : counters)
    if (!SavePng(JoinPath(userstuff, "chit" + std::to_string(code) + ".png"), picture, error)) return false;
  return true;
}

bool WriteCatalogue(const std::string& gfx, const FrontPageArt& front, std::string* error) {
  for (const std::string& name : CatalogueNames()) {
    const Picture picture = CataloguePicture(name, front);
    if (picture.width == 0) {
      *error = name + ": the asset generator has no drawing for this picture";
      return false;
    }
    if (!SavePng(JoinPath(gfx, name), picture, error)) return false;
  }
  return true;
}

// One scenario as it goes into its folder.
struct Compiled {
  int index = 0;
  std::vector<uint8_t> data;
  Picture board, info;
};

// The boards behind the title page and the menu's foot.
constexpr int kTitleScene = 7;
constexpr int kMenuScene = 3;

}  // namespace

std::string DefaultScenarioDir() { return PF_SCENARIO_DIR; }

bool MakeAssets(const std::string& dir, const std::string& scenarioDir, std::string* error) {
  std::vector<ScenarioSource> sources;
  if (!LoadScenarioSources(scenarioDir, &sources, error)) return false;
  FrontPageArt front;
  std::vector<Compiled> scenarios;
  auto world = std::make_unique<World>();
  for (const ScenarioSource& source : sources) {
    Compiled c;
    c.index = source.index;
    if (!CompileScenario(source, world.get(), &c.board, &c.info, error)) return false;
    c.data = EncodeScenario(*world);
    front.titles.push_back(source.title);
    if (c.index == kTitleScene) front.titleBoard = c.board;
    if (c.index == kMenuScene) front.menuBoard = c.board;
    scenarios.push_back(std::move(c));
  }

  const std::string gfx = JoinPath(dir, "gfx");
  if (!MakeFolder(gfx, error) || !WriteCatalogue(gfx, front, error)) return false;
  if (!WriteText(JoinPath(gfx, "values.txt"), kSettings, error)) return false;
  if (!MakeFolder(JoinPath(dir, "modules"), error)) return false;
  if (!WriteText(JoinPath(dir, "modules/menu.txt"), MenuText(front), error)) return false;

  Counters counters;
  for (int code : CounterCodes()) counters.emplace_back(code, CounterPicture(code));
  for (const Compiled& c : scenarios) {
    const std::string userstuff = JoinPath(dir, ScenarioFolder(c.index) + "/userstuff");
    if (!MakeFolder(userstuff, error)) return false;
    if (!SavePng(JoinPath(userstuff, "baseboard.png"), c.board, error) ||
        !SavePng(JoinPath(userstuff, "info.png"), c.info, error) || !WriteCounters(userstuff, counters, error) ||
        !WriteFileAtomic(JoinPath(userstuff, "savedata.dat"), c.data, error))
      return false;
  }

  const std::string userFolder = JoinPath(dir, "userstuff");
  return MakeFolder(userFolder, error) && SavePng(JoinPath(userFolder, "baseboard.png"), UserFolderBoard(), error) &&
         WriteCounters(userFolder, counters, error);
}

}  // namespace pf
