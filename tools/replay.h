#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pf {

struct ReplayResult {
  bool ok = false;
  std::string error;   // why the run failed, when it did
  int64_t frames = 0;  // frames shown
  uint64_t stateHash = 0;
  int32_t rngState = 0;  // the generator's state at the end
  std::vector<std::pair<std::string, uint64_t>> shots;  // each marked frame's pixel digest
};

constexpr int64_t kDefaultFrameBudget = 200000;

// Plays the game in programDir from start-up with the scripted input in scriptPath,
// writing the screenshots the script asks for into shotsDir (none when empty).
// The tool's and the tests' report of a run: one "shot NAME DIGEST" line per marked
// frame, then "frames N", "rng S" (the generator's state, decimal) and "state-hash H".
std::string ReplayReport(const ReplayResult& r);

ReplayResult RunReplay(const std::string& scriptPath, const std::string& programDir, const std::string& shotsDir,
                       int64_t frameBudget = kDefaultFrameBudget);

}  // namespace pf
