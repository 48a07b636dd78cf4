/*
 * Turns a scenario index into its menu label: index 13 gives "B3".
 */
#include "battle_maps.h"

namespace pf {

std::string SlotLabel(int index) {
  return std::string(1, static_cast<char>('A' + index / 10)) + std::to_string(index % 10);
}

}  // namespace pf
