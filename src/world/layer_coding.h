#pragma once
#include "platform/files.h"
#include "world/world.h"

namespace pf {

constexpr int32_t kEscapeToken = 254;
constexpr int32_t kRunMarker = 13;

// Decodes one run-length coded layer, overwriting every cell. A run whose count is 0 or
// less never ends, so the rest of that layer reads as zeros. Running out of bytes leaves
// reader.Short() set; the caller decides what that means.
void ReadLayer(ByteReader& reader, Layer& layer);

// Codes one layer: values of 0 or less join a zero run (254, 13, n), 254 is written as
// 254, 254, every other value as itself. The exact inverse of ReadLayer.
void WriteLayer(ByteWriter& writer, const Layer& layer);

}  // namespace pf
