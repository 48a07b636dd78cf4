#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay.h"

namespace pf {
namespace {

// Every NAME.script in this folder is played in the program folder the build lays out;
// NAME.expected holds the lines the run must print: a digest of every marked frame, the
// number of frames and the state hash.
std::vector<std::string> ReplayScripts() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PF_SOURCE_DIR "/tests/replay"))
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Replay : public ::testing::TestWithParam<std::string> {};

TEST_P(Replay, GivesItsPinnedStateHash) {
  const std::string base = std::string(PF_SOURCE_DIR "/tests/replay/") + GetParam();
  std::ifstream expectedFile(base + ".expected");
  ASSERT_TRUE(expectedFile) << "no " << base << ".expected";
  std::stringstream expected;
  expected << expectedFile.rdbuf();

  const ReplayResult first = RunReplay(base + ".script", PF_GAME_DIR, "");
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(ReplayReport(first), expected.str());

  const ReplayResult second = RunReplay(base + ".script", PF_GAME_DIR, "");
  EXPECT_EQ(second.stateHash, first.stateHash) << "the same script must always give the same game";
}

INSTANTIATE_TEST_SUITE_P(Scripts, Replay, ::testing::ValuesIn(ReplayScripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pf
