#include "make_assets.h"

#include <memory>
#include <utility>
#include <vector>

#include "battle_maps.h"
#include "gfx_art.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "scenario_compile.h"
#include "scenario_source.h"
#include "shell/battle_goal.h"
#include "shell/settings.h"
#include "shell/folder_layout.h"
#include "world/catalogue.h"
#include "world/scenario_file.h"

namespace pf {
namespace {

// The files of the folder as the game ships them, in the order they are laid out.
class Shipment {
 public:
  void Add(const std::string& relative, std::vector<uint8_t> bytes, ShippedOwner owner = ShippedOwner::kGame) {
    ShippedFile f;
    f.path = relative;
    f.owner = owner;
    f.hash = ContentHash(bytes);
    f.bytes = std::move(bytes);
    files_.push_back(std::move(f));
  }
  void AddText(const std::string& relative, const std::string& text) {
    Add(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
  bool AddPng(const std::string& relative, const Picture& picture, std::string* error,
              ShippedOwner owner = ShippedOwner::kGame) {
    std::vector<uint8_t> png;
    if (!EncodePng(picture, &png, error)) {
      *error = relative + ": " + *error;
      return false;
    }
    Add(relative, std::move(png), owner);
    return true;
  }
  const std::vector<ShippedFile>& Files() const { return files_; }

 private:
  std::vector<ShippedFile> files_;
};

// The ten labels of the menu's first column. Each starts with a space so that the
// bullet drawn at the label's own x stands clear of the text; the tenth row selects
// nothing, so it carries a reminder of the key for the user folder.
std::string MenuText(const FrontPageArt& front) {
  std::string text;
  for (int k = 1; k <= 9; ++k) text += " " + std::to_string(k) + " " + front.titles[k - 1] + "\n";
  text += "   (key 0: user folder)\n";
  return text;
}

// The 27 names as the menu shows them, one a line in menu order: the window's title
// names the battle with them.
std::string NamesText(const FrontPageArt& front) {
  std::string text;
  for (const std::string& title : front.titles) text += title + "\n";
  return text;
}

using Counters = std::vector<std::pair<int, Picture>>;

bool AddCounters(Shipment& out, const std::string& userstuff, const Counters& counters, std::string* error,
                 ShippedOwner owner = ShippedOwner::kGame) {
  for (const auto& [code, picture] : counters)
    if (!out.AddPng(userstuff + "/chit" + std::to_string(code) + ".png", picture, error, owner)) return false;
  return true;
}

bool AddCatalogue(Shipment& out, const FrontPageArt& front, std::string* error) {
  for (const std::string& name : CatalogueNames()) {
    const Picture picture = CataloguePicture(name, front);
    if (picture.width == 0) {
      *error = name + ": the asset generator has no drawing for this picture";
      return false;
    }
    if (!out.AddPng("gfx/" + name, picture, error)) return false;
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

bool LayOut(const std::string& dir, const std::vector<ShippedFile>& files, std::string* error, AssetReport* report) {
  LayoutReport layout;
  const bool ok = LayOutFolder(dir, files, &layout, error);
  *report = {layout.written, layout.unchanged, layout.kept, layout.newlyKept, RepairedFilesMessage(layout)};
  return ok;
}

}  // namespace

bool MakeAssets(const std::string& dir, const std::string& scenarioDir, std::string* error, AssetReport* report) {
  AssetReport ignored;
  if (!report) report = &ignored;
  *report = AssetReport{};
  std::vector<ScenarioSource> sources;
  if (!LoadScenarioSources(scenarioDir, &sources, error)) return false;
  FrontPageArt front;
  std::vector<Compiled> scenarios;
  std::vector<ScenarioGoal> goals;
  auto world = std::make_unique<World>();
  for (const ScenarioSource& source : sources) {
    Compiled c;
    c.index = source.index;
    if (!CompileScenario(source, world.get(), &c.board, &c.info, error)) return false;
    c.data = EncodeScenario(*world);
    front.titles.push_back(source.title);
    goals.push_back({source.turns, source.places});
    if (c.index == kTitleScene) front.titleBoard = c.board;
    if (c.index == kMenuScene) front.menuBoard = c.board;
    scenarios.push_back(std::move(c));
  }

  Shipment out;
  if (!AddCatalogue(out, front, error)) return false;
  out.AddText("gfx/values.txt", kFreshSettings);
  out.AddText("modules/menu.txt", MenuText(front));
  out.AddText("modules/names.txt", NamesText(front));
  out.AddText("modules/goals.txt", GoalsFileText(goals));
  Counters counters;
  for (int code : CounterCodes()) counters.emplace_back(code, CounterPicture(code));
  for (const Compiled& c : scenarios) {
    const std::string userstuff = ScenarioFolder(c.index) + "/userstuff";
    if (!out.AddPng(userstuff + "/baseboard.png", c.board, error) ||
        !out.AddPng(userstuff + "/info.png", c.info, error) || !AddCounters(out, userstuff, counters, error))
      return false;
    out.Add(userstuff + "/savedata.dat", c.data);
  }
  // The user folder starts with a board and counters; from then on it is the player's.
  if (!out.AddPng("userstuff/baseboard.png", UserFolderBoard(), error, ShippedOwner::kUser) ||
      !AddCounters(out, "userstuff", counters, error, ShippedOwner::kUser))
    return false;
  return LayOut(dir, out.Files(), error, report);
}

bool LayOutFrom(const std::string& dir, const std::string& dataDir, std::string* error, AssetReport* report) {
  AssetReport ignored;
  std::vector<ShippedFile> files;
  return ShippedFilesOf(dataDir, &files, error) && LayOut(dir, files, error, report ? report : &ignored);
}

std::string DefaultScenarioDir() { return PF_SCENARIO_DIR; }

}  // namespace pf
