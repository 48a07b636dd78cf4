#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "../support/script_in_copy.h"
#include "platform/rng.h"

namespace pf {
namespace {

std::string Hex(uint64_t digest) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, digest);
  return text;
}

ReplayResult Play(const std::string& script) {
  ReplayResult r = test::PlayScriptInCopy(script);
  EXPECT_TRUE(r.ok) << r.error;
  return r;
}

std::string DigestOf(const ReplayResult& r, const std::string& shot) {
  const auto it = std::find_if(r.shots.begin(), r.shots.end(), [&](const auto& s) { return s.first == shot; });
  return it == r.shots.end() ? "no shot " + shot : Hex(it->second);
}

// Miller's Farm after its first computer turn (autosaved at turn 1), the pointer on END TURN.
const std::string kFarmTurnPlayed =
    "key Enter\nwait 2\nkey 6\nwait 3\nclick left 765 582\nwait 900\nkey Escape\nwait 3\n";
// Hollin Crossroads after its first computer turn, in which none of your units fired.
const std::string kHollinTurnPlayed =
    "key Enter\nwait 2\nkey 1\nwait 3\nclick left 765 582\nwait 900\nkey Escape\nwait 3\n";
// Hollin Crossroads with its rifle platoon moved at once (N) inside its reach.
const std::string kRiflesMoved =
    "key Enter\nwait 2\nkey 1\nwait 3\nclick left 312 434\nwait 2\nkey N\nclick left 330 400\nwait 4\n";

struct Answer {
  const char* what;
  std::string byKey, byButton;  // each marks the frame that answers as "line"
  const char* digest;           // that frame, with the answer in the message area
};

// Each key and its button act alike, frame for frame, and both answer in the message area.
TEST(Answers, EveryControlBarActionSaysWhatItDid) {
  const Answer answers[] = {
      {"S: saved turn 1", kFarmTurnPlayed + "pointer 665 582\nkey S\nshot line\nwait 2\n",
       kFarmTurnPlayed + "click left 665 582\nshot line\nwait 3\n", "0146fbae463d06a5"},
      {"L: loaded turn 1", kFarmTurnPlayed + "key S\nwait 2\npointer 710 582\nkey L\nshot line\nwait 2\n",
       kFarmTurnPlayed + "key S\nwait 2\nclick left 710 582\nshot line\nwait 3\n", "e78958954a7f500f"},
      {"T after the computer's turn", kHollinTurnPlayed + "pointer 502 582\nkey T\nshot line\nwait 2\n",
       kHollinTurnPlayed + "click left 502 582\nshot line\nwait 3\n", "e3d3a0a7d789a1d0"},
      // Watching the turn again leaves the battle, take-back point and all, as it was.
      {"T after watching the turn again",
       kHollinTurnPlayed + "key Backspace\nwait 3\nkey Escape\nwait 2\npointer 502 582\nkey T\nshot line\nwait 2\n",
       kHollinTurnPlayed + "key Backspace\nwait 3\nkey Escape\nwait 2\nclick left 502 582\nshot line\nwait 3\n", "e3d3a0a7d789a1d0"},
      // A load keeps the turn just ended: the turn counter goes back, the board to the load's point.
      {"T after loading the autosave",
       kHollinTurnPlayed + "key A\nwait 1\nkey Y\nwait 2\npointer 502 582\nkey T\nshot line\nwait 2\n",
       kHollinTurnPlayed + "key A\nwait 1\nkey Y\nwait 2\nclick left 502 582\nshot line\nwait 3\n", "c6d49990f6bd5c02"},
      // Your unit's opportunity shot in the farm's turn made the last take-back point.
      {"T after your opportunity fire", kFarmTurnPlayed + "pointer 502 582\nkey T\nshot line\nwait 2\n",
       kFarmTurnPlayed + "click left 502 582\nshot line\nwait 3\n", "620ced21ae3364ad"},
      {"T again: nothing to take back", kFarmTurnPlayed + "key T\nwait 2\npointer 502 582\nkey T\nshot line\nwait 2\n",
       kFarmTurnPlayed + "key T\nwait 2\nclick left 502 582\nshot line\nwait 3\n", "4b84e42a5f990aa1"},
      {"T after a move", kRiflesMoved + "pointer 502 582\nkey T\nshot line\nwait 2\n",
       kRiflesMoved + "click left 502 582\nshot line\nwait 3\n", "5adeb21ab20c378e"},
      // The battle's start made the take-back point before it put the scenario on the board.
      {"T at the start of a battle", "key Enter\nwait 2\nkey 1\nwait 3\npointer 502 582\nkey T\nshot line\nwait 2\n",
       "key Enter\nwait 2\nkey 1\nwait 3\nclick left 502 582\nshot line\nwait 3\n", "7ef20c372a02136a"},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.what);
    const ReplayResult key = Play(a.byKey), button = Play(a.byButton);
    EXPECT_EQ(key.stateHash, button.stateHash);
    EXPECT_EQ(key.rngState, button.rngState);
    EXPECT_EQ(ReplayReport(key), ReplayReport(button)) << "the same frames, the answer in both";
    EXPECT_EQ(DigestOf(key, "line"), a.digest);
  }
}

// A asks first. N leaves the battle exactly as a frame without A, with the same waits: the
// question draws no number and takes no frame of the battle. Y loads the autosave as the
// load button loads a save of the same battle (saved here right after the autosave).
TEST(Answers, AutosaveQuestionChangesNothingUntilAnsweredYes) {
  const std::string after = "wait 2\nshot after\nwait 1\n";
  const ReplayResult no = Play(kFarmTurnPlayed + "key A\nshot question\nwait 1\nkey N\n" + after);
  const ReplayResult notAsked = Play(kFarmTurnPlayed + "shot question\nwait 1\n" + after);
  EXPECT_EQ(no.stateHash, notAsked.stateHash);
  EXPECT_EQ(no.rngState, notAsked.rngState);
  EXPECT_EQ(no.frames, notAsked.frames);
  EXPECT_EQ(DigestOf(no, "after"), DigestOf(notAsked, "after"));
  EXPECT_EQ(DigestOf(no, "question"), "0b41580ea4fdc4fe");

  const std::string saved = kFarmTurnPlayed + "key S\nwait 2\n";
  const ReplayResult yes = Play(saved + "key A\nwait 1\nkey Y\nshot line\nwait 2\n");
  const ReplayResult loadButton = Play(saved + "wait 1\nkey L\nshot line\nwait 2\n");
  EXPECT_EQ(yes.stateHash, loadButton.stateHash);
  EXPECT_EQ(yes.rngState, loadButton.rngState);
  EXPECT_EQ(yes.frames, loadButton.frames);
  EXPECT_EQ(DigestOf(yes, "line"), "47502cc1b213f8ab");
}

// The title page offers the autosave left behind; C (or a click on its line) gives the
// battle that choosing the scenario on the menu and answering A with Y gives. The menu's
// way shows two more battle frames first (the one A is pressed in and the question's), so
// its generator is two frames' draws further on.
TEST(Continue, GivesTheBattleOfTheMenuAndA) {
  const std::string onTitle = kFarmTurnPlayed + "key Escape\nwait 1\nkey Y\nwait 2\nshot title\nwait 1\n";
  struct Route {
    const char* what;
    std::string continued, byMenu;
  };
  const Route routes[] = {
      {"C and Enter", onTitle + "key C\nwait 1\ncheck loaded\n",
       onTitle + "key Enter\nwait 2\nkey 6\nwait 1\nkey A\nwait 1\nkey Y\nwait 1\ncheck loaded\n"},
      {"clicks", onTitle + "click left 400 565\nwait 2\ncheck loaded\n",
       onTitle + "click left 5 5\nwait 2\nclick left 100 176\nwait 2\nkey A\nwait 1\nkey Y\nwait 1\ncheck loaded\n"},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.what);
    const ReplayResult continued = Play(r.continued), byMenu = Play(r.byMenu);
    ASSERT_EQ(continued.checks.size(), 1u);
    ASSERT_EQ(byMenu.checks.size(), 1u);
    EXPECT_EQ(continued.checks[0].worldHash, byMenu.checks[0].worldHash);
    Rng twoFramesOn;
    twoFramesOn.SetState(continued.checks[0].rngState);
    twoFramesOn.Skip(4);
    EXPECT_EQ(twoFramesOn.State(), byMenu.checks[0].rngState);
    EXPECT_EQ(DigestOf(continued, "title"), "4a1400c371e065ec") << "the line under the title's panel";
  }
}

// The menu from the keyboard: the arrows, then Enter, start the battle that a click on the
// entry starts (or, for the user folder, the key 0). A click waits for its release, one
// step more. The pointer rests where the click will be, so that both battles see it there.
TEST(MenuKeys, ArrowsAndEnterStartTheBattleOfAClickOnTheEntry) {
  struct Case {
    const char* what;
    std::string keys, click;
    bool starts = true;  // a battle starts
  };
  const std::string down = "key Down\nwait 1\n", right = "key Right\nwait 1\n";
  std::string toLastEntry = right + right + right;
  for (int i = 0; i < 8; ++i) toLastEntry += down;
  std::string toUserFolder;
  for (int i = 0; i < 10; ++i) toUserFolder += down;
  const Case cases[] = {
      {"the first entry", "pointer 100 101\nkey Enter\nwait 2\n" + down + "key Enter\nwait 3\n",
       "key Enter\nwait 2\nclick left 100 101\nwait 4\n"},
      {"Canal Locks", "pointer 300 116\nkey Enter\nwait 2\n" + down + down + right + "key Enter\nwait 3\n",
       "key Enter\nwait 2\nclick left 300 116\nwait 4\n"},
      {"Final Push", "pointer 500 226\nkey Enter\nwait 2\n" + toLastEntry + "key Enter\nwait 3\n",
       "key Enter\nwait 2\nclick left 500 226\nwait 4\n"},
      {"the user folder", "key Enter\nwait 2\n" + toUserFolder + "key Enter\nwait 3\n",
       "key Enter\nwait 2\nkey 0\nwait 3\n"},
      // Moved, the pointer hands the menu back to itself: Enter starts nothing.
      {"Enter after the pointer moved", "key Enter\nwait 2\n" + down + "pointer 700 500\nwait 1\nkey Enter\nwait 3\n",
       "key Enter\nwait 2\nwait 1\npointer 700 500\nwait 1\nwait 3\n", false},
  };
  const uint64_t onMenu = Play("key Enter\nwait 2\n").stateHash;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayResult keys = Play(c.keys), click = Play(c.click);
    EXPECT_EQ(keys.stateHash, click.stateHash);
    EXPECT_EQ(keys.rngState, click.rngState);
    EXPECT_EQ(keys.stateHash != onMenu, c.starts);
  }
}

// The highlighted entry shows its briefing as the pointer resting on it would.
TEST(MenuKeys, HighlightShowsTheEntrysBriefing) {
  const ReplayResult r = Play("pointer 790 590\nkey Enter\nwait 2\nkey Down\nwait 1\nkey Down\nwait 1\nkey Right\nshot menu\nwait 1\n");
  EXPECT_EQ(DigestOf(r, "menu"), "c2ffba86861595eb");
}

}  // namespace
}  // namespace pf
