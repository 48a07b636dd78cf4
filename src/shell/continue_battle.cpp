/*
 * Offers a way back into the newest autosaved battle from the title page. FindContinueOffer
 * compares the write times of every scenario folder's autosave and the user folder's autosave,
 * then names and checks the newest one. DrawContinueLine and OnContinueLine both size the plate
 * from the same text, so what is drawn and what takes clicks agree. ContinueBattle does what
 * choosing the scenario on the menu does, starts the battle, and leaves an autosave question for
 * the battle's first frame.
 */
#include "shell/continue_battle.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/canvas.h"
#include "shell/battle_start.h"
#include "shell/front_screens.h"
#include "shell/game.h"
#include "shell/saved_game.h"
#include "world/catalogue.h"

namespace pf {

namespace {

// The title's panel colours: its dark fill and the gold of "H for help".
constexpr uint32_t kPlateFill = 0xFF14202Cu;
constexpr uint32_t kPlateGold = 0xFFE0B848u;
// Under the panel, where the map shows between its counters.
constexpr int kPlateY = 552, kPlateHeight = 28;

// "C: continue Hill, turn 7" when the files check out; "C: continue Hill: cannot load" when they
// do not.
std::string LineText(const ContinueOffer& offer) {
  const std::string head = std::string(1, kContinueKey) + ": continue " + offer.name;
  return offer.problem.empty() ? head + ", turn " + std::to_string(offer.turn) : head + ": cannot load";
}

struct Plate {
  int x, width;
};
// 8 pixels a character plus 12 on each side, centred: the 24 characters above give width 216 and x
// = kScreenWidth / 2 - 108.
Plate PlateOf(const ContinueOffer& offer) {
  const int width = static_cast<int>(LineText(offer).size()) * 8 + 24;
  return {kScreenWidth / 2 - width / 2, width};
}

}  // namespace

ContinueOffer FindContinueOffer(Game& g) {
  std::vector<int> folders = ScenarioIndexes();
  folders.push_back(kUserFolderIndex);
  ContinueOffer offer;
  // Unset at first; the first readable autosave is taken whatever its time, because no offer is
  // shown yet.
  std::filesystem::file_time_type newest;
  // In menu order, so that of two autosaves written in the same instant the first is offered.
  for (int index : folders) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(SaveFilePath(g, index, SaveSlot::kAuto), error);
    // Folders with no readable autosave time are skipped; a later one wins only when strictly
    // newer, so ties keep menu order.
    if (error || (offer.Shown() && written <= newest)) continue;
    newest = written;
    offer.scenarioIndex = index;
  }
  if (!offer.Shown()) return offer;
  ReadScenarioNames(g);
  offer.name = ScenarioName(g, offer.scenarioIndex);
  std::string problem;
  // The turn comes from the same check a load makes; problem is set only when that check fails.
  if (!CheckSavedSlot(g, offer.scenarioIndex, SaveSlot::kAuto, &offer.turn, &problem)) offer.problem = problem;
  return offer;
}

void DrawContinueLine(const ContinueOffer& offer, Canvas& c) {
  if (!offer.Shown()) return;
  const Plate plate = PlateOf(offer);
  // Gold first, then the dark fill one pixel in, leaving a one-pixel gold border.
  c.FillRect(plate.x, kPlateY, plate.width, kPlateHeight, kPlateGold);
  c.FillRect(plate.x + 1, kPlateY + 1, plate.width - 2, kPlateHeight - 2, kPlateFill);
  c.DrawLabel(LineText(offer), plate.x + 12, kPlateY + 6, kPlateGold);
}

bool OnContinueLine(const ContinueOffer& offer, int x, int y) {
  if (!offer.Shown()) return false;
  const Plate plate = PlateOf(offer);
  // The right and bottom edges are excluded, matching the filled rectangle.
  return x >= plate.x && x < plate.x + plate.width && y >= kPlateY && y < kPlateY + kPlateHeight;
}

bool ContinueBattle(Game& g, const ContinueOffer& offer) {
  if (!offer.problem.empty()) {
    ShowNotice(g, "Cannot continue " + offer.name + ": " + offer.problem);
    return false;
  }
  EnterScenarioMenu(g);
  g.world.ScenarioIndex = offer.scenarioIndex;
  if (!StartBattle(g)) {
    // On failure the index goes back to 0; any notice comes from StartBattle.
    g.world.ScenarioIndex = 0;
    return false;
  }
  g.autosaveQuestion = AutosaveQuestion{false, 0, true};
  return true;
}

}  // namespace pf
