#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rng.h"
#include "replay.h"
#include "scratch_folder.h"

namespace pf {
namespace {

// Every NAME.script in this folder is played in a copy of the shipped program folder;
// NAME.expected holds the lines the run must print: a digest of every marked frame, the
// number of frames and the state hash.
std::vector<std::string> ReplayScripts() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PF_SOURCE_DIR "/tests/replay"))
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A replay may save, so it plays in a copy of the folder of its own.
ReplayResult PlayInCopy(const std::string& script) {
  ScratchFolder folder(PF_GAME_DIR);
  if (!folder.Ok()) {
    ReplayResult failed;
    failed.error = folder.Error();
    return failed;
  }
  return RunReplay(script, folder.Dir(), "");
}

class Replay : public ::testing::TestWithParam<std::string> {};

TEST_P(Replay, GivesItsPinnedStateHash) {
  const std::string base = std::string(PF_SOURCE_DIR "/tests/replay/") + GetParam();
  std::ifstream expectedFile(base + ".expected");
  ASSERT_TRUE(expectedFile) << "no " << base << ".expected";
  std::stringstream expected;
  expected << expectedFile.rdbuf();

  const ReplayResult first = PlayInCopy(base + ".script");
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(ReplayReport(first), expected.str());

  const ReplayResult second = PlayInCopy(base + ".script");
  EXPECT_EQ(second.stateHash, first.stateHash) << "the same script must always give the same game";
}

// `rng N` sets the generator before the next frame: a battle frame draws once, so three
// frames later the state is N advanced by three draws, and the report says so.
TEST(ReplayRng, SetsTheGeneratorBeforeTheNextFrame) {
  const std::string script = (std::filesystem::temp_directory_path() / "pixelfront-rng-test.script").string();
  {
    std::ofstream out(script);
    out << "key Enter\nwait 2\nkey 1\nwait 3\nrng 123456789\nwait 3\n";
  }
  const ReplayResult r = PlayInCopy(script);
  std::filesystem::remove(script);
  ASSERT_TRUE(r.ok) << r.error;
  Rng expected;
  expected.SetState(123456789);
  expected.Skip(2 * 3);
  EXPECT_EQ(r.rngState, expected.State());
  EXPECT_NE(ReplayReport(r).find("\nrng " + std::to_string(expected.State()) + "\nstate-hash "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Replay, ::testing::ValuesIn(ReplayScripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pf
