#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "program_folder.h"
#include "platform/headless_platform.h"
#include "shell/game.h"
#include "world/scenario_file.h"

namespace pf::test {

// The running test's name, to give each test a save folder of its own.
inline std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// A program folder holding only what saving and loading need: the userstuff folder of
// scenario 1. The game in it has scenario 1 open.
class SaveFolder {
 public:
  // In the temporary folder, or under `base` when one is given.
  explicit SaveFolder(const std::string& name, std::filesystem::path base = std::filesystem::temp_directory_path())
      : dir_((base / ("pf_save_" + name + "_" + std::to_string(::getpid()))).string()) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(Userstuff());
    std::filesystem::permissions(dir_, std::filesystem::perms(0755));
  }
  ~SaveFolder() { std::filesystem::remove_all(dir_); }
  SaveFolder(const SaveFolder&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string Userstuff() const { return dir_ + "/modules/module1/userstuff"; }
  std::string SavePath() const { return Userstuff() + "/save.dat"; }
  std::string TurnPath() const { return Userstuff() + "/turn.dat"; }

  // A game with scenario 1 open in this folder, on a platform of its own when given (one
  // whose script answers a question).
  std::unique_ptr<Game> NewGame(HeadlessPlatform* platform = nullptr) {
    auto g = std::make_unique<Game>(platform ? *platform : platform_, dir_);
    g->world.ScenarioIndex = 1;
    return g;
  }

  // The names of the files in the userstuff folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Userstuff())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string dir_;
  HeadlessPlatform platform_{{}, "", 1000};
};

inline std::vector<uint8_t> Slurp(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  ReadWholeFile(path, &bytes, &error);
  return bytes;
}

// A busy battle: units of both sides with every attribute set, terrain bands and markers,
// values that need an escape (254), negative cells the file stores as zero, HQ values,
// names with odd bytes and turn counters.
inline void FillBattle(World& w, int seed) {
  for (int i = 0; i < 40; ++i) {
    const int x = (37 * i + 11 * seed) % 770, y = (53 * i + 7 * seed) % 540;
    const int32_t code = i % 2 ? 101 + i % 15 : 1 + i % 15;
    w.UnitCodeLayer.Write(x, y) = code;
    w.StrengthLayer.Write(x, y) = 1 + (i + seed) % 9;
    w.StatusLayer.Write(x, y) = i % 4;
    w.FiredLayer.Write(x, y) = i % 2;
    w.ArmorLayer.Write(x, y) = i % 3;
    w.AntiArmorLayer.Write(x, y) = i % 5;
    w.ShakenLayer.Write(x, y) = i % 3;
    w.MoveLeftLayer.Write(x, y) = i == 3 ? 254 : i == 5 ? -15 : 10 * i + seed;
    w.MoveFullLayer.Write(x, y) = 120 + seed;
  }
  for (int x = 0; x < 800; ++x)
    for (int y = 200 + seed % 7; y < 230; ++y) w.TerrainLayer.Write(x, y) = x % 3 ? 202 : 400 + seed;
  for (int x = 100; x < 300; x += 2) w.TerrainLayer.Write(x, 100) = 304;
  w.TerrainLayer.Write(400, 300) = 204;
  w.TerrainLayer.Write(799, 599) = 254;
  w.HqRadius = 90 + seed;
  w.HqBonus = 20 + seed;
  for (int i = 0; i < 15; ++i) {
    w.FriendlyNames[i] = "Friend " + std::to_string(i) + " s" + std::to_string(seed);
    w.EnemyNames[i] = "Enemy " + std::to_string(i);
    w.FriendlyNames[i].resize(22, ' ');
    w.EnemyNames[i].resize(22, ' ');
  }
  w.EnemyNames[3][5] = '\xFF';
  w.EnemyNames[4][0] = '\0';
  w.TurnNumber = 4 + seed;
  w.FriendlyTopTurns = 1;
  w.EnemyTopTurns = 2 + seed;
  w.TurnTable[4][4] = -7;
}

}  // namespace pf::test
