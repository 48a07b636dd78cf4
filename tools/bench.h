#pragma once
#include <optional>
#include <string>

#include "platform/rng.h"

namespace pf {

// The draw kernel that `bench --kernel NAME` names: onebyone, vector4 or vector8; none
// for any other name.
std::optional<DrawChain::Kernel> BenchKernelNamed(const std::string& name);

// Runs the benchmarks on the program folder and prints one line per figure:
// "bench NAME median_ms=X", with " reference_ms=Y ratio=R" where a plain version exists,
// and last the peak memory of the run; first, "bench kernel=NAME", the draw kernel used.
// `only`: run just the benchmark of that name. `kernel`: make every draw chain's draws with
// that kernel instead of the fastest this machine has; an error if the machine lacks it.
int RunBenchmarks(const std::string& programDir, const std::string& only = "",
                  std::optional<DrawChain::Kernel> kernel = std::nullopt);

}  // namespace pf
