/*
 * Handles a program folder that more than one running game may share, and whatever interrupted
 * writes left in it. ClaimProgramFolder takes a lock kept in g.runningMark and asks through
 * AskYesNo when another game holds it. TidyProgramFolder walks the folder once, settles each pair
 * that has leftovers, and remembers every slot's file identity for later save checks. It then
 * removes orphaned temporaries. Both functions report through Append.
 */
#include "shell/shared_folder.h"

#include <set>

#include "platform/input.h"
#include "platform/leftovers.h"
#include "shell/game.h"
#include "shell/saved_game.h"
#include "world/catalogue.h"

namespace pf {

namespace {

void Append(std::string* text, const std::string& more) {
  if (more.empty()) return;
  // After a full stop the join is a space, otherwise ". "; an empty addition changes nothing.
  if (!text->empty()) *text += text->back() == '.' ? " " : ". ";
  *text += more;
}

// Whether the walk found a record or a temporary of this pair.
bool HasLeftoversOf(const Leftovers& found, const FilePair& pair) {
  const std::string record = JoinPath(pair.dir, pair.first + ".pair");
  for (const std::string& path : found.records)
    if (path == record) return true;
  for (const std::string& path : found.temporaries) {
    std::string name;
    long pid = 0;
    const size_t slash = path.find_last_of('/');
    // A temporary counts only when it lies in the pair's own folder and its name parses as a
    // temporary's.
    if (path.substr(0, slash) != pair.dir || !ParseTempName(path.substr(slash + 1), &name, &pid)) continue;
    if (name == pair.first || name == pair.second || name == pair.companion || name == pair.first + ".pair")
      return true;
  }
  return false;
}

void Settle(const FilePair& pair, std::string* report) {
  std::string error, warning;
  // Both a failure and a warning go into the report, and neither stops the tidying.
  if (!SettleFilePair(pair, &error, &warning)) Append(report, error);
  Append(report, warning);
}

}  // namespace

bool AskYesNo(Game& g, const std::vector<std::string>& lines) {
  Input& keys = g.frames.Keys();
  g.frames.Blank(
      [&lines](Sketch& s) {
        for (size_t i = 0; i < lines.size(); ++i) s.Label(lines[i], 100, 100 + 16 * static_cast<int>(i));
      },
      FrameEnd::kShow);
  // Returns only on Y or N; any other key is read and ignored.
  for (;;) {
    keys.PumpInput();
    if (keys.KeyPresses(KeyLetter('Y'))) return true;
    if (keys.KeyPresses(KeyLetter('N'))) return false;
  }
}

bool ClaimProgramFolder(Game& g, std::string* report) {
  g.runningMark = std::make_unique<HeldFileLock>(g.Path(kRunningMark));
  switch (g.runningMark->Status()) {
    case HeldFileLock::State::kHeld:
      return true;
    case HeldFileLock::State::kFailed:
      Append(report, "Cannot mark the folder as in use (" + g.runningMark->Error() +
                         "): a second Pixelfront started here would not know of this one");
      return true;
    case HeldFileLock::State::kInUse:
      break;
  }
  // The folder's path on one line: its end, where the two folders would differ.
  const std::string dir = g.dir.size() > 80 ? "..." + g.dir.substr(g.dir.size() - 77) : g.dir;
  return AskYesNo(g, {"Another Pixelfront is using this folder:", dir, "",
                      "Two games in one folder can save over each other's battles;",
                      "this one asks before it saves over a battle the other saved.", "",
                      "Y: play on anyway      N: quit"});
}

std::string TidyProgramFolder(Game& g, int64_t startedAtNs) {
  const Leftovers found = FindLeftovers(g.dir, kLeftoverDepth);
  std::string report;
  std::set<std::string> slotRecords;
  std::vector<int> folders = ScenarioIndexes();
  folders.push_back(kUserFolderIndex);
  for (int index : folders)
    for (SaveSlot slot : {SaveSlot::kPlayer, SaveSlot::kAuto}) {
      const FilePair pair = SlotPair(g, index, slot);
      if (HasLeftoversOf(found, pair)) Settle(pair, &report);
      slotRecords.insert(JoinPath(pair.dir, pair.first + ".pair"));
      // Remembered after settling, so later saves compare against the settled file.
      RememberSlot(g, pair);
    }
  // Records of pairs the game does not know by name (a saved game copied in with its
  // record, a slot of a later version) are settled as they name themselves.
  for (const std::string& record : found.records) {
    FilePair pair;
    // Records already handled as slots are skipped, so no pair is settled twice.
    if (!slotRecords.count(record) && PairOfRecord(record, &pair)) Settle(pair, &report);
  }
  std::string problem;
  RemoveOrphanTemporaries(found.temporaries, startedAtNs, &problem);
  if (!problem.empty()) Append(&report, "Cannot remove what interrupted writes left: " + problem);
  return report;
}

}  // namespace pf
