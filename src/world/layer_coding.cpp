#include "world/layer_coding.h"

#include <algorithm>
#include <cstring>

namespace pf {

void ReadLayer(ByteReader& reader, Layer& layer) {
  // Cells are stored x-major, which is exactly the order the file lists them in.
  int32_t* cell = layer.WriteData();
  int i = 0;
  while (i < kLayerCells) {
    const int32_t v = reader.ReadInt32();
    if (reader.Short()) {
      // Nothing more to read: the rest of the layer is zero.
      std::memset(cell + i, 0, sizeof(int32_t) * (kLayerCells - i));
      return;
    }
    if (v != kEscapeToken) {
      cell[i++] = v;
      continue;
    }
    const int32_t w = reader.ReadInt32();
    if (w != kRunMarker) {
      cell[i++] = w;
      continue;
    }
    // A run of n zeros starting here; n of 0 or less never ends within the layer.
    const int64_t n = reader.ReadInt32();
    const int64_t length = n >= 1 ? std::min<int64_t>(n, kLayerCells - i) : kLayerCells - i;
    // memset rather than a fill loop, which sanitizer builds would check cell by cell.
    std::memset(cell + i, 0, sizeof(int32_t) * length);
    i += static_cast<int>(length);
  }
}

void WriteLayer(ByteWriter& writer, const Layer& layer) {
  const int32_t* cell = layer.Data();
  int32_t run = 0;
  for (int i = 0; i < kLayerCells; ++i) {
    const int32_t v = cell[i];
    if (v <= 0) {
      ++run;
      continue;
    }
    if (run > 0) {
      writer.WriteInt32(kEscapeToken);
      writer.WriteInt32(kRunMarker);
      writer.WriteInt32(run);
      run = 0;
    }
    if (v == kEscapeToken) writer.WriteInt32(kEscapeToken);
    writer.WriteInt32(v);
  }
  if (run > 0) {
    writer.WriteInt32(kEscapeToken);
    writer.WriteInt32(kRunMarker);
    writer.WriteInt32(run);
  }
}

}  // namespace pf
