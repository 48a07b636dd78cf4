#pragma once
// The fuzzer's starting files, made in code: small valid scenario files and saved games,
// a turn file, a layer's worth of escapes and runs, and a battle's statistics.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "shell/stats_file.h"
#include "world/scenario_file.h"
#include "world/turn_file.h"

namespace pf::fuzz {

inline std::vector<uint8_t> Tokens(std::initializer_list<int32_t> tokens) {
  ByteWriter w;
  for (int32_t t : tokens) w.WriteInt32(t);
  return std::move(w.Bytes());
}

inline std::vector<std::pair<std::string, std::vector<uint8_t>>> SeedFiles() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  auto w = std::make_unique<World>();
  seeds.emplace_back("empty-battle.dat", EncodeScenario(*w));

  // A small battle: a few units of both sides with every attribute, terrain of each class,
  // a value of 254 and names.
  const int32_t codes[] = {1, 2, 13, 101, 102, 115};
  for (int i = 0; i < 6; ++i) {
    const int x = 100 + 90 * i, y = 80 + 60 * i;
    w->UnitCodeLayer.Write(x, y) = codes[i];
    w->StrengthLayer.Write(x, y) = 3 + i;
    w->StatusLayer.Write(x, y) = i % 4;
    w->FiredLayer.Write(x, y) = i % 2;
    w->ArmorLayer.Write(x, y) = i % 3;
    w->AntiArmorLayer.Write(x, y) = i % 2;
    w->ShakenLayer.Write(x, y) = i % 3;
    w->MoveLeftLayer.Write(x, y) = i == 2 ? 254 : 60 + i;
    w->MoveFullLayer.Write(x, y) = 120;
  }
  const int32_t terrain[] = {201, 202, 203, 204, 205, 206, 207, 209, 310, 370, 400};
  for (int i = 0; i < 11; ++i) {
    w->TerrainLayer.Write(50 + 60 * i, 300) = terrain[i];
    w->TerrainLayer.Write(50 + 60 * i, 301) = terrain[i];
  }
  w->HqRadius = 100;
  w->HqBonus = 35;
  for (int i = 0; i < kNamesPerSide; ++i) {
    w->FriendlyNames[i] = "Friendly " + std::to_string(i + 1);
    w->EnemyNames[i] = "Enemy " + std::to_string(i + 101);
  }
  seeds.emplace_back("small-battle.dat", EncodeScenario(*w));

  w->TurnNumber = 3;
  w->FriendlyTopTurns = 1;
  seeds.emplace_back("turn.dat", EncodeTurnFile(TurnTableToSave(*w)));
  seeds.emplace_back("layer-pieces.dat", Tokens({7, 254, 254, 254, 7, 254, 13, 5, 42, 254, 13, 1, 13, 254, 13, 0}));

  // Two turns with shots of every kind, of sure, even and hopeless chances, and a turn under way.
  BattleStatistics stats;
  stats.start = {2, -10, {{{6, 30, 1}, {7, 35, 0}}}};
  for (int turn = 3; turn <= 4; ++turn) {
    TurnStats t{{turn, 5 * turn, {{{6, 28, 1}, {6, 30, 1}}}}, {}};
    for (SideShots& s : t.shots) {
      s.direct = 2, s.opportunity = 2, s.hits = 2;
      s.byClass[0] = s.byClass[kChanceClasses - 1] = 1;
      s.byClass[ChanceClassOf(turn - 4)] += 2;
    }
    stats.turns.push_back(t);
  }
  stats.underWay[kYourSide] = stats.turns[0].shots[kYourSide];
  seeds.emplace_back("stats.dat", EncodeStatistics(stats, SavedGameDigest({}, {})));
  return seeds;
}

}  // namespace pf::fuzz
