// The fast phases against the literal ones: the same turn, cell by cell, on random boards
// and on every shipped scenario.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "opponent/computer_turn.h"
#include "crowded_board.h"
#include "simulate.h"
#include "world/catalogue.h"

namespace pf {
namespace {

// A board meant to reach every corner of the rules: walls and barriers, terrain 201 and
// 205, sight blocks, units of both sides in every reach band, units by the edges, crowded
// counters that stall, and cells a file may hold that no scenario does.
void RandomBoard(World& w, uint32_t seed) {
  std::mt19937 g(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  auto line = [&](int32_t code, int maxLength) {
    const int x = pick(0, 799), y = pick(0, 565), n = pick(3, maxLength);
    const bool across = pick(0, 1);
    for (int i = 0; i < n; ++i) w.TerrainLayer.set(across ? x + i : x, across ? y : y + i, code);
  };
  for (int i = 0; i < 8; ++i) line(std::array{300, 330, 358, 359, 380, 398}[pick(0, 5)], 90);
  for (int i = 0; i < 3; ++i) line(pick(400, 460), 60);
  for (int i = 0; i < 6; ++i) w.TerrainLayer.set(pick(0, 799), pick(0, 565), kTemZero);
  for (int i = 0; i < 2; ++i) {
    const int x = pick(0, 790), y = pick(0, 556), a = pick(1, 10), b = pick(1, 10);
    for (int dx = 0; dx < a; ++dx)
      for (int dy = 0; dy < b; ++dy) w.TerrainLayer.set(x + dx, y + dy, kTemZero);
  }
  for (int i = 0; i < 4; ++i) w.TerrainLayer.set(pick(0, 799), pick(0, 565), kBonusGround);
  for (int i = 0; i < 10; ++i) w.TerrainLayer.set(pick(0, 799), pick(0, 565), std::array{202, 203, 206, 207}[pick(0, 3)]);

  static constexpr int32_t kMoves[] = {0, 10, 19, 20, 30, 50, 51, 60, 100, 140, 141, 150, 200, 201, 250, 300, 301, 400, 1000};
  auto unit = [&](int x, int y, int32_t code) {
    if (!Layer::Inside(x, y) || w.UnitCodeLayer.at(x, y) != 0) return;
    w.UnitCodeLayer.Write(x, y) = code;
    w.StrengthLayer.Write(x, y) = pick(1, 6);
    w.ArmorLayer.Write(x, y) = pick(0, 2);
    w.AntiArmorLayer.Write(x, y) = pick(0, 2);
    w.ShakenLayer.Write(x, y) = pick(0, 2);
    w.StatusLayer.Write(x, y) = pick(0, 3) == 0 ? 1 : 0;
    w.FiredLayer.Write(x, y) = pick(0, 4) == 0;
    w.MoveLeftLayer.Write(x, y) = kMoves[pick(0, std::size(kMoves) - 1)];
    w.MoveFullLayer.Write(x, y) = pick(0, 1) ? w.MoveLeftLayer.at(x, y) : kMoves[pick(0, std::size(kMoves) - 1)];
  };
  auto anywhere = [&](int32_t code) {
    switch (pick(0, 5)) {
      case 0: unit(pick(0, 12), pick(0, 565), code); break;     // by the left edge
      case 1: unit(pick(787, 799), pick(0, 565), code); break;  // by the right edge
      case 2: unit(pick(0, 799), pick(0, 12), code); break;
      case 3: unit(pick(0, 799), pick(553, 565), code); break;
      default: unit(pick(0, 799), pick(0, 565), code); break;
    }
  };
  // Most units in one part of the board, so that the sides meet.
  const int cx = pick(150, 650), cy = pick(120, 440);
  auto near = [&](int32_t code) { unit(cx + pick(-150, 150), cy + pick(-120, 120), code); };
  for (int i = pick(4, 12); i > 0; --i) near(pick(1, 15));
  for (int i = pick(4, 12); i > 0; --i) near(pick(101, 115));
  for (int i = pick(1, 4); i > 0; --i) anywhere(pick(1, 15));
  for (int i = pick(1, 4); i > 0; --i) anywhere(pick(101, 115));
  // A crowd of counters closer than their probes.
  const int kx = pick(20, 770), ky = pick(20, 540);
  for (int i = 0; i < 5; ++i) unit(kx + pick(-10, 10), ky + pick(-10, 10), pick(0, 1) ? pick(1, 15) : pick(101, 115));
  // What only a hand-made file holds: odd codes, movement on empty cells, negative and
  // huge values, units under the control bar.
  unit(pick(0, 799), pick(0, 565), std::array{99, 100, 116, 150, 200, -3}[pick(0, 5)]);
  w.MoveLeftLayer.set(pick(0, 799), pick(0, 565), std::array{75, 160, -20, 5000}[pick(0, 3)]);
  unit(pick(0, 799), pick(566, 599), pick(101, 115));
  if (pick(0, 3) == 0) {
    const int x = pick(0, 799), y = pick(0, 565);
    unit(x, y, pick(101, 111));
    w.MoveLeftLayer.set(x, y, pick(0, 1) ? -1000 : 2000000000);
  }
}

struct TurnResult {
  uint64_t hash;
  int32_t rng;
  int64_t frames;
  std::string line;
};

std::vector<TurnResult> PlayTurns(const World& start, int turns, FriendlySide friendly, TurnScans scans) {
  auto w = std::make_unique<World>(start);
  UnseenFrames frames(*w);
  std::vector<TurnResult> out;
  for (int t = 0; t < turns; ++t) {
    SimulateTurn(*w, frames, friendly, scans);
    out.push_back({StateHash(*w), w->rng.State(), frames.Shown(), TurnLine(*w)});
  }
  return out;
}

void ExpectSameTurns(const World& start, int turns, FriendlySide friendly) {
  const std::vector<TurnResult> fast = PlayTurns(start, turns, friendly, TurnScans::kFast);
  const std::vector<TurnResult> plain = PlayTurns(start, turns, friendly, TurnScans::kReference);
  for (int t = 0; t < turns; ++t) {
    SCOPED_TRACE("turn " + std::to_string(t + 1));
    EXPECT_EQ(fast[t].line, plain[t].line);
    EXPECT_EQ(fast[t].rng, plain[t].rng);
    EXPECT_EQ(fast[t].frames, plain[t].frames);
    EXPECT_EQ(fast[t].hash, plain[t].hash);
  }
}

// Three boards a test, so that the runs spread over the test runner's jobs.
class RandomBoardEquivalence : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomBoardEquivalence, TwoTurnsEachWay) {
  int64_t frames = 0, shots = 0;
  for (uint32_t seed = GetParam(); seed < GetParam() + 3; ++seed) {
    SCOPED_TRACE("board " + std::to_string(seed));
    auto w = std::make_unique<World>();
    RandomBoard(*w, seed);
    w->rng.SetState(static_cast<int32_t>(1000003u * seed % 2147483646u + 1));
    ExpectSameTurns(*w, 2, seed % 2 ? FriendlySide::kFire : FriendlySide::kHold);
    const std::vector<TurnResult> one = PlayTurns(*w, 1, FriendlySide::kHold, TurnScans::kFast);
    frames += one[0].frames;
    shots += std::stoi(one[0].line.substr(one[0].line.find("shots ") + 6));
  }
  // The boards must make the sides meet, or they would prove little.
  EXPECT_GT(shots, 3);
  EXPECT_GT(frames, 3 * 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBoardEquivalence, ::testing::Values(1u, 4u, 7u, 10u, 13u, 16u, 19u, 22u));

// Crowded boards: both sides packed in blocks closer than their probes, mixed allowances,
// and movement left on stray empty cells, which the fast phases count in bulk.
class CrowdedBoardEquivalence : public ::testing::TestWithParam<uint32_t> {};

TEST_P(CrowdedBoardEquivalence, OneTurnEachWay) {
  auto w = std::make_unique<World>();
  MakeCrowdedBoard(*w, {.blocksPerSide = 2, .blockSide = 5, .spacing = 4, .strays = 250, .seed = GetParam()});
  w->rng.SetState(static_cast<int32_t>(7919u * GetParam() + 1));
  ExpectSameTurns(*w, 1, GetParam() % 2 ? FriendlySide::kFire : FriendlySide::kHold);
  const std::vector<TurnResult> one = PlayTurns(*w, 1, FriendlySide::kHold, TurnScans::kFast);
  EXPECT_GT(std::stoi(one[0].line.substr(one[0].line.find("shots ") + 6)), 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CrowdedBoardEquivalence, ::testing::Values(1u, 2u));

class ScenarioEquivalence : public ::testing::TestWithParam<int> {};

TEST_P(ScenarioEquivalence, ThreeTurnsFromTwoGeneratorStates) {
  const std::string path = std::string(PF_GAME_DIR) + "/" + ScenarioFolder(GetParam()) + "/userstuff/savedata.dat";
  auto w = std::make_unique<World>();
  std::string error;
  ASSERT_TRUE(LoadForSimulation(path, *w, &error)) << error;
  for (const int32_t state : {Rng::kStart, 987654321}) {
    SCOPED_TRACE("generator state " + std::to_string(state));
    w->rng.SetState(state);
    ExpectSameTurns(*w, 3, state == Rng::kStart ? FriendlySide::kFire : FriendlySide::kHold);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenarioEquivalence, ::testing::ValuesIn(ScenarioIndexes()),
                         [](const auto& info) { return ScenarioFolder(info.param).substr(8); });

}  // namespace
}  // namespace pf
