#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct World;

// The turn file (turn.dat) holds TurnTable, 5 by 5 integers written row by row:
// exactly 100 bytes, nothing more or less.
using TurnCells = std::array<std::array<int32_t, 5>, 5>;
constexpr size_t kTurnFileSize = sizeof(int32_t) * 5 * 5;

// Decodes a turn file into *out. Any length other than 100 bytes is refused with a
// message naming the file and its length; `fileName` only serves the message.
bool DecodeTurnFile(const std::vector<uint8_t>& bytes, const std::string& fileName, TurnCells* out,
                    std::string* error);

std::vector<uint8_t> EncodeTurnFile(const TurnCells& cells);

// TurnTable as the next save writes it: the turn counters in row 1, every other cell as
// it stands (zero unless a loaded turn file held something there).
TurnCells TurnTableToSave(const World& w);

// Puts a decoded turn file into TurnTable and the three turn counters.
void ApplyTurnFile(const TurnCells& cells, World& w);

}  // namespace pf
