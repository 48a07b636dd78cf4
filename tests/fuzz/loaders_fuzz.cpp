// libFuzzer entry point over the layer, scenario and turn file decoders.
#include "loaders_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::fuzz::RunLoaders(data, size);
  return 0;
}
