#include "shell/saved_game.h"

#include <unistd.h>

#include <vector>

#include "platform/files.h"
#include "world/catalogue.h"
#include "shell/game.h"
#include "view/notice.h"
#include "world/scenario_file.h"
#include "world/turn_file.h"

namespace pf {

namespace {

std::string UserstuffPath(const Game& g, int scenarioIndex) {
  const std::string folder = ScenarioFolder(scenarioIndex);
  return g.Path(folder == "." ? "userstuff" : folder + "/userstuff");
}

}  // namespace

std::string SaveFilePath(const Game& g, int scenarioIndex) {
  return JoinPath(UserstuffPath(g, scenarioIndex), "save.dat");
}

std::string TurnFilePath(const Game& g, int scenarioIndex) {
  return JoinPath(UserstuffPath(g, scenarioIndex), "turn.dat");
}

bool SaveGame(Game& g) {
  World& w = g.world;
  if (ScenarioFolder(w.ScenarioIndex).empty()) {
    ShowNotice(g, "Cannot save: no scenario is open");
    return false;
  }
  const std::string savePath = SaveFilePath(g, w.ScenarioIndex);
  const std::string turnPath = TurnFilePath(g, w.ScenarioIndex);
  const TurnCells turns = TurnTableToSave(w);

  // save.dat goes first: it is the large file, so a full disk or a size limit stops the
  // save before anything on disk has changed. Should turn.dat then fail, the previous
  // save.dat is put back, so a failed save never leaves a new board with old turn counters.
  std::vector<uint8_t> previousSave;
  std::string error;
  const bool hadSave = ReadWholeFile(savePath, &previousSave, &error);
  if (!WriteFileAtomic(savePath, EncodeScenario(w), &error)) {
    ShowNotice(g, "Cannot save the game: " + error);
    return false;
  }
  if (!WriteFileAtomic(turnPath, EncodeTurnFile(turns), &error)) {
    std::string undoError;
    const bool undone = hadSave ? WriteFileAtomic(savePath, previousSave, &undoError)
                                : ::unlink(savePath.c_str()) == 0;
    ShowNotice(g, "Cannot save the game: " + error +
                      (undone ? "" : "; " + savePath + " now holds the new battle but the turn file does not"));
    return false;
  }
  w.TurnTable = turns;
  w.SavedLit ^= 1;
  return true;
}

bool LoadGame(Game& g) {
  World& w = g.world;
  if (ScenarioFolder(w.ScenarioIndex).empty()) {
    ShowNotice(g, "Cannot load: no scenario is open");
    return false;
  }
  const std::string savePath = SaveFilePath(g, w.ScenarioIndex);
  const std::string turnPath = TurnFilePath(g, w.ScenarioIndex);

  // Both files are read and checked in full before the world is touched.
  if (!g.loadBuffer) g.loadBuffer = std::make_unique<ScenarioData>();
  std::vector<uint8_t> bytes;
  std::string error;
  TurnCells turns{};
  const bool good = ReadWholeFile(savePath, &bytes, &error) &&
                    DecodeScenario(bytes, savePath, g.loadBuffer.get(), &error) &&
                    ReadWholeFile(turnPath, &bytes, &error) && DecodeTurnFile(bytes, turnPath, &turns, &error);
  if (!good) {
    ShowNotice(g, "Cannot load the saved game: " + error);
    return false;
  }

  TakeSnapshot(w);
  ApplyScenario(*g.loadBuffer, w);
  ApplyTurnFile(turns, w);
  w.LoadedLit ^= 1;
  return true;
}

}  // namespace pf
