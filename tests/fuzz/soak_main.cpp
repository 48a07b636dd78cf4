// The rules soak: `simulate` built with AddressSanitizer and UBSan, and battles that only
// a hand-made file could hold.
//   simulate_soak hostile DIR N   writes N such battles as DIR/hostile-<i>.dat
//   simulate_soak ARGS...         pixelfront-tool simulate ARGS...
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "simulate.h"
#include "world/scenario_file.h"

namespace {

// Units packed by the edges and in the control-bar rows, extreme and negative values in
// every layer, walls and terrain 201 and 205 at the edges, extreme HQ values.
std::unique_ptr<pf::World> HostileBattle(uint32_t seed) {
  std::mt19937 g(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  const int32_t values[] = {kMin, kMin + 1, -1000, -1, 0, 1, 2, 20, 51, 141, 301, 1000, 100000, kMax - 1, kMax};
  auto value = [&] { return values[pick(0, std::size(values) - 1)]; };
  auto w = std::make_unique<pf::World>();
  auto edge = [&](int last) {
    switch (pick(0, 3)) {
      case 0: return pick(0, 13);
      case 1: return pick(last - 13, last);
      default: return pick(0, last);
    }
  };
  for (int i = 0; i < 60; ++i) {
    const int x = edge(799), y = pick(0, 4) == 0 ? pick(566, 599) : edge(565);
    const int32_t codes[] = {1, pick(2, 15), pick(101, 115), pick(101, 115), pick(112, 114), 100, 116, 99, -5, 150, 200};
    w->UnitCodeLayer.Write(x, y) = codes[pick(0, std::size(codes) - 1)];
    for (pf::Layer* layer : {&w->StrengthLayer, &w->StatusLayer, &w->FiredLayer, &w->ArmorLayer, &w->AntiArmorLayer,
                             &w->ShakenLayer, &w->MoveLeftLayer, &w->MoveFullLayer})
      layer->Write(x, y) = pick(0, 2) ? pick(0, 3) : value();
    if (pick(0, 1)) w->MoveLeftLayer.Write(x, y) = value();
  }
  for (int i = 0; i < 400; ++i) {
    const int32_t terrain[] = {201, 205, 202, 207, 209, 300, 358, 380, 398, 400, kMax, kMin, -1};
    w->TerrainLayer.Write(edge(799), edge(599)) = terrain[pick(0, std::size(terrain) - 1)];
  }
  for (int i = 0; i < 40; ++i) w->MoveLeftLayer.Write(pick(0, 799), pick(0, 599)) = value();
  w->HqRadius = value();
  w->HqBonus = value();
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "hostile") {
    const int n = std::stoi(argv[3]);
    for (int i = 1; i <= n; ++i) {
      const std::string path = pf::JoinPath(argv[2], "hostile-" + std::to_string(i) + ".dat");
      std::string error;
      if (!pf::WriteFileAtomic(path, pf::EncodeScenario(*HostileBattle(static_cast<uint32_t>(i))), &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
      }
    }
    return 0;
  }
  return pf::SimulateCommand(std::vector<std::string>(argv + 1, argv + argc));
}
