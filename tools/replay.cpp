/*
 * Runs a scripted game with no window and gathers what it produced. The script file is read and
 * parsed, a HeadlessPlatform feeds its commands to a Game that RunGame drives, and callbacks let
 * rng and check commands reach the world mid-run. RunReplay returns a ReplayResult, which
 * ReplayReport turns into the text report.
 */
#include "replay.h"

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "platform/files.h"
#include "platform/headless_platform.h"
#include "shell/game.h"
#include "shell/run_game.h"

namespace pf {

ReplayResult RunReplay(const std::string& scriptPath, const std::string& programDir, const std::string& shotsDir,
                       int64_t frameBudget, bool digestEveryFrame) {
  ReplayResult result;
  std::vector<uint8_t> bytes;
  // A read or parse failure returns at once, with ok false and only the error filled.
  if (!ReadWholeFile(scriptPath, &bytes, &result.error)) return result;
  std::vector<ScriptCommand> script;
  try {
    script = ParseScript(std::string(bytes.begin(), bytes.end()), scriptPath);
  } catch (const std::runtime_error& e) {
    result.error = e.what();
    return result;
  }
  HeadlessPlatform platform(std::move(script), shotsDir, frameBudget);
  Game game(platform, programDir);
  platform.DigestEveryFrame(digestEveryFrame);
  // Both callbacks capture game and result by reference; they fire only inside RunGame below,
  // while both are still alive.
  platform.OnRngCommand([&game](int32_t state) { game.world.rng.SetState(state); });
  platform.OnCheckCommand([&](const std::string& name) {
    // The world hash leaves out the generator, whose state is recorded separately beside it.
    result.checks.push_back({name, StateHashWithoutRng(game.world), game.world.rng.State(), platform.FramesShown()});
  });
  try {
    // On every failure path the checks recorded so far stay in the result next to the error.
    if (RunGame(game) != 0) {
      result.error = "the game could not start in " + programDir;
      return result;
    }
  } catch (const ScriptFinished&) {
    // The script ran out: the normal end of a replay.
  } catch (const std::runtime_error& e) {
    result.error = e.what();
    return result;
  }
  // Reached when RunGame returned 0 or when the script ran out.
  result.ok = true;
  result.frames = platform.FramesShown();
  result.stateHash = StateHash(game.world);
  result.rngState = game.world.rng.State();
  for (const auto& shot : platform.ShotDigests()) result.shots.emplace_back(shot.name, shot.digest);
  result.frameDigests = platform.FrameDigests();
  for (const auto& turn : platform.ComputerTurns()) result.computerTurns.emplace_back(turn.before, turn.last);
  return result;
}

std::string ReplayReport(const ReplayResult& r) {
  std::string out;
  char line[160];
  for (const auto& [name, digest] : r.shots) {
    std::snprintf(line, sizeof line, "shot %s %016" PRIx64 "\n", name.c_str(), digest);
    out += line;
  }
  for (const ReplayCheck& check : r.checks) {
    // Only the tail of the line goes through the 160-byte buffer; the check name is prepended as a
    // std::string, so a long name is not cut short.
    std::snprintf(line, sizeof line, " world %016" PRIx64 " rng %" PRId32 " frames %" PRId64 "\n", check.worldHash,
                  check.rngState, check.frames);
    out += "check " + check.name + line;
  }
  std::snprintf(line, sizeof line, "frames %" PRId64 "\nrng %" PRId32 "\nstate-hash %016" PRIx64 "\n", r.frames,
                r.rngState, r.stateHash);
  return out + line;
}

}  // namespace pf
