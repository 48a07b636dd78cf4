#pragma once
// One input through the decoders of the files a player or a scenario author hands the
// game: a scenario data file or saved game (ten layers, HQ values, names), a turn file and
// a battle's statistics.
// A refused file must be named in a one-line message; a battle that decodes is then drawn
// and counted as the game would, so that the sanitizers see every use of the loaded values.
// Shared by the fuzzer and by the unit test that replays the committed regression cases.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../support/use_loaded_world.h"
#include "platform/headless_platform.h"
#include "shell/game.h"
#include "shell/stats_file.h"
#include "shell/stats_page.h"
#include "world/layer_coding.h"
#include "world/scenario_file.h"
#include "world/turn_file.h"

namespace pf::fuzz {

inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "loader check failed: %s\n", what);
  std::abort();
}

// Decoding space reused from one input to the next: a fresh world per input would spend
// the time on allocating tens of megabytes instead of decoding.
struct Buffers {
  ScenarioData data;
  HeadlessPlatform platform{{}, "", 1 << 30};
  Game game{platform, "/nonexistent"};
};

inline Buffers& Shared() {
  static Buffers* buffers = new Buffers;
  return *buffers;
}

// A page drawn for nobody: only the sanitizers look at it.
class NoSketch : public Sketch {
 public:
  void Picture(Pic, int, int) override {}
  void Counter(int32_t, int, int) override {}
  void Label(std::string_view, int, int) override {}
  void Segment(int, int, int, int) override {}
};

inline bool GoodMessage(const std::string& error, const std::string& file) {
  return error.rfind(file + ": ", 0) == 0 && error.find('\n') == std::string::npos;
}

inline void RunLoaders(const uint8_t* bytes, size_t size) {
  Buffers& b = Shared();

  const std::vector<uint8_t> file(bytes, bytes + size);
  std::string error;
  if (DecodeScenario(file, "save.dat", &b.data, &error)) {
    // What ApplyScenario does, with the layers swapped in rather than copied.
    World& w = b.game.world;
    for (int i = 0; i < kLayerCount; ++i) std::swap(*w.FileOrderLayers()[i], b.data.layers[i]);
    w.HqRadius = b.data.HqRadius;
    w.HqBonus = b.data.HqBonus;
    w.FriendlyNames = b.data.FriendlyNames;
    w.EnemyNames = b.data.EnemyNames;
    test::UseLoadedWorld(b.game);
  } else {
    Require(GoodMessage(error, "save.dat"), "a refused file is named in one line");
  }

  TurnCells turns{};
  error.clear();
  const bool turnGood = DecodeTurnFile(file, "turn.dat", &turns, &error);
  Require(turnGood == (size == kTurnFileSize), "a turn file is good exactly when it has 100 bytes");
  if (turnGood) {
    ApplyTurnFile(turns, b.game.world);
    Require(EncodeTurnFile(TurnTableToSave(b.game.world)) == file, "a turn file writes back as read");
  } else {
    Require(GoodMessage(error, "turn.dat"), "a refused turn file is named in one line");
  }

  // As the statistics saved with an empty save and turn file, at any turn: a file that
  // decodes writes back as it was read, and its page is drawn.
  BattleStatistics stats;
  error.clear();
  const uint64_t savedGame = SavedGameDigest({}, {});
  if (DecodeStatistics(file, "stats.dat", savedGame, INT32_MAX, &stats, &error)) {
    Require(EncodeStatistics(stats, savedGame) == file, "a statistics file writes back as read");
    NoSketch sketch;
    DrawStatisticsPage(MakeStatisticsPage(stats), sketch, "");
  } else {
    Require(GoodMessage(error, "stats.dat"), "a refused statistics file is named in one line");
  }
}

}  // namespace pf::fuzz
