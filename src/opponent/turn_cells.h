#pragma once
// What the computer's turn looks at, found in one pass over the board at the start of the
// turn, so that its phases and its stock-taking visit only the cells where something is.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "opponent/phases.h"
#include "world/world.h"

namespace pf::phases {

// Sorted keys of board cells (forward scan order).
class KeySet {
 public:
  const std::vector<int32_t>& keys() const { return keys_; }
  bool Contains(int32_t key) const { return std::binary_search(keys_.begin(), keys_.end(), key); }
  void Append(int32_t key) { keys_.push_back(key); }  // in ascending order only
  void Add(int x, int y) {
    if (x < 0 || x >= kLayerWidth || y < 0 || y >= kRows) return;
    const int32_t key = KeyOf(x, y);
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (it == keys_.end() || *it != key) keys_.insert(it, key);
  }

  // The first key whose place in `order` comes after `place` (-1: from the start), or -1.
  int32_t Next(Order order, int32_t place) const;
  // The same, among the keys inside the box of columns x0..x1 and rows y0..y1.
  int32_t NextInBox(Order order, int32_t place, int x0, int x1, int y0, int y1) const;

 private:
  std::vector<int32_t> keys_;
};

// A cell of the whole layer (all 600 rows) as one number: x * kLayerHeight + y, so that
// ascending numbers run column by column, top to bottom.
constexpr int32_t LayerIndexOf(int x, int y) { return x * kLayerHeight + y; }

// Units only ever appear where a computer move ends, and every move's end is added;
// removed or departed units leave entries behind that read as empty cells. Movement left on
// a cell without a unit (a hand-made file may have it anywhere) only ever makes that cell
// draw in the fire phases; such a cell never gains movement, and loses it when a unit
// passes over it.
//
// A cell is numbered in one of two ways, each where it is needed: the phases' key sets
// use board keys (KeyOf: the board's 566 rows only, so that the distance between two keys
// is the number of board cells a phase's scan passes over, and draws, in between); the
// lists of layer cells use layer indexes (LayerIndexOf), since the turn's stock-taking and
// resets cover the rows under the control bar too.
struct TurnCells {
  KeySet units;       // board cells with a unit code
  // Board cells with a destination code (1 to 12) at the start. Only the computer's units
  // move or appear during its turn, so no other cell ever holds one.
  KeySet destinations;
  KeySet strays;      // board cells with movement left and no unit
  KeySet terrain201;  // destinations of phase 11 (the map does not change during the turn)
  KeySet bonus205;    // bonus ground for phase 2
  // Every cell of the layers that held a unit at the start, the rows under the board too,
  // then the cells where moves ended, in the order they ended.
  std::vector<int32_t> unitCells;
  std::vector<int32_t> moveEnds;
  // Cells without a unit that keep a full movement allowance (only a hand-made file has them).
  std::vector<int32_t> emptyFull;

  // The cells that may hold a unit now: those of the start and the move ends, ascending.
  std::vector<int32_t> UnitCellsNow() const;
};

void FindTurnCells(const World& w, TurnCells& cells);

}  // namespace pf::phases
