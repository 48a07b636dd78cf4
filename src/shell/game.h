#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/leftovers.h"
#include "platform/platform.h"
#include "shell/battle_goal.h"
#include "shell/battle_preview.h"
#include "shell/battle_stats.h"
#include "shell/turn_record.h"
#include "view/notice.h"
#include "view/pictures.h"
#include "view/window_frames.h"
#include "world/scenario_file.h"
#include "world/world.h"

namespace pf {

// A short line in the control bar's message area, shown for about two seconds: why a click
// ordered nothing, or that there is no computer turn to watch again.
struct Hint {
  std::string text;
  int framesLeft = 0;
};
constexpr int kHintFrames = 120;

// Key A asks before it loads the autosave; the question is answered between two frames
// and the autosave loaded in the next frame, where the key is read. Continue on the title
// page has it loaded the same way in the battle's first frame.
struct AutosaveQuestion {
  bool open = false;  // asked in this frame, answered after it
  int32_t turn = 0;   // the autosave's turn, as the question names it
  bool load = false;  // answered Y: load in the next frame
};

// Everything one running game owns: the world, the platform it draws on, its program
// folder and pictures. Every game procedure takes it; there are no hidden globals.
struct Game {
  Game(Platform& p, std::string programDir) : platform(p), dir(std::move(programDir)) { frames.SetWitness(&witnesses); }

  std::string Path(const std::string& relative) const;

  Platform& platform;
  std::string dir;
  std::unique_ptr<World> worldStore = std::make_unique<World>();
  World& world = *worldStore;
  Pictures pictures;
  Notice notice;
  // Reused decoding space, so a load never touches the world until the whole file is good.
  std::unique_ptr<ScenarioData> loadBuffer;
  bool catalogueLoaded = false;
  // The catalogue already being decoded for this folder, when the caller started it.
  CatalogueInAdvance* catalogueAhead = nullptr;
  std::set<std::string> reportedMissing;  // files already named on stderr
  // Every frame the game shows goes through here.
  WindowFrames frames{platform, world, pictures, notice};
  // Hears every shot and computer move shown through `frames`: the kinds of fire of the
  // attack log's rows and the record of the computer's last turn (keys M and Backspace).
  BattleRecorder recorder{world};
  // Hears the same: the battle's statistics (key G), saved beside each saved game.
  BattleStats stats{world};
  WitnessPair witnesses{recorder, stats};
  bool menuPicturesLoaded = false;  // nfo.png and info.png are shown only once menu.txt has opened
  bool showReachOutline = false;    // key O in battle
  Hint hint;
  bool showPreview = true;          // key P, kept in gfx/values.txt
  MovePreviewCache movePreview;
  int resultsHeld = 0;              // frames before the preview's words cover a move's or shot's result
  bool showFireZone = false;        // key V
  FireZoneCache fireZone;
  bool rightButtonWasHeld = false;  // a right click is told apart from a held button
  // The scenarios' names as the menu shows them (modules/names.txt), for the window's title.
  std::map<int, std::string> scenarioNames;
  bool shapedMarks = false;  // key J, kept in gfx/values.txt
  GoalWatch goal;            // the briefings' goals and the banner of the goal's turn
  AutosaveQuestion autosaveQuestion;
  // The take-back points the battle's start and the last end of turn made (as counted in
  // World::SnapshotsTaken), so that T can say what it goes back to.
  uint64_t startTakeBackPoint = 0;
  uint64_t turnTakeBackPoint = 0;
  // The mark that this game plays in its program folder, held while it runs.
  std::unique_ptr<HeldFileLock> runningMark;
  // Each save slot's battle file as this game found it at start or last read or wrote it:
  // a slot another game changed since is not saved over without a word.
  std::map<std::string, FileIdentity> slotsSeen;
};

// The window's title on the front screens; a battle adds its scenario, turn and score.
constexpr const char* kProgramTitle = "Pixelfront";

inline void ShowHint(Game& g, std::string text) { g.hint = Hint{std::move(text), kHintFrames}; }

// Draws the notice and the game's own pointer picture, and presents the frame.
inline void EndFrame(Game& g) { g.frames.EndFrame(); }
// A message for the player, on stderr and on screen.
inline void ShowNotice(Game& g, const std::string& text) { ShowNotice(g.notice, text); }
// One battle board, upkeep and picture, not presented.
inline BoardFacts DrawBoard(Game& g, BoardVariant variant = BoardVariant::kBattle) {
  return g.frames.DrawBoard(variant);
}

}  // namespace pf
