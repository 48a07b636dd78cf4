#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "replay.h"
#include "scratch_folder.h"

namespace pf::test {

// Plays a script's text from start-up in a fresh copy of the shipped program folder, so
// that nothing the game writes (saves, settings) reaches another run. `lookAtFolder`, when
// given, sees the copy after the run, before it is removed.
inline ReplayResult PlayScriptInCopy(const std::string& script, bool digestEveryFrame = false,
                                     const std::function<void(const std::string&)>& lookAtFolder = {}) {
  ScratchFolder folder(PF_GAME_DIR);
  if (!folder.Ok()) {
    ReplayResult failed;
    failed.error = folder.Error();
    return failed;
  }
  const std::string path = folder.Dir() + "/test.script";
  std::ofstream(path) << script;
  ReplayResult r = RunReplay(path, folder.Dir(), "", kDefaultFrameBudget, digestEveryFrame);
  if (lookAtFolder) lookAtFolder(folder.Dir());
  return r;
}

// The check of that name a replay printed (a test failure when there is none).
inline const ReplayCheck& CheckNamed(const ReplayResult& r, const std::string& name) {
  for (const ReplayCheck& c : r.checks)
    if (c.name == name) return c;
  static const ReplayCheck none;
  ADD_FAILURE() << "no check " << name;
  return none;
}

}  // namespace pf::test
