#include "world/scenario_file.h"

#include "platform/files.h"
#include "world/layer_coding.h"

namespace pf {

const char* const kLayerNames[kLayerCount] = {"unit code", "strength", "status",    "fired",     "armour",
                                              "terrain",   "shaken",   "move left", "move full", "anti-armour"};

bool DecodeScenario(const std::vector<uint8_t>& bytes, const std::string& fileName, ScenarioData* out,
                    std::string* error) {
  ByteReader reader(bytes);
  for (int i = 0; i < kLayerCount; ++i) {
    ReadLayer(reader, out->layers[i]);
    if (reader.Short()) {
      *error = fileName + ": the file is cut short: it ends inside the " + kLayerNames[i] + " layer (layer " +
               std::to_string(i + 1) + " of 10, " + std::to_string(bytes.size()) + " bytes in all)";
      return false;
    }
  }
  out->HqRadius = reader.ReadInt32();
  out->HqBonus = reader.ReadInt32();
  if (reader.Short()) {
    *error = fileName + ": the file is cut short: it ends before the two HQ values";
    return false;
  }
  for (auto* side : {&out->FriendlyNames, &out->EnemyNames})
    for (std::string& name : *side) name = reader.ReadChars(kNameLength);
  if (reader.Short()) {
    *error = fileName + ": the file is cut short: it ends inside the 30 unit names";
    return false;
  }
  return true;
}

std::vector<uint8_t> EncodeScenario(const World& w) {
  ByteWriter writer;
  writer.Bytes().reserve(1 << 20);
  for (const Layer* layer : w.FileOrderLayers()) WriteLayer(writer, *layer);
  writer.WriteInt32(w.HqRadius);
  writer.WriteInt32(w.HqBonus);
  for (const auto* side : {&w.FriendlyNames, &w.EnemyNames})
    for (const std::string& name : *side) {
      std::string field = name.substr(0, kNameLength);
      field.resize(kNameLength, ' ');
      writer.WriteChars(field);
    }
  return std::move(writer.Bytes());
}

void ApplyScenario(const ScenarioData& data, World& w) {
  auto layers = w.FileOrderLayers();
  for (int i = 0; i < kLayerCount; ++i) *layers[i] = data.layers[i];
  w.HqRadius = data.HqRadius;
  w.HqBonus = data.HqBonus;
  w.FriendlyNames = data.FriendlyNames;
  w.EnemyNames = data.EnemyNames;
}

}  // namespace pf
