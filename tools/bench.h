#pragma once
#include <string>

namespace pf {

// Runs the benchmarks on the program folder and prints one line per figure:
// "bench NAME median_ms=X", with " reference_ms=Y ratio=R" where a plain version exists,
// and last the peak memory of the run. `only`: run just the benchmark of that name.
int RunBenchmarks(const std::string& programDir, const std::string& only = "");

}  // namespace pf
