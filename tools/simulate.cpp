/*
 * Runs a scenario or saved game without a window: the file is loaded into a World and the
 * generator state is set. Each turn an optional scripted friendly side fires or advances before
 * EndOfTurn, and one line is printed per turn. At the end the world can be encoded to a file.
 * Scripted fire sets the same selection, target and attack fields that a confirmed attack in the
 * game sets.
 */
#include "simulate.h"

#include <cstdio>
#include <memory>

#include "advance_player.h"
#include "board/line.h"
#include "board/results_pages.h"
#include "combat/shots.h"
#include "platform/files.h"
#include "shell/battle_start.h"
#include "world/scenario_file.h"

namespace pf {

bool LoadForSimulation(const std::string& path, World& w, std::string* error) {
  std::vector<uint8_t> bytes;
  auto data = std::make_unique<ScenarioData>();
  if (!ReadWholeFile(path, &bytes, error) || !DecodeScenario(bytes, path, data.get(), error)) return false;
  ApplyScenario(*data, w);
  BattleStartValues(w);
  return true;
}

namespace {

// The first computer counter in scan order within the friendly unit's movement, in sight.
bool FindTarget(World& w, int fx, int fy) {
  // The unit's movement left is the search radius, and none left means it cannot fire. The box
  // spans r-1 each way: with r = 3 at (10, 5) it covers x 8..12 and y 3..7, clamped to the layer's
  // width and to kBoardBottom.
  const int64_t r = w.MoveLeftLayer.at(fx, fy);
  if (r <= 0) return false;
  const int x0 = static_cast<int>(std::max<int64_t>(0, fx - r + 1));
  const int x1 = static_cast<int>(std::min<int64_t>(kLayerWidth - 1, fx + r - 1));
  const int y0 = static_cast<int>(std::max<int64_t>(0, fy - r + 1));
  const int y1 = static_cast<int>(std::min<int64_t>(kBoardBottom, fy + r - 1));
  // x is the outer loop, so the scan runs column by column. The first visible enemy ends the
  // search even when a nearer one comes later in the scan.
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      const int32_t code = w.UnitCodeLayer.at(x, y);
      if (!IsEnemyCounter(code)) continue;
      w.TargetX = x, w.TargetY = y, w.TargetCode = code;
      CheckLineOfSight(w);
      if (w.LosBlocked == 0) return true;
    }
  // With no target found, the target fields are zeroed so the next shooter and the end of turn see
  // no stale target.
  w.TargetX = w.TargetY = w.TargetCode = 0;
  return false;
}

// A confirmed attack without its prompt: the log and the results-page pick cleared, the
// snapshot, the fired mark, then the dice.
void ConfirmedAttack(World& w, Frames& frames) {
  w.FireMode = 0;
  w.ShowPickedAttack = w.ResultsPickRow = w.ResultsPickPage = w.ResultsPage = 0;
  ClearAttackLog(w);
  w.LosWasBad = w.LastAttackMissed = 0;
  // The attacker is the current selection, so SelX, SelY and SelCode must be set before this is
  // called.
  w.AttackerX = w.SelX, w.AttackerY = w.SelY, w.AttackerCode = w.SelCode;
  w.PickX = w.PickY = w.PickCode = 0;
  w.LastHitX = w.LastHitY = 0;
  // The snapshot is taken after the attacker fields are set but before the fired mark and the
  // dice, so it holds the board as it was before the shot.
  TakeSnapshot(w);
  w.TurnJustEnded = 0;
  // This mark is what ScriptedPlayerFire checks, so a unit fires at most once in a turn.
  w.FiredLayer.Write(w.AttackerX, w.AttackerY) = 1;
  ResolveAttack(w, frames, ShotKind::kPlayerDirect);
}

}  // namespace

int ScriptedPlayerFire(World& w, Frames& frames) {
  // The shooters are found first: a unit removed by nobody and moved by nobody stays put.
  std::vector<std::pair<int, int>> shooters;
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y <= kBoardBottom; ++y)
      if (IsFriendlyCounter(w.UnitCodeLayer.at(x, y))) shooters.emplace_back(x, y);
  int attacks = 0;
  for (const auto& [x, y] : shooters) {
    // The check is repeated because an earlier attack in this loop may have removed this unit or
    // already marked it as fired.
    if (!IsFriendlyCounter(w.UnitCodeLayer.at(x, y)) || w.FiredLayer.at(x, y) != 0) continue;
    w.SelX = x, w.SelY = y, w.SelCode = w.UnitCodeLayer.at(x, y);
    if (!FindTarget(w, x, y)) continue;
    ConfirmedAttack(w, frames);
    ++attacks;
  }
  // The selection and target are cleared after the last attack, so none of the scripted player's
  // choices stays in the world for the end of turn.
  w.Aim::ClearSelection();
  w.TargetX = w.TargetY = w.TargetCode = 0;
  return attacks;
}

int SimulateTurn(World& w, Frames& frames, FriendlySide friendly, TurnScans scans) {
  int attacks = 0;
  if (friendly == FriendlySide::kFire) attacks = ScriptedPlayerFire(w, frames);
  if (friendly == FriendlySide::kAdvance) attacks = ScriptedPlayerAdvance(w);
  EndOfTurn(w, frames, scans);
  return attacks;
}

std::string TurnLine(const World& w) {
  char line[200];
  std::snprintf(line, sizeof line, "turn %d score %d friendly-units %d enemy-units %d shots %d rng %d", w.TurnNumber,
                w.Score, w.FriendlyUnits, w.EnemyUnits, w.AttackLogRow, w.rng.State());
  return line;
}

namespace {

int SimulateUsage() {
  std::fprintf(stderr,
               "usage: pixelfront-tool simulate FILE [--rng S] [--turns T] [--plain] [--out OUT.dat] "
               "[--friendly hold|fire|advance]\n");
  return 2;
}

}  // namespace

// std::stoll throws on text with no number or a value out of range, and that is caught as false.
// The used count refuses trailing text, so "12x" fails.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long* out) {
  try {
    size_t used = 0;
    const long long v = std::stoll(text, &used);
    if (used != text.size() || v < lo || v > hi) return false;
    *out = v;
    return true;
  } catch (...) {
    return false;
  }
}

int SimulateCommand(const std::vector<std::string>& args) {
  std::string file, out;
  long long rng = Rng::kStart, turns = 1;
  TurnScans scans = TurnScans::kFast;
  FriendlySide friendly = FriendlySide::kHold;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    const std::string& a = args[i];
    if (a == "--rng" && hasValue) {
      if (!ParseNumber(args[++i], 1, Rng::kModulus - 1, &rng)) {
        std::fprintf(stderr, "error: --rng takes a generator state from 1 to %d\n", Rng::kModulus - 1);
        return 2;
      }
    } else if (a == "--turns" && hasValue) {
      if (!ParseNumber(args[++i], 0, 1000000, &turns)) {
        std::fprintf(stderr, "error: --turns takes a number of turns from 0 to 1000000\n");
        return 2;
      }
    } else if (a == "--plain") {
      scans = TurnScans::kReference;
    } else if (a == "--out" && hasValue) {
      out = args[++i];
    } else if (a == "--friendly" && hasValue) {
      const std::string& mode = args[++i];
      if (mode == "hold") friendly = FriendlySide::kHold;
      else if (mode == "fire") friendly = FriendlySide::kFire;
      else if (mode == "advance") friendly = FriendlySide::kAdvance;
      else {
        std::fprintf(stderr, "error: --friendly takes hold, fire or advance, not '%s'\n", mode.c_str());
        return 2;
      }
    } else if (file.empty() && a.rfind("--", 0) != 0) {
      file = a;
    } else {
      return SimulateUsage();
    }
  }
  if (file.empty()) return SimulateUsage();

  auto world = std::make_unique<World>();
  World& w = *world;
  std::string error;
  if (!LoadForSimulation(file, w, &error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  // The state is set after loading, so it overrides whatever state the file or the battle start
  // values left.
  w.rng.SetState(static_cast<int32_t>(rng));
  UnseenFrames frames(w);
  for (long long t = 0; t < turns; ++t) {
    const int attacks = SimulateTurn(w, frames, friendly, scans);
    if (friendly == FriendlySide::kHold) std::printf("%s\n", TurnLine(w).c_str());
    else std::printf("%s attacks %d\n", TurnLine(w).c_str(), attacks);
    std::fflush(stdout);
  }
  // The world is written only after all turns. With --turns 0 this is the loaded file encoded
  // again.
  if (!out.empty() && !WriteFileAtomic(out, EncodeScenario(w), &error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace pf
