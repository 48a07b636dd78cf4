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

// `check NAME` reports the world (its state hash without the generator), the generator
// and the frames shown where the script says: a check before the first frame sees the
// world the game starts with; setting the generator changes only the generator; three
// battle frames later the generator has made three draws more.
TEST(ReplayCheck, ReportsTheWorldTheGeneratorAndTheFramesWhereTheScriptSays) {
  const std::string script = (std::filesystem::temp_directory_path() / "pixelfront-check-test.script").string();
  {
    std::ofstream out(script);
    out << "check start\nkey Enter\nwait 2\nkey 1\nwait 3\ncheck before\nrng 123456789\ncheck reseeded\nwait 3\n"
           "check later\nwait 1\n";
  }
  const ReplayResult r = PlayInCopy(script);
  std::filesystem::remove(script);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.checks.size(), 4u);
  const ReplayCheck &start = r.checks[0], &before = r.checks[1], &reseeded = r.checks[2], &later = r.checks[3];
  EXPECT_EQ(start.name, "start");
  EXPECT_EQ(start.frames, 0);
  EXPECT_EQ(start.rngState, Rng().State());
  EXPECT_NE(start.worldHash, before.worldHash) << "a battle has started";
  EXPECT_EQ(before.frames, 5);
  EXPECT_EQ(reseeded.worldHash, before.worldHash);
  EXPECT_EQ(reseeded.frames, before.frames);
  EXPECT_NE(before.rngState, 123456789);
  EXPECT_EQ(reseeded.rngState, 123456789);
  Rng expected;
  expected.SetState(123456789);
  expected.Skip(2 * 3);
  EXPECT_EQ(later.rngState, expected.State());
  EXPECT_EQ(later.frames, before.frames + 3);

  char line[128];
  std::snprintf(line, sizeof line, "check reseeded world %016" PRIx64 " rng 123456789 frames 5\n", before.worldHash);
  const std::string report = ReplayReport(r);
  const size_t at = report.find(line);
  EXPECT_NE(at, std::string::npos) << report;
  EXPECT_LT(report.find("check before "), at) << "in script order";
  EXPECT_LT(at, report.find("\nframes ")) << "before the report's last lines";
}

INSTANTIATE_TEST_SUITE_P(Scripts, Replay, ::testing::ValuesIn(ReplayScripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pf
