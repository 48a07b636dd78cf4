/*
 * Starts a battle in the world. StartBattle reads and decodes the scenario file into a buffer kept
 * on the game, and returns before anything changes if that fails. It then clears the attack
 * counters and lights, trims both sides' names, loads the folder's pictures, snapshots the world
 * and applies the scenario. Last it calls BattleStartSettings, which copies the movement layer,
 * makes two draws and ends with BattleStartValues. That order lets BattleStartValues set the dice
 * and the load light last, whatever came before.
 */
#include "shell/battle_start.h"

#include <cstdio>

#include "board/score.h"
#include "platform/files.h"
#include "world/catalogue.h"
#include "shell/game.h"
#include "view/notice.h"

namespace pf {

namespace {

// Writes one line to stderr for each path in pictures.missing; the battle still starts without
// them.
void ReportMissingPictures(const FolderPictures& pictures) {
  for (const std::string& path : pictures.missing)
    std::fprintf(stderr, "pixelfront: %s: missing or not a readable PNG; it draws nothing\n", path.c_str());
}

// Only the board and counter pictures move into the game; the rest of pictures, the missing list
// included, goes with it.
void UsePictures(Game& g, FolderPictures&& pictures) {
  g.pictures.board = std::move(pictures.board);
  g.pictures.counters = std::move(pictures.counters);
}

}  // namespace

bool StartBattle(Game& g) {
  World& w = g.world;
  const int index = w.ScenarioIndex;
  const std::string folder = ScenarioFolder(index);
  // An index with no folder name returns false before anything is read or changed, and shows no
  // notice.
  if (folder.empty()) return false;
  const std::string userstuff = g.Path(folder + "/userstuff");
  // Only a scenario folder has a savedata.dat to read and apply; the user folder plays on what the
  // world already holds.
  const bool scenarioFolder = index != kUserFolderIndex;

  // The whole file is read and checked before anything changes, so a bad file costs
  // the player nothing.
  if (scenarioFolder) {
    const std::string path = JoinPath(userstuff, "savedata.dat");
    std::vector<uint8_t> bytes;
    std::string error;
    // Made on first use and kept on the game, so later starts reuse the same buffer.
    if (!g.loadBuffer) g.loadBuffer = std::make_unique<ScenarioData>();
    if (!ReadWholeFile(path, &bytes, &error) || !DecodeScenario(bytes, path, g.loadBuffer.get(), &error)) {
      ShowNotice(g, "Cannot start this scenario: " + error);
      return false;
    }
  }

  w.PlayerAttackResult = w.CpuHits = w.HitsSoFar = 0;
  w.PlayerAttackResultBackup = w.CpuHitsBackup = w.HitsSoFarBackup = 0;
  w.EndTurnLit = w.SavedLit = w.LoadedLit = 0;
  w.HqRadius = 100;
  w.HqBonus = 35;
  // Names longer than kNameLength are cut to it; shorter ones stay as they are.
  for (auto* side : {&w.FriendlyNames, &w.EnemyNames})
    for (std::string& name : *side)
      if (name.size() > kNameLength) name.resize(kNameLength);

  // Done for both kinds of folder, the user folder included.
  FolderPictures pictures = LoadFolderPictures(userstuff);
  ReportMissingPictures(pictures);
  UsePictures(g, std::move(pictures));
  if (scenarioFolder) {
    // Taken before ApplyScenario overwrites the world, so startTakeBackPoint below counts this
    // snapshot.
    TakeSnapshot(w);
    ApplyScenario(*g.loadBuffer, w);
    w.LoadedLit ^= 1;
  }
  // The user folder reads no file: the layers keep what they hold.

  BattleStartSettings(w);
  // The computer's last turn was another battle's.
  g.recorder.Forget();
  g.stats.StartHere();
  ForgetGoalTurn(g);
  g.startTakeBackPoint = w.SnapshotsTaken;
  // A question answered in the battle before, left before its load, is not this battle's.
  g.autosaveQuestion = AutosaveQuestion{};
  return true;
}

void BattleStartSettings(World& w) {
  // Every cell of MoveLeftLayer is copied, so MoveFullLayer starts the battle equal to it.
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y < kLayerHeight; ++y) w.MoveFullLayer.Write(x, y) = w.MoveLeftLayer.at(x, y);
  // Both results are dropped; the calls only move the generator on, so every later roll depends on
  // their being made.
  w.rng.RollRange(1, 70);
  w.rng.RollRange(1, 70);
  BattleStartValues(w);
}

void BattleStartValues(World& w) {
  w.TurnJustEnded = w.TurnNumber = w.FriendlyTopTurns = w.EnemyTopTurns = 0;
  w.Score = w.ScoreLastTurn = w.BalanceTotal = w.FriendlyTotal = w.EnemyTotal = 0;
  for (const Side side : {Side::kFriendly, Side::kEnemy})
    for (const When when : {When::kNow, When::kLastTurn}) SetTotals(w, side, when, ForceTotals{});
  w.Aim::ClearSelection();
  w.PickX = w.PickY = w.PickCode = 0;
  w.TargetX = w.TargetY = w.TargetCode = 0;
  w.SelHqBonus = w.SelTem = w.SelTerrainKnown = w.MoveMode = 0;
  w.LosWasBad = w.LastAttackMissed = 0;
  w.LinePointCount = w.LineX1 = w.LineY1 = w.LineX2 = w.LineY2 = w.LineReversed = w.LosBlocked = 0;
  w.LastHitX = w.LastHitY = 0;
  w.AttackerX = w.AttackerY = w.AttackerCode = 0;
  w.PromptX = w.PromptY = w.PromptChoice = w.HitFlag = 0;
  w.PrevPickX = w.PrevPickY = w.PickBeforePrev = 0;
  w.FireMode = w.DefenderTem = w.OpportunityRoll = w.TargetTem = 0;
  w.FireRange = w.MoveBudget = 0;
  w.ShowUnitMarks = w.ShowHqSquare = 0;
  w.EditorTab = w.EditorItem = w.PlaceX = w.PlaceY = 0;
  w.NameBuffer.clear();

  // The dice start on fixed faces rather than drawn ones, so these values take nothing from the
  // generator.
  w.DieWhite1 = 1;
  w.DieRed1 = 4;
  w.DieWhite2 = 6;
  w.DieRed2 = 3;
  // Set to 1 here, whatever StartBattle left in it.
  w.LoadedLit = 1;
  w.ActiveHqRadius = 100;
}

}  // namespace pf
