#pragma once
// The colours of a battle map, one palette per season of the scenario's map.
#include <cstdint>

#include "scenario_source.h"

namespace pf {

struct Palette {
  uint32_t fields[6];
  uint32_t hedge, tint, crest;
  uint32_t woods, woodsEdge, crowns[3];
  uint32_t marsh, reeds;
  uint32_t bank, water, shallow;
  uint32_t roadEdge, road, track;
  uint32_t bridge, townGround, outline;
  uint32_t roofs[4];
  uint32_t orchardGround, stone, rock;
  uint32_t labelInk, labelHalo, frame;
};

const Palette& PaletteOf(MapStyle style);

}  // namespace pf
