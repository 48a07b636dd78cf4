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

// Who a file belongs to once it is on disk.
enum class Owner {
  kGame,    // laid out again whenever it is missing or differs from what is written here
  kPlayer,  // written only when missing: the player may have changed it
};

// Writes the program folder's files, each only where it is needed, and counts them.
class Layout {
 public:
  Layout(std::string dir, AssetReport* report) : dir_(std::move(dir)), report_(report) {}

  std::string Path(const std::string& relative) const { return JoinPath(dir_, relative); }

  bool Put(const std::string& relative, const std::vector<uint8_t>& bytes, Owner owner, std::string* error) {
    const std::string path = Path(relative);
    std::error_code ec;
    if (owner == Owner::kPlayer && std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
      ++report_->kept;
      return true;
    }
    std::vector<uint8_t> old;
    std::string ignored;
    if (ReadWholeFile(path, &old, &ignored) && old == bytes) {
      ++report_->unchanged;
      return true;
    }
    // Replaced in one step, so a game running from the folder never reads half a file;
    // not synced to disk, since whatever a power cut loses is laid out again next time.
    if (!WriteFileAtomic(path, bytes, error, /*syncToDisk=*/false)) return false;
    ++report_->written;
    return true;
  }

  bool PutText(const std::string& relative, const std::string& text, Owner owner, std::string* error) {
    return Put(relative, std::vector<uint8_t>(text.begin(), text.end()), owner, error);
  }

  bool PutPng(const std::string& relative, const Picture& picture, Owner owner, std::string* error) {
    std::vector<uint8_t> png;
    if (!EncodePng(picture, &png, error)) {
      *error = Path(relative) + ": " + *error;
      return false;
    }
    return Put(relative, png, owner, error);
  }

 private:
  std::string dir_;
  AssetReport* report_;
};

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

bool WriteCounters(Layout& out, const std::string& userstuff, const Counters& counters, Owner owner,
                   std::string* error) {
  for (const auto& [code, picture] : counters)
    if (!out.PutPng(userstuff + "/chit" + std::to_string(code) + ".png", picture, owner, error)) return false;
  return true;
}

bool WriteCatalogue(Layout& out, const FrontPageArt& front, std::string* error) {
  for (const std::string& name : CatalogueNames()) {
    const Picture picture = CataloguePicture(name, front);
    if (picture.width == 0) {
      *error = name + ": the asset generator has no drawing for this picture";
      return false;
    }
    if (!out.PutPng("gfx/" + name, picture, Owner::kGame, error)) return false;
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

bool MakeAssets(const std::string& dir, const std::string& scenarioDir, std::string* error, AssetReport* report) {
  AssetReport ignored;
  if (!report) report = &ignored;
  *report = AssetReport{};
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

  Layout out(dir, report);
  if (!MakeFolder(out.Path("gfx"), error) || !WriteCatalogue(out, front, error)) return false;
  // The player's settings once there are any.
  if (!out.PutText("gfx/values.txt", kSettings, Owner::kPlayer, error)) return false;
  if (!MakeFolder(out.Path("modules"), error)) return false;
  if (!out.PutText("modules/menu.txt", MenuText(front), Owner::kGame, error)) return false;

  // The scenario folders hold the game's files; the saved games next to them (save.dat,
  // turn.dat) are never written here.
  Counters counters;
  for (int code : CounterCodes()) counters.emplace_back(code, CounterPicture(code));
  for (const Compiled& c : scenarios) {
    const std::string userstuff = ScenarioFolder(c.index) + "/userstuff";
    if (!MakeFolder(out.Path(userstuff), error)) return false;
    if (!out.PutPng(userstuff + "/baseboard.png", c.board, Owner::kGame, error) ||
        !out.PutPng(userstuff + "/info.png", c.info, Owner::kGame, error) ||
        !WriteCounters(out, userstuff, counters, Owner::kGame, error) ||
        !out.Put(userstuff + "/savedata.dat", c.data, Owner::kGame, error))
      return false;
  }

  // The user folder is the player's own: what it lacks is put in, nothing is replaced.
  const std::string userFolder = "userstuff";
  return MakeFolder(out.Path(userFolder), error) &&
         out.PutPng(userFolder + "/baseboard.png", UserFolderBoard(), Owner::kPlayer, error) &&
         WriteCounters(out, userFolder, counters, Owner::kPlayer, error);
}

}  // namespace pf
