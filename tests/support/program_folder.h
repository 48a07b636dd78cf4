#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless_platform.h"
#include "platform/picture.h"
#include "world/catalogue.h"
#include "shell/battle_goal.h"
#include "shell/game.h"
#include "shell/run_game.h"
#include "world/scenario_file.h"

namespace pf::test {

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string error;
  if (!WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()), &error)) throw std::runtime_error(error);
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string error;
  if (!WriteFileAtomic(path, bytes, &error)) throw std::runtime_error(error);
}

inline void WriteSolidPng(const std::string& path, int w, int h, uint32_t argb) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  Picture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(w * h, argb);
  std::string error;
  if (!SavePng(path, p, &error)) throw std::runtime_error(error);
}

// A small program folder made for one test: the whole catalogue as tiny pictures, the
// settings file, a menu file and scenario folders whose scenario file a test chooses.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& name)
      : dir_((std::filesystem::temp_directory_path() / ("pf_test_" + name + "_" + std::to_string(::getpid())))
                 .string()) {
    std::filesystem::remove_all(dir_);
    for (const std::string& picture : CatalogueNames()) WriteSolidPng(Path("gfx/" + picture), 4, 4, 0xFF808080u);
    WriteText(Path("gfx/values.txt"), "0\n0\n0\n0\n0\nY\n");
    WriteText(Path("modules/menu.txt"), "One\nTwo\n");
    // Every shipped folder has its briefings' goals; without them start-up says so.
    WriteText(Path("modules/goals.txt"), GoalsFileText(std::vector<ScenarioGoal>(27, ScenarioGoal{10, {"Hollin"}})));
  }
  ~ProgramFolder() { std::filesystem::remove_all(dir_); }

  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& relative) const { return dir_ + "/" + relative; }

  // Puts a scenario folder with the world's layers, HQ values and names as its file.
  void AddScenario(int index, const World& w) {
    const std::string userstuff = Path(ScenarioFolder(index) + "/userstuff/");
    WriteBytes(userstuff + "savedata.dat", EncodeScenario(w));
    WriteSolidPng(userstuff + "baseboard.png", 800, 566, 0xFF206020u);
    for (int code : CounterCodes()) WriteSolidPng(userstuff + "chit" + std::to_string(code) + ".png", 25, 25, 0xFF2040C0u);
    WriteSolidPng(userstuff + "info.png", 100, 20, 0xFFC0C000u);
  }

 private:
  std::string dir_;
};

// Runs the program in a folder with a script until the script ends or the program quits.
struct ScriptedRun {
  // `catalogue`: the pictures already being decoded, as the game's window start does it.
  ScriptedRun(const std::string& dir, const std::string& script, CatalogueInAdvance* catalogue = nullptr)
      : platform(ParseScript(script, "test script"), "", 100000), game(platform, dir) {
    game.catalogueAhead = catalogue;
    try {
      exitCode = RunGame(game);
      quit = true;
    } catch (const ScriptFinished&) {
    }
    // The run is over, as a process that ends: the next run in the folder is no second game.
    game.runningMark.reset();
  }
  HeadlessPlatform platform;
  Game game;
  int exitCode = -1;
  bool quit = false;  // the program ended by itself (Escape on a front screen)
  World& world() { return game.world; }
};

}  // namespace pf::test
