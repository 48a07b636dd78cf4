#include "shell/saved_game.h"

#include <vector>

#include "platform/files.h"
#include "world/catalogue.h"
#include "shell/answers.h"
#include "shell/game.h"
#include "shell/shared_folder.h"
#include "shell/stats_file.h"
#include "view/notice.h"
#include "world/scenario_file.h"
#include "world/turn_file.h"

namespace pf {

namespace {

std::string UserstuffPath(const Game& g, int scenarioIndex) {
  const std::string folder = ScenarioFolder(scenarioIndex);
  return g.Path(folder == "." ? "userstuff" : folder + "/userstuff");
}

struct SlotNames {
  const char* data;
  const char* turns;
  const char* stats;
};

SlotNames NamesOf(SaveSlot slot) {
  return slot == SaveSlot::kPlayer ? SlotNames{"save.dat", "turn.dat", "stats.dat"}
                                   : SlotNames{"autosave.dat", "autoturn.dat", "autostats.dat"};
}

// The battle's pair, with its statistics written and settled in the same step.
FilePair PairOf(const Game& g, int scenarioIndex, SaveSlot slot) {
  return {UserstuffPath(g, scenarioIndex), NamesOf(slot).data, NamesOf(slot).turns, NamesOf(slot).stats};
}

// Writes the battle to a slot; the turn table to write is the caller's.
bool WriteSlot(Game& g, SaveSlot slot, const TurnCells& turns, std::string* error, std::string* warning) {
  const World& w = g.world;
  const std::vector<uint8_t> save = EncodeScenario(w), turn = EncodeTurnFile(turns);
  const std::vector<uint8_t> stats = EncodeStatistics(g.stats.Now(), SavedGameDigest(save, turn));
  const FilePair pair = PairOf(g, w.ScenarioIndex, slot);
  if (!WriteFilePair(pair, save, turn, error, stats, warning)) return false;
  RememberSlot(g, pair);
  return true;
}

// Whether the slot's battle file is no longer as this game last found it. Looked at just
// before the save, outside the folder's lock: two saves in the same instant can still
// cross, and then the pair stays whole and the last one wins.
bool ChangedElsewhere(const Game& g, const FilePair& pair) {
  // A slot emptied, or a folder in the file's place, holds no battle to lose.
  const auto seen = g.slotsSeen.find(JoinPath(pair.dir, pair.first));
  return seen != g.slotsSeen.end() && FileExists(seen->first) && !(seen->second == IdentityOf(seen->first));
}

// The statistics read with a loaded battle, or why they cannot be used: "" when the save
// has none (one made before the game kept them).
bool DecodeSlotStatistics(const CompanionRead& read, const std::string& path, const std::vector<uint8_t>& save,
                          const std::vector<uint8_t>& turn, int32_t battleTurn, BattleStatistics* stats,
                          std::string* problem) {
  problem->clear();
  if (!read.present) return false;
  if (!read.error.empty()) {
    *problem = read.error;
    return false;
  }
  return DecodeStatistics(read.bytes, path, SavedGameDigest(save, turn), battleTurn, stats, problem);
}

}  // namespace

std::string SaveFilePath(const Game& g, int scenarioIndex, SaveSlot slot) {
  return JoinPath(UserstuffPath(g, scenarioIndex), NamesOf(slot).data);
}

std::string TurnFilePath(const Game& g, int scenarioIndex, SaveSlot slot) {
  return JoinPath(UserstuffPath(g, scenarioIndex), NamesOf(slot).turns);
}

std::string StatsFilePath(const Game& g, int scenarioIndex, SaveSlot slot) {
  return JoinPath(UserstuffPath(g, scenarioIndex), NamesOf(slot).stats);
}

std::vector<std::string> SlotPaths(const Game& g, int scenarioIndex, SaveSlot slot) {
  return {SaveFilePath(g, scenarioIndex, slot), TurnFilePath(g, scenarioIndex, slot)};
}

FilePair SlotPair(const Game& g, int scenarioIndex, SaveSlot slot) { return PairOf(g, scenarioIndex, slot); }

void RememberSlot(Game& g, const FilePair& pair) {
  const std::string path = JoinPath(pair.dir, pair.first);
  g.slotsSeen[path] = IdentityOf(path);
}

namespace {

// A platform whose program folder is not on disk by itself keeps the files once they are
// written; when it cannot, the player is told.
void KeepWritten(Game& g) {
  const std::string problem = g.platform.KeepWrittenFiles();
  if (!problem.empty()) ShowNotice(g, problem);
}

}  // namespace

bool SaveGame(Game& g) {
  World& w = g.world;
  if (ScenarioFolder(w.ScenarioIndex).empty()) {
    ShowNotice(g, "Cannot save: no scenario is open");
    return false;
  }
  if (ChangedElsewhere(g, PairOf(g, w.ScenarioIndex, SaveSlot::kPlayer)) &&
      !AskYesNo(g, {"Another game saved this scenario since you last loaded", "or saved it here.", "",
                    "Save over its battle Y/N?"})) {
    ShowHint(g, "not saved: the other game's\nsave is kept");
    return false;
  }
  const TurnCells turns = TurnTableToSave(w);
  std::string error, warning;
  if (!WriteSlot(g, SaveSlot::kPlayer, turns, &error, &warning)) {
    ShowNotice(g, "Cannot save the game: " + error);
    ShowHint(g, FileProblemLine("not saved", error, SlotPaths(g, w.ScenarioIndex, SaveSlot::kPlayer)));
    return false;
  }
  w.TurnTable = turns;
  w.SavedLit ^= 1;
  ShowHint(g, "saved turn " + std::to_string(w.TurnNumber));
  if (!warning.empty()) ShowNotice(g, warning);
  KeepWritten(g);
  return true;
}

bool AutoSave(Game& g) {
  if (ScenarioFolder(g.world.ScenarioIndex).empty()) return false;
  // The autosave is the game's own, written at every computer turn: another game's is
  // replaced without a question, but not without a word.
  const FilePair pair = PairOf(g, g.world.ScenarioIndex, SaveSlot::kAuto);
  const bool replacesOther = ChangedElsewhere(g, pair);
  std::string error, warning;
  if (!WriteSlot(g, SaveSlot::kAuto, TurnTableToSave(g.world), &error, &warning)) {
    ShowNotice(g, "Cannot autosave the battle: " + error);
    return false;
  }
  if (replacesOther)
    warning = JoinPath(pair.dir, pair.first) + ": another game had autosaved here since this one; replaced by this " +
              "battle's autosave" + (warning.empty() ? "" : "; also " + warning);
  if (!warning.empty()) ShowNotice(g, warning);
  KeepWritten(g);
  return true;
}

bool LoadGame(Game& g, SaveSlot slot) {
  World& w = g.world;
  if (ScenarioFolder(w.ScenarioIndex).empty()) {
    ShowNotice(g, "Cannot load: no scenario is open");
    return false;
  }
  const FilePair pair = PairOf(g, w.ScenarioIndex, slot);
  const std::string savePath = JoinPath(pair.dir, pair.first), turnPath = JoinPath(pair.dir, pair.second);

  // Both files are read and checked in full before the world is touched.
  if (!g.loadBuffer) g.loadBuffer = std::make_unique<ScenarioData>();
  std::vector<uint8_t> saveBytes, turnBytes;
  CompanionRead statsRead;
  std::string error, warning;
  TurnCells turns{};
  const bool good = ReadFilePair(pair, &saveBytes, &turnBytes, &error, &statsRead, kMaxStatsFileBytes, &warning) &&
                    DecodeScenario(saveBytes, savePath, g.loadBuffer.get(), &error) &&
                    DecodeTurnFile(turnBytes, turnPath, &turns, &error);
  if (!good) {
    SayLoadFailed(g, slot, error);
    return false;
  }

  BattleStatistics stats;
  std::string statsProblem;
  RememberSlot(g, pair);
  const bool statsGood = DecodeSlotStatistics(statsRead, JoinPath(pair.dir, pair.companion), saveBytes, turnBytes,
                                              turns[1][1], &stats, &statsProblem);

  TakeSnapshot(w);
  ApplyScenario(*g.loadBuffer, w);
  ApplyTurnFile(turns, w);
  w.LoadedLit ^= 1;
  // The computer's last turn is not that of the loaded battle.
  g.recorder.Forget();
  // A save without statistics (or with statistics the game cannot use) still loads: the
  // record starts again at the loaded turn.
  if (statsGood) {
    g.stats.Use(std::move(stats));
  } else {
    g.stats.StartHere();
    if (!statsProblem.empty())
      warning = "The battle loaded, but not its statistics: " + statsProblem + "; they start again at turn " +
                std::to_string(w.TurnNumber) + (warning.empty() ? "" : "; also " + warning);
  }
  const std::string turn = std::to_string(w.TurnNumber);
  ShowHint(g, slot == SaveSlot::kPlayer ? "loaded turn " + turn : "autosave of turn " + turn + " loaded");
  if (!warning.empty()) ShowNotice(g, warning);
  return true;
}

void SayLoadFailed(Game& g, SaveSlot slot, const std::string& error) {
  ShowNotice(g, std::string("Cannot load ") + (slot == SaveSlot::kPlayer ? "the saved game" : "the autosave") + ": " +
                    error);
  ShowHint(g, FileProblemLine("not loaded", error, SlotPaths(g, g.world.ScenarioIndex, slot)));
}

bool CheckSavedSlot(Game& g, int scenarioIndex, SaveSlot slot, int32_t* turn, std::string* error) {
  const FilePair pair = PairOf(g, scenarioIndex, slot);
  if (!g.loadBuffer) g.loadBuffer = std::make_unique<ScenarioData>();
  std::vector<uint8_t> saveBytes, turnBytes;
  TurnCells turns{};
  std::string warning;
  const bool read = ReadFilePair(pair, &saveBytes, &turnBytes, error, nullptr, kMaxReadBytes, &warning);
  if (!warning.empty()) ShowNotice(g, warning);
  if (!read ||
      !DecodeScenario(saveBytes, JoinPath(pair.dir, pair.first), g.loadBuffer.get(), error) ||
      !DecodeTurnFile(turnBytes, JoinPath(pair.dir, pair.second), &turns, error))
    return false;
  *turn = turns[1][1];
  return true;
}

}  // namespace pf
