/*
 * Turn files are 25 int32 values written row by row. Decoding checks the exact length before
 * reading, so no read can run short. On disk the three turn counters sit in row 1 of TurnTable:
 * saving writes them into cells [1][1..3] and loading reads them back from the same cells, so a
 * save and load returns the same counters.
 */
#include "world/turn_file.h"

#include "platform/files.h"
#include "world/world.h"

namespace pf {

bool DecodeTurnFile(const std::vector<uint8_t>& bytes, const std::string& fileName, TurnCells* out,
                    std::string* error) {
  if (bytes.size() != kTurnFileSize) {
    *error = fileName + ": " + std::to_string(bytes.size()) + " bytes, but a turn file is exactly " +
             std::to_string(kTurnFileSize) + " bytes (25 numbers)";
    return false;
  }
  ByteReader reader(bytes);
  for (auto& row : *out)
    for (int32_t& cell : row) cell = reader.ReadInt32();
  return true;
}

std::vector<uint8_t> EncodeTurnFile(const TurnCells& cells) {
  ByteWriter writer;
  for (const auto& row : cells)
    for (int32_t cell : row) writer.WriteInt32(cell);
  return std::move(writer.Bytes());
}

TurnCells TurnTableToSave(const World& w) {
  TurnCells cells = w.TurnTable;
  // These cells are overwritten here whatever TurnTable held in them.
  cells[1][1] = w.TurnNumber;
  cells[1][2] = w.FriendlyTopTurns;
  cells[1][3] = w.EnemyTopTurns;
  return cells;
}

void ApplyTurnFile(const TurnCells& cells, World& w) {
  w.TurnTable = cells;
  // TurnTable keeps these cells too, so the next save writes the same values unless the counters
  // change.
  w.TurnNumber = cells[1][1];
  w.FriendlyTopTurns = cells[1][2];
  w.EnemyTopTurns = cells[1][3];
}

}  // namespace pf
