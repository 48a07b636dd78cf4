#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pf {

// What a `check NAME` line of a script saw at its point of the run.
struct ReplayCheck {
  std::string name;
  uint64_t worldHash = 0;  // the state hash without the generator's state
  int32_t rngState = 0;
  int64_t frames = 0;  // frames shown so far
  bool operator==(const ReplayCheck&) const = default;
};

struct ReplayResult {
  bool ok = false;
  std::string error;   // why the run failed, when it did
  int64_t frames = 0;  // frames shown
  uint64_t stateHash = 0;
  int32_t rngState = 0;  // the generator's state at the end
  std::vector<std::pair<std::string, uint64_t>> shots;  // each marked frame's pixel digest
  std::vector<ReplayCheck> checks;                      // in script order
  std::vector<uint64_t> frameDigests;  // every frame's pixel digest, when asked for
  // The frames of each computer's turn played or watched again: frames before+1 .. last.
  std::vector<std::pair<int64_t, int64_t>> computerTurns;
};

constexpr int64_t kDefaultFrameBudget = 200000;

// Plays the game in programDir from start-up with the scripted input in scriptPath,
// writing the screenshots the script asks for into shotsDir (none when empty).
// The tool's and the tests' report of a run: one "shot NAME DIGEST" line per marked
// frame, one "check NAME world W rng S frames N" line per check, then "frames N", "rng S"
// (the generator's state, decimal) and "state-hash H".
std::string ReplayReport(const ReplayResult& r);

// `digestEveryFrame`: the result keeps the pixel digest of every frame shown.
ReplayResult RunReplay(const std::string& scriptPath, const std::string& programDir, const std::string& shotsDir,
                       int64_t frameBudget = kDefaultFrameBudget, bool digestEveryFrame = false);

}  // namespace pf
