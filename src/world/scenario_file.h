#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/world.h"

namespace pf {

// The content of a scenario data file (savedata.dat) or saved game (save.dat): ten
// layers in file order, the two HQ values and the thirty unit names.
struct ScenarioData {
  std::array<Layer, kLayerCount> layers;
  int32_t HqRadius = 0;
  int32_t HqBonus = 0;
  std::array<std::string, kNamesPerSide> FriendlyNames;
  std::array<std::string, kNamesPerSide> EnemyNames;
};

// Names of the layers in file order, for messages.
extern const char* const kLayerNames[kLayerCount];

// Decodes a whole scenario or saved-game file into *out. A file that ends before its
// last name is refused with a message saying where it ends; bytes after the last name
// are ignored. `fileName` only serves the message.
bool DecodeScenario(const std::vector<uint8_t>& bytes, const std::string& fileName, ScenarioData* out,
                    std::string* error);

// Codes the world's ten layers, HQ values and names in the same layout.
std::vector<uint8_t> EncodeScenario(const World& w);

// Puts decoded content into the world: every cell of the ten layers, the HQ values and names.
void ApplyScenario(const ScenarioData& data, World& w);

}  // namespace pf
