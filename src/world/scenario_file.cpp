/*
 * Reads and writes scenario and saved-game files laid out as ten run-length coded layers, then two
 * int32 HQ values, then thirty fixed-width names. DecodeScenario fills a ScenarioData and stops at
 * the first part that ends early. For a layer it walks that layer's bytes again from its start
 * with WhereLayerEnds to name the exact spot. Only ApplyScenario copies decoded data into the
 * world, so a failed decode leaves the world as it was. EncodeScenario writes the same order from
 * FileOrderLayers.
 */
#include "world/scenario_file.h"

#include "platform/files.h"
#include "world/layer_coding.h"

namespace pf {

// Messages index this by layer number, so it must keep the order of FileOrderLayers.
const char* const kLayerNames[kLayerCount] = {"unit code", "strength", "status",    "fired",     "armour",
                                              "terrain",   "shaken",   "move left", "move full", "anti-armour"};

namespace {

std::string Cell(int i) {
  // Cells are counted x-major: index 2*kLayerHeight+5 is column 2, row 5.
  return "column " + std::to_string(i / kLayerHeight) + ", row " + std::to_string(i % kLayerHeight);
}

// Walks the tokens of a layer that runs out of bytes to say where and how it ends:
// between two cells, after an escape 254, or after 254, 13 with no run length.
std::string WhereLayerEnds(const std::vector<uint8_t>& bytes, size_t start) {
  // A fresh reader over the same bytes retraces ReadLayer's steps without writing any cell.
  ByteReader reader(bytes.data() + start, bytes.size() - start);
  auto remaining = [&] { return reader.Size() - reader.Position(); };
  std::string where;
  int i = 0;
  while (i < kLayerCells) {
    if (remaining() < 4) {
      where = "where the value of " + Cell(i) + " should be";
      break;
    }
    if (reader.ReadInt32() != kEscapeToken) {
      ++i;
      continue;
    }
    if (remaining() < 4) {
      where = "inside an escape: the 254 at " + Cell(i) + " has no second number";
      break;
    }
    if (reader.ReadInt32() != kRunMarker) {
      ++i;
      continue;
    }
    if (remaining() < 4) {
      where = "inside a zero run: the 254, 13 at " + Cell(i) + " has no run length";
      break;
    }
    const int32_t n = reader.ReadInt32();
    // This follows ReadLayer: a count of 0 or less, or one that reaches the layer's end, ends the
    // layer.
    i = n >= 1 && n < kLayerCells - i ? i + n : kLayerCells;
  }
  // Fewer than 4 bytes left means the file ended inside an int32.
  const size_t stray = remaining();
  if (stray == 1) where += " (the file's last byte is only part of a number)";
  if (stray > 1) where += " (the file's last " + std::to_string(stray) + " bytes are only part of a number)";
  return where;
}

}  // namespace

bool DecodeScenario(const std::vector<uint8_t>& bytes, const std::string& fileName, ScenarioData* out,
                    std::string* error) {
  ByteReader reader(bytes);
  const std::string size = std::to_string(bytes.size()) + " bytes in all";
  for (int i = 0; i < kLayerCount; ++i) {
    const size_t start = reader.Position();
    ReadLayer(reader, out->layers[i]);
    // When this fails, out already holds part of the file, which is why the world is filled only
    // by ApplyScenario.
    if (reader.Short()) {
      *error = fileName + ": the file is cut short: it ends inside the " + kLayerNames[i] + " layer (layer " +
               std::to_string(i + 1) + " of 10), " + WhereLayerEnds(bytes, start) + "; " + size;
      return false;
    }
  }
  out->HqRadius = reader.ReadInt32();
  out->HqBonus = reader.ReadInt32();
  if (reader.Short()) {
    *error = fileName + ": the file is cut short: it ends before the two HQ values, after the ten layers; " + size;
    return false;
  }
  const size_t namesStart = reader.Position();
  for (auto* side : {&out->FriendlyNames, &out->EnemyNames})
    for (std::string& name : *side) name = reader.ReadChars(kNameLength);
  if (reader.Short()) {
    // The count of whole names that fit after the HQ values gives the name the file ends in: two
    // and a half names' worth of bytes make whole 2, reported as name 3 of 30.
    const size_t whole = (bytes.size() - namesStart) / kNameLength;
    *error = fileName + ": the file is cut short: it ends inside the 30 unit names, in name " +
             std::to_string(whole + 1) + " of 30; " + size;
    return false;
  }
  return true;
}

std::vector<uint8_t> EncodeScenario(const World& w) {
  ByteWriter writer;
  // This reserves a starting capacity only; larger files still grow the buffer.
  writer.Bytes().reserve(1 << 20);
  for (const Layer* layer : w.FileOrderLayers()) WriteLayer(writer, *layer);
  writer.WriteInt32(w.HqRadius);
  writer.WriteInt32(w.HqBonus);
  for (const auto* side : {&w.FriendlyNames, &w.EnemyNames})
    for (const std::string& name : *side) {
      // Each name is cut or padded with spaces to exactly kNameLength, so the name fields keep the
      // fixed width that ReadChars expects.
      std::string field = name.substr(0, kNameLength);
      field.resize(kNameLength, ' ');
      writer.WriteChars(field);
    }
  return std::move(writer.Bytes());
}

void ApplyScenario(const ScenarioData& data, World& w) {
  auto layers = w.FileOrderLayers();
  // Whole layers are copied, including any rows below the board.
  for (int i = 0; i < kLayerCount; ++i) *layers[i] = data.layers[i];
  w.HqRadius = data.HqRadius;
  w.HqBonus = data.HqBonus;
  w.FriendlyNames = data.FriendlyNames;
  w.EnemyNames = data.EnemyNames;
}

}  // namespace pf
