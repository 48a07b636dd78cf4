#pragma once
#include <string>

namespace pf {

// Runs the benchmarks on the program folder and prints one line per figure:
// "bench NAME median_ms=X", with " reference_ms=Y ratio=R" where a plain version exists.
int RunBenchmarks(const std::string& programDir);

}  // namespace pf
