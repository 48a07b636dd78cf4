#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "../support/recording_sketch.h"
#include "board/results_pages.h"
#include "platform/headless_platform.h"
#include "shell/battle.h"
#include "shell/game.h"

namespace pf {
namespace {

using test::RecordingSketch;

struct Pages {
  explicit Pages(const std::string& script)
      : platform(ParseScript(script + "\nwait 200\n", "test"), "", 1000), game(platform, "") {}
  World& w() { return game.world; }
  // The main loop's way of showing the pages: until they are closed.
  void Open(int page) {
    w().ResultsPage = page;
    try {
      while (w().ResultsPage >= 1 && w().ResultsPage <= kResultsPages) ShowResultsPage(w(), game.frames, w().ResultsPage);
    } catch (const ScriptFinished&) {
      FAIL() << "the pages were still open when the script ended";
    }
  }
  void Shot(int row, int attacker, int defender) {
    w().AttackLog[row][kLogAttackerCode] = attacker;
    w().AttackLog[row][kLogDefenderCode] = defender;
  }
  HeadlessPlatform platform;
  Game game;
};

TEST(ResultsPages, PagesWhoseFirstRowIsEmptyPassThemselvesOver) {
  // Pages 2 and 4 hold shots (page 4 only a defender code); 3, 5, 6 and 7 are empty.
  Pages p("wait 1\nkey Enter\nwait 1\nkey Enter\nwait 1\nkey Enter\nwait 1\nkey Space");
  p.Shot(0, 2, 103);
  p.Shot(17, 101, 4);
  p.Shot(51, 0, 5);
  p.w().AttackLog[36][kLogAttackerCode] = 3;  // not the first row of page 3
  p.Open(1);
  // Page 1, Enter, page 2, Enter, page 4, Enter, back to page 1, Space: one frame each.
  EXPECT_EQ(p.w().ResultsPickPage, 1);
  EXPECT_EQ(p.w().ResultsPage, 0);
  EXPECT_EQ(p.platform.FramesShown(), 4);

  for (int page = 2; page <= 7; ++page) {
    Pages empty("wait 1\nkey Space");
    empty.w().ResultsPage = page;
    ShowResultsPage(empty.w(), empty.game.frames, page);
    EXPECT_EQ(empty.w().ResultsPage, page % 7 + 1);
    EXPECT_EQ(empty.platform.FramesShown(), 0);
  }
}

TEST(ResultsPages, ThePickMarkerWrapsAroundThePage) {
  struct Case {
    const char* input;
    int from, to;
  };
  const Case cases[] = {
      {"key Up", 0, 16}, {"key Down", 16, 0}, {"click right 400 300", 16, 0},
      {"key Down", 5, 6}, {"key Up", 5, 4},   {"click right 400 300", 0, 1},
      {"key Down\nkey Up", 7, 7},  // both act in the same frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Pages p(std::string("wait 1\n") + c.input + "\nwait 1\nkey Escape");
    p.Shot(34, 2, 103);
    p.w().ShowPickedAttack = 1;
    p.w().ResultsPickRow = c.from;
    p.Open(3);
    EXPECT_EQ(p.w().ResultsPickRow, c.to);
    EXPECT_EQ(p.w().ResultsPickPage, 3);
    EXPECT_EQ(p.w().ResultsPage, 0);
  }
}

TEST(ResultsPages, PageOneStartsAFreshPickAndSpaceWinsOverEnter) {
  Pages p("wait 1\nkey Enter\nkey Space");
  p.w().ResultsPickRow = 9;
  p.Open(1);
  EXPECT_EQ(p.w().ResultsPickRow, 0);
  EXPECT_EQ(p.w().ShowPickedAttack, 1);
  EXPECT_EQ(p.w().ResultsPickPage, 1);
  EXPECT_EQ(p.w().ResultsPage, 0);

  Pages kept("wait 1\nkey Space");
  kept.w().ResultsPickRow = 9;
  kept.w().ShowPickedAttack = 1;
  kept.Open(1);
  EXPECT_EQ(kept.w().ResultsPickRow, 9);
}

TEST(ResultsPages, SpaceInTheBattleReopensOnlyAPickedPage) {
  for (int pickedPage : {0, 2}) {
    Pages p("key Space\nwait 1\nwait 1\nkey Space");
    p.Shot(17, 2, 103);
    p.w().ResultsPickPage = pickedPage;
    try {
      BattleFrame(p.game);
      BattleFrame(p.game);
    } catch (const ScriptFinished&) {
    }
    // With a page picked, the second frame shows it until Space closes it again.
    EXPECT_EQ(p.w().ResultsPage, 0);
    EXPECT_EQ(p.platform.FramesShown(), pickedPage ? 3 : 2) << pickedPage;
  }
}

TEST(ResultsPages, ALineShowsTheShotItsRowHolds) {
  auto w = std::make_unique<World>();
  auto& mine = w->AttackLog[17];  // page 2, line 0: our unit 2 fires at 103 and hits
  mine = {0, 2, 103, 5, 4, 1, 2, 3, 0, 1, 2, -1, 6, 7, 1, 2, -3, 1};
  mine[30] = 250, mine[31] = 260, mine[32] = 200, mine[33] = 210;
  auto& theirs = w->AttackLog[18];  // line 1: their 101 fires at our 4
  theirs[1] = 101, theirs[2] = 4, theirs[17] = 0;
  auto& stray = w->AttackLog[19];  // line 2: no attacker, a defender code and values
  stray[2] = 5, stray[3] = 9, stray[17] = 1;
  w->ResultsPickRow = 1;
  w->ShowPickedAttack = 1;
  RecordingSketch s;
  DrawResultsPage(*w, s, 2);

  EXPECT_EQ(s.LabelsAt(2, 570), std::vector<std::string>{"Results 18-34 ENTER - for More Results, SPACEBAR - Close "
                                                          "Results, UP/DOWN Cycle Through battlelines"});
  EXPECT_EQ(s.Counters(2, 10, 10), 1);
  EXPECT_EQ(s.Counters(103, 290, 10), 1);
  EXPECT_EQ(s.LabelsAt(40, 15), std::vector<std::string>{"Str=5 Arm=1 AP=3 Shk-1"});
  EXPECT_EQ(s.LabelsAt(320, 15), std::vector<std::string>{"Str=4 Arm=2 AP=0 Shk-2 TEM=-1"});
  EXPECT_EQ(s.LabelsAt(710, 15), std::vector<std::string>{"Mod=-3"});
  EXPECT_EQ(s.Pictures(Pic::Crossbones, 765, 7), 1);
  // White dice from columns 14 and 15, red from 12 and 13; face 7 leaves the blank.
  EXPECT_EQ(s.Pictures(Pic::Blank, 590, 10), 1);
  EXPECT_EQ(s.Pictures(DiePic(1, false), 590, 10), 1);
  EXPECT_EQ(s.Pictures(DiePic(2, false), 620, 10), 1);
  EXPECT_EQ(s.Pictures(DiePic(6, true), 650, 10), 1);
  EXPECT_EQ(s.Pictures(Pic::RedBlank, 680, 10), 1);
  EXPECT_EQ(s.Counters(101, 10, 40), 1);
  EXPECT_EQ(s.Counters(4, 290, 40), 1);
  EXPECT_EQ(s.Counters(5, 290, 70), 1) << "a friendly defender code shows even on a row without an attacker";
  EXPECT_EQ(s.CountersAnywhere(), 5);
  EXPECT_EQ(s.Pictures(Pic::Crossbones, 765, 67), 0) << "a row without an attacker shows no values";
  EXPECT_TRUE(s.LabelsAt(40, 75).empty());
  // The marker stands on the picked line, drawn once for each line with a shot.
  EXPECT_EQ(s.LabelsAt(0, 46), (std::vector<std::string>{">", ">"}));
  EXPECT_EQ(s.LabelsAt(0, 31), (std::vector<std::string>{std::string(99, '-'), std::string(99, '-')}));
  // The picked shot of this page is row 18, drawn last.
  ASSERT_FALSE(s.items.empty());
  EXPECT_EQ(s.items.back(), (RecordingSketch::Item{RecordingSketch::Item::kSegment, 0, 0, 0, 0, 0, {}}));

  w->ResultsPickRow = 0;
  RecordingSketch again;
  DrawResultsPage(*w, again, 2);
  EXPECT_EQ(again.items.back(), (RecordingSketch::Item{RecordingSketch::Item::kSegment, 0, 250, 260, 200, 210, {}}));
}

// A line's sign in the margin tells the kind of fire its shot was, as the battle saw the
// row written: a filled square for a direct shot, a hollow one for opportunity fire. A row
// written otherwise since (here: a value of its shot changed), or never seen written,
// has no sign.
TEST(ResultsPages, ShotsSeenWrittenCarryTheSignOfTheirFire) {
  auto w = std::make_unique<World>();
  for (int row = 17; row <= 20; ++row) w->AttackLog[row] = {0, 101, 2, 3, 3};  // page 2, lines 0..3
  LogRowKinds kinds;
  kinds.Written(*w, 17, FireKind::kDirect);
  kinds.Written(*w, 18, FireKind::kOpportunity);
  kinds.Written(*w, 19, FireKind::kDirect);
  w->AttackLog[19][kLogDieRed1] = 4;

  // The colour marks of a line, drawn in the margin left of its counter at y 30k + 10.
  const auto marks = [](const RecordingSketch& s, int line) {
    std::vector<RecordingSketch::Item> out;
    for (const auto& i : s.items)
      if ((i.kind == RecordingSketch::Item::kShade || i.kind == RecordingSketch::Item::kColourLine) &&
          i.y >= 30 * line && i.y < 30 * line + 30)
        out.push_back(i);
    return out;
  };
  RecordingSketch s;
  DrawResultsPage(*w, s, 2, &kinds);
  using Item = RecordingSketch::Item;
  EXPECT_EQ(marks(s, 0), (std::vector<Item>{{Item::kShade, 0, 2, 10, 6, 6, {}, kDirectFireColour}}));
  const auto line1 = marks(s, 1);
  ASSERT_EQ(line1.size(), 4u);
  for (const Item& i : line1) {
    EXPECT_EQ(i.kind, Item::kColourLine);
    EXPECT_EQ(i.colour, kOpportunityFireColour);
    EXPECT_FALSE(i.dashed);
    for (const auto& [x, y] : {std::pair{i.x, i.y}, std::pair{i.x2, i.y2}}) {
      EXPECT_TRUE(x >= 2 && x <= 7 && y >= 40 && y <= 45) << x << "," << y << ": inside the margin's square";
    }
  }
  EXPECT_TRUE(marks(s, 2).empty()) << "changed since it was seen written";
  EXPECT_TRUE(marks(s, 3).empty()) << "never seen written";

  RecordingSketch unknown;
  DrawResultsPage(*w, unknown, 2);
  for (int line = 0; line < 4; ++line) EXPECT_TRUE(marks(unknown, line).empty());
}

TEST(ResultsPages, BannersNameTheirRows) {
  EXPECT_EQ(ResultsBanner(1).substr(0, 13), "Results 1-17 ");
  EXPECT_EQ(ResultsBanner(7).substr(0, 16), "Results 103-119 ");
}

}  // namespace
}  // namespace pf
