#include "bench.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "combat/attack_prompt.h"
#include "crowded_board.h"
#include "combat/opportunity_fire.h"
#include "platform/files.h"
#include "platform/headless_platform.h"
#include "opponent/computer_turn.h"
#include "shell/battle.h"
#include "shell/battle_preview.h"
#include "shell/battle_start.h"
#include "shell/saved_game.h"
#include "platform/picture.h"
#include "view/board_picture.h"
#include "world/catalogue.h"
#include "shell/game.h"
#include "world/scenario_file.h"

namespace pf {

namespace {

double MedianMs(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The kernels by the names bench takes and prints.
struct KernelName {
  DrawChain::Kernel kernel;
  const char* name;
};
constexpr KernelName kKernelNames[] = {
    {DrawChain::Kernel::kOneByOne, "onebyone"},
    {DrawChain::Kernel::kVector4, "vector4"},
    {DrawChain::Kernel::kVector8, "vector8"},
};
const char* NameOf(DrawChain::Kernel kernel) {
  for (const KernelName& k : kKernelNames)
    if (k.kernel == kernel) return k.name;
  return "?";
}

// Every chain back on the fastest kernel when a run that forced one ends.
struct ForcedKernel {
  ~ForcedKernel() { DrawChain::UseFastestKernel(); }
};

void Print(const char* name, double ms) { std::printf("bench %s median_ms=%.3f\n", name, ms); }
void Print(const char* name, double ms, double referenceMs) {
  std::printf("bench %s median_ms=%.3f reference_ms=%.3f ratio=%.2f\n", name, ms, referenceMs, referenceMs / ms);
}

// A screen that presents nothing and remembers when each frame was presented.
class TimedScreen : public Platform {
 public:
  void OpenScreen(bool) override {}
  void CloseScreen() override {}
  void SwitchScreenMode(bool) override {}
  void HidePointer() override {}
  void ShowFrame() override {
    const auto now = std::chrono::steady_clock::now();
    maxGapMs = std::max(maxGapMs, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  void PumpInput() override {}
  void StepDelay(const DelayCounts&) override {}
  void Start() { last = std::chrono::steady_clock::now(), maxGapMs = 0; }

  std::chrono::steady_clock::time_point last;
  double maxGapMs = 0;
};

// The time of `runs` ends of turn, each from a copy of the same world (the copy untimed).
// A world copied in whole counts every column as changed since its take-back point; the
// player's last action before ending the turn would have set that point, so it is set
// here too, untimed, and the turn's own snapshot copies what changed since, as in play.
double MedianTurnMs(const World& start, int runs, TurnScans scans) {
  std::vector<double> times;
  auto w = std::make_unique<World>();
  for (int i = 0; i < runs; ++i) {
    *w = start;
    TakeSnapshot(*w);
    UnseenFrames frames(*w);
    const auto begin = std::chrono::steady_clock::now();
    EndOfTurn(*w, frames, scans);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

int CountUnits(const Layer& codes) {
  int n = 0;
  for (int i = 0; i < kLayerCells; ++i) n += codes.Data()[i] != 0;
  return n;
}

// Frames composed on the game's canvas and never presented: the work of a frame without
// the wait for the screen.
class ComposedFrames : public Frames {
 public:
  explicit ComposedFrames(Game& g) : g_(g) {}
  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end, const HqAnchors* hqs) override {
    const BoardFacts facts = g_.frames.DrawBoard(variant, hqs);
    Over(extras, end);
    return facts;
  }
  void Over(const SketchFn& extras, FrameEnd) override {
    CanvasSketch sketch(g_.platform.Screen(), g_.pictures);
    if (extras) extras(sketch);
  }
  void Blank(const SketchFn& extras, FrameEnd end) override {
    g_.platform.ClearFrame();
    Over(extras, end);
  }
  void Pause() override {}
  Input& Keys() override { return g_.platform; }
  int64_t Shown() const override { return 0; }

 private:
  Game& g_;
};

// One frame of the attack prompt: the selected unit aims at the nearest enemy counter,
// the pop-up open on it.
void BenchPromptFrame(Game& g) {
  World& w = g.world;
  int64_t best = -1;
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y <= kBoardBottom; ++y)
      if (IsEnemyCounter(w.UnitCodeLayer.at(x, y))) {
        const int64_t d = std::max(std::abs(x - w.SelX), std::abs(y - w.SelY));
        if (best < 0 || d < best) best = d, w.TargetX = x, w.TargetY = y, w.TargetCode = w.UnitCodeLayer.at(x, y);
      }
  w.ShowHqSquare = 0;
  w.PromptX = w.TargetX + 10;
  w.PromptY = w.TargetY + 10;
  g.platform.WarpPointer(w.PromptX, w.PromptY);
  ComposedFrames frames(g);
  Print("prompt_frame", MedianMs(301, [&] { AttackPromptFrame(w, frames); }));
}

// The least a frame can do: clear the screen and copy one whole board picture onto it.
double FrameFloorMs() {
  Picture fullBoard;
  fullBoard.width = kScreenWidth, fullBoard.height = kScreenHeight, fullBoard.solid = true;
  fullBoard.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xFF406030u);
  Canvas floorCanvas;
  return MedianMs(301, [&] {
    floorCanvas.Clear();
    floorCanvas.DrawPicture(&fullBoard, 0, 0);
  });
}

// Battle frames with the move preview on while the pointer sweeps across the selected
// unit's reach: every frame has a new pointer, so every frame works out the walk and the
// opportunity-fire odds afresh.
void BenchPreviewFrame(Game& g) {
  World& w = g.world;
  const int32_t r = std::max(2, w.MoveLeftLayer.get(w.SelX, w.SelY));
  const int step = std::max(1, (r - 1) / 6);
  std::vector<std::pair<int, int>> points;
  for (int dx = -(r - 1); dx <= r - 1; dx += step)
    for (int dy = -(r - 1); dy <= r - 1; dy += step) {
      const int x = w.SelX + 13 + dx, y = w.SelY + 13 + dy;
      if (x >= 1 && x <= 783 && y >= 1 && y <= 549) points.emplace_back(x, y);
    }
  if (points.empty()) points.emplace_back(w.SelX + 14, w.SelY + 14);
  MovePreviewCache cache;
  size_t next = 0;
  int shown = 0;
  const double floor = FrameFloorMs();
  const double ms = MedianMs(301, [&] {
    const auto [x, y] = points[next++ % points.size()];
    g.platform.WarpPointer(x, y);
    w.SelTerrainKnown = 0;
    const BoardFacts facts = DrawBoard(g);
    CanvasSketch sketch(g.platform.Screen(), g.pictures);
    DrawControlButtons(w, sketch);
    DrawResultsAndDice(w, sketch);
    if (const MovePreviewCache* preview = PreviewFor(w, facts, cache)) {
      DrawMovePreview(w, *preview, sketch, true);
      ++shown;
    }
  });
  std::printf("bench preview_frame median_ms=%.3f floor_ratio=%.2f previews=%d/%zu\n", ms, ms / floor, shown,
              next);
}

}  // namespace

std::optional<DrawChain::Kernel> BenchKernelNamed(const std::string& name) {
  for (const KernelName& k : kKernelNames)
    if (name == k.name) return k.kernel;
  return std::nullopt;
}

int RunBenchmarks(const std::string& programDir, const std::string& only, std::optional<DrawChain::Kernel> kernel) {
  auto wants = [&](const char* name) { return only.empty() || only == name; };
  // A machine with the vectors of eight can measure the figures of one without them.
  ForcedKernel forced;
  if (kernel && !DrawChain::ForceKernel(*kernel)) {
    std::string here;
    for (DrawChain::Kernel k : DrawChain::KernelsHere()) here += std::string(here.empty() ? "" : ", ") + NameOf(k);
    std::fprintf(stderr, "error: this processor cannot make the draws with the %s kernel (it has %s)\n",
                 NameOf(*kernel), here.c_str());
    return 1;
  }
  std::printf("bench kernel=%s\n", NameOf(DrawChain::KernelInUse()));
  HeadlessPlatform platform({}, "", 1);
  Game g(platform, programDir);
  if (!LoadCatalogue(programDir, &g.pictures).empty()) {
    std::fprintf(stderr, "error: %s: the picture catalogue is incomplete (run make-assets)\n", programDir.c_str());
    return 1;
  }
  // The scenario with the most units.
  int best = -1, bestUnits = -1;
  auto data = std::make_unique<ScenarioData>();
  std::vector<uint8_t> bytes;
  for (int index : ScenarioIndexes()) {
    std::string error;
    const std::string path = g.Path(ScenarioFolder(index) + "/userstuff/savedata.dat");
    if (!ReadWholeFile(path, &bytes, &error) || !DecodeScenario(bytes, path, data.get(), &error)) continue;
    const int units = CountUnits(data->layers[0]);
    if (units > bestUnits) best = index, bestUnits = units;
  }
  if (best < 0) {
    std::fprintf(stderr, "error: %s: no scenario file could be read\n", programDir.c_str());
    return 1;
  }
  const std::string userstuff = g.Path(ScenarioFolder(best) + "/userstuff");
  const std::string dataPath = userstuff + "/savedata.dat";
  std::string error;
  ReadWholeFile(dataPath, &bytes, &error);

  const auto loadBattle = [&] {
    std::vector<uint8_t> fileBytes;
    std::string e;
    ReadWholeFile(dataPath, &fileBytes, &e);
    DecodeScenario(fileBytes, dataPath, data.get(), &e);
    ApplyScenario(*data, g.world);
  };
  // Every benchmark below plays on this battle, whichever of them runs.
  if (wants("scenario_load")) Print("scenario_load", MedianMs(21, loadBattle));
  else loadBattle();

  // Saving and loading that battle, in a folder of its own so that no saved game of the
  // program folder is touched. A save includes flushing both files to the disk.
  if (wants("game_save")) {
    const std::string saveDir =
        (std::filesystem::temp_directory_path() / ("pixelfront-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(saveDir + "/modules/module1/userstuff");
    Game s(platform, saveDir);
    s.world = g.world;
    s.world.ScenarioIndex = 1;
    Print("game_save", MedianMs(21, [&] { SaveGame(s); }));
    Print("game_load", MedianMs(21, [&] { LoadGame(s); }));
    std::filesystem::remove_all(saveDir);
  }

  FolderPictures pictures = LoadFolderPictures(userstuff);
  g.pictures.board = std::move(pictures.board);
  g.pictures.counters = std::move(pictures.counters);
  World& w = g.world;
  // A friendly unit selected, the pointer inside its reach: the fullest ordinary frame.
  for (int x = 0; x < kLayerWidth && w.SelCode == 0; ++x)
    for (int y = 0; y <= 541; ++y)
      if (IsFriendlyCode(w.UnitCodeLayer.at(x, y)) && w.UnitCodeLayer.at(x, y) != 1) {
        w.SelX = x, w.SelY = y, w.SelCode = w.UnitCodeLayer.at(x, y);
        break;
      }
  w.ShowHqSquare = 1;
  platform.WarpPointer(w.SelX + 20, w.SelY + 20);
  auto frame = [&] {
    w.SelTerrainKnown = 0;
    DrawBoard(g);
    CanvasSketch sketch(platform.Screen(), g.pictures);
    DrawControlButtons(w, sketch);
    DrawResultsAndDice(w, sketch);
  };
  if (wants("frame")) {
  const double floor = FrameFloorMs();
  Print("frame_floor", floor);
  g.frames.composeByReference = true;
  const double reference = MedianMs(301, frame);
  g.frames.composeByReference = false;
  const double frameMs = MedianMs(301, frame);
  std::printf("bench frame median_ms=%.3f reference_ms=%.3f ratio=%.2f floor_ratio=%.2f\n", frameMs, reference,
              reference / frameMs, frameMs / floor);
  }
  if (wants("prompt_frame")) BenchPromptFrame(g);
  if (wants("preview_frame")) BenchPreviewFrame(g);

  // Opportunity fire: a friendly unit that has just moved into the middle of the
  // computer's force. The computer's units have all fired already, so no shot is made and
  // every run does the same work: the scan itself, with all its draws.
  if (wants("opportunity_scan")) {
    int64_t sumX = 0, sumY = 0, enemies = 0;
    for (int x = 0; x < kLayerWidth; ++x)
      for (int y = 0; y < kLayerHeight; ++y)
        if (IsEnemyCode(w.UnitCodeLayer.at(x, y))) {
          sumX += x, sumY += y, ++enemies;
          w.FiredLayer.Write(x, y) = 1;
        }
    const int mx = enemies ? static_cast<int>(sumX / enemies) : 400;
    const int my = enemies ? static_cast<int>(sumY / enemies) : 280;
    w.UnitCodeLayer.Write(mx, my) = 5;
    w.StrengthLayer.Write(mx, my) = 3;
    w.MoverX = mx, w.MoverY = my, w.MoverCode = 5;
    UnseenFrames unseen(w);
    const double scanReference =
        MedianMs(21, [&] { OpportunityFireScanReference(w, unseen, Shooters::kComputer); });
    Print("opportunity_scan", MedianMs(201, [&] { OpportunityFireScan(w, unseen, Shooters::kComputer); }),
          scanReference);
  }

  // The computer's turn on the same battle, three turns in, from a fixed generator state:
  // the frames' board upkeep runs, the pictures are not composed.
  if (wants("computer_turn")) {
    auto start = std::make_unique<World>();
    ApplyScenario(*data, *start);
    BattleStartValues(*start);
    start->rng.SetState(Rng::kStart);
    UnseenFrames warmUp(*start);
    for (int t = 0; t < 3; ++t) EndOfTurn(*start, warmUp);
    const double plain = MedianTurnMs(*start, 3, TurnScans::kReference);
    Print("computer_turn", MedianTurnMs(*start, 21, TurnScans::kFast), plain);

    // The same turn composed frame by frame on a screen: the longest wait between two
    // frames is what the player would see as a stall.
    TimedScreen screen;
    Game t(screen, programDir);
    t.pictures = std::move(g.pictures);
    std::vector<double> gaps, times;
    for (int i = 0; i < 5; ++i) {
      t.world = *start;
      screen.Start();
      const auto begin = std::chrono::steady_clock::now();
      EndOfTurn(t.world, t.frames);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
      gaps.push_back(screen.maxGapMs);
    }
    std::sort(times.begin(), times.end());
    std::printf("bench computer_turn_frames median_ms=%.3f max_gap_ms=%.3f\n", times[times.size() / 2],
                *std::max_element(gaps.begin(), gaps.end()));
  }

  // A hostile board: over 700 units of both sides packed in blocks, movement on stray
  // empty cells.
  if (wants("computer_turn_crowded")) {
    auto crowded = std::make_unique<World>();
    MakeCrowdedBoard(*crowded);
    BattleStartValues(*crowded);
    crowded->rng.SetState(Rng::kStart);
    std::printf("bench computer_turn_crowded median_ms=%.3f units=%d\n",
                MedianTurnMs(*crowded, 3, TurnScans::kFast), CountUnits(crowded->UnitCodeLayer));
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bench memory peak_rss_mb=%.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}

}  // namespace pf
