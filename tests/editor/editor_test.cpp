/*
 * Tests the scenario editor by driving it with scripted input and comparing layers, selection
 * fields and screen pixels before and after. EditorRun runs EditorFrame a set number of times
 * inside a ScriptedGame and keeps one LineTools value across those frames, so a line begun in one
 * frame can be finished in a later one. Block, operator+ and Changed state expected results as
 * sets of (x, y, code) cells, and each case must match the changed cells exactly. Other tests call
 * the palette, placement, key, whole-editor and board-drawing paths, and a fixture makes every
 * picture a solid colour so single pixels show what was drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "../support/screen_text.h"
#include "../support/scripted_game.h"
#include "editor/editor.h"

namespace pf {
namespace {

using test::ScriptedGame;
using test::Solid;

using Cells = std::set<std::tuple<int, int, int32_t>>;  // x, y, code

// Every cell of the inclusive rectangle x0..x1 by y0..y1 with one code: Block(100, 103, 101, 104,
// 0) holds 16 cells, and a reversed range gives an empty set.
Cells Block(int x0, int x1, int y0, int y1, int32_t code) {
  Cells cells;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) cells.insert({x, y, code});
  return cells;
}
// Union of two cell sets. A cell listed in both appears once, but one x, y with two different
// codes stays as two entries, so such an expectation could never equal Changed.
Cells operator+(Cells a, const Cells& b) {
  a.insert(b.begin(), b.end());
  return a;
}
// The cells whose code differs between two layers, with their new code.
Cells Changed(const Layer& before, const Layer& after) {
  Cells cells;
  // Every cell of the full layer is compared, so a write that leaves a cell's code unchanged is
  // not reported; an eraser only shows where the cell was nonzero before.
  for (int x = 0; x < kLayerWidth; ++x)
    for (int y = 0; y < kLayerHeight; ++y)
      if (before.at(x, y) != after.at(x, y)) cells.insert({x, y, after.at(x, y)});
  return cells;
}

// The editor driven frame by frame by a script.
struct EditorRun : ScriptedGame {
  explicit EditorRun(const std::string& script) : ScriptedGame(script) {}
  // Runs n editor frames inside Run and passes on its result, which the placement test expects to
  // be false when a screen the editor opens waits past the end of the script.
  bool Frames(int n) {
    return Run([&] {
      for (int i = 0; i < n; ++i) EditorFrame(w(), frames(), lines);
    });
  }
  // Lives as long as the run, so a line start set in one frame is still there in the next.
  LineTools lines;
};

// A press and release of a button at one point, then two waits. Hold instead leaves the button
// down, so the next frame sees it held there.
std::string Click(const char* button, int x, int y) {
  return std::string("click ") + button + " " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\n";
}
std::string Hold(const char* button, int x, int y) {
  return "pointer " + std::to_string(x) + " " + std::to_string(y) + "\ndown " + button + "\nwait 1\n";
}

// One editor frame per case on the terrain tab with the chosen tool; the painted cells must match
// exactly.
TEST(EditorTerrainTools, EachRowOfTheToolsTable) {
  struct Case {
    const char* what;
    int tool;
    std::string script;
    int32_t under;  // the code of the 40 by 40 area around (100, 100) before
    Cells painted;
  };
  const Cells none;
  // Worked bounds from the rows: a marker click lands only for x from 21 to 778 and y from 21 to
  // 543. The right-button erasers of tools 6 and 7 clear the cell plus a 4 by 4 block beside or
  // below it, but no column from 795 or row from 561. Tool 8's brush draws nothing at x 2 or y
  // 560.
  const Case cases[] = {
      {"tool 1 left", 1, Click("left", 100, 100), 0, {{100, 100, 201}}},
      {"tool 1 right: no marker", 1, Click("right", 100, 100), 0, none},
      {"tool 2 left", 2, Click("left", 100, 100), 0, {{100, 100, 202}}},
      {"tool 2 right", 2, Click("right", 100, 100), 0, {{100, 100, 206}}},
      {"tool 3 left", 3, Click("left", 100, 100), 0, {{100, 100, 203}}},
      {"tool 3 right", 3, Click("right", 100, 100), 0, {{100, 100, 207}}},
      {"tool 4 left", 4, Click("left", 100, 100), 0, {{100, 100, 204}}},
      {"tool 4 right: no marker", 4, Click("right", 100, 100), 0, none},
      {"tool 5 left", 5, Click("left", 100, 100), 0, {{100, 100, 205}}},
      {"tool 5 right", 5, Click("right", 100, 100), 0, {{100, 100, 209}}},
      {"markers: x 20 is outside", 1, Click("left", 20, 100), 0, none},
      {"markers: x 21, y 21 inside", 1, Click("left", 21, 21), 0, {{21, 21, 201}}},
      {"markers: x 779 is outside", 1, Click("left", 779, 100), 0, none},
      {"markers: y 544 is outside", 1, Click("left", 100, 544), 0, none},
      {"markers: 778, 543 inside", 1, Click("left", 778, 543), 0, {{778, 543, 201}}},
      {"markers go where the button is let go",
       2,
       "pointer 100 100\ndown left\ndown right\nwait 1\npointer 110 100\nup left\nwait 1\npointer 120 "
       "100\nup right\nwait 1\n",
       0,
       {{110, 100, 202}, {120, 100, 206}}},
      {"wall line: one click paints nothing", 7, Click("left", 100, 100), 0, none},
      {"barrier line: one click paints nothing", 6, Click("left", 100, 100), 0, none},
      {"sight line: one click paints nothing", 9, Click("left", 100, 100), 0, none},
      {"tool 7 right: eraser below", 7, Hold("right", 100, 100), 350,
       Block(100, 100, 100, 100, 0) + Block(100, 103, 101, 104, 0)},
      {"tool 7 right: rows from 561 kept", 7, Hold("right", 300, 558), 350,
       Block(300, 300, 558, 558, 0) + Block(300, 303, 559, 560, 0)},
      {"tool 6 right: eraser beside", 6, Hold("right", 100, 100), 350,
       Block(100, 100, 100, 100, 0) + Block(101, 104, 100, 103, 0)},
      {"tool 6 right: columns from 795 kept", 6, Hold("right", 792, 100), 350,
       Block(792, 792, 100, 100, 0) + Block(793, 794, 100, 103, 0)},
      {"tool 8 left: sight-block brush", 8, Hold("left", 100, 100), 0,
       Block(100, 100, 100, 100, 401) + Block(100, 103, 101, 104, 401)},
      {"tool 8 right: brush eraser", 8, Hold("right", 100, 100), 350,
       Block(100, 100, 100, 100, 0) + Block(100, 103, 101, 104, 0)},
      {"tool 9 right: eraser beside", 9, Hold("right", 100, 100), 350,
       Block(100, 100, 100, 100, 0) + Block(101, 104, 100, 103, 0)},
      {"tool 8: x 2 is outside", 8, Hold("left", 2, 100), 0, none},
      {"tool 8: y 560 is outside", 8, Hold("left", 100, 560), 0, none},
  };
  for (const Case& c : cases) {
    // The appended wait keeps input going past the case's own events, so the single frame ends
    // with the script still running.
    EditorRun run(c.script + "wait 5\n");
    World& w = run.w();
    w.EditorTab = kTabTerrain;
    w.EditorItem = c.tool;
    // Ground preset under the click point. Only when under is nonzero are the bottom and right
    // strips filled too, so the erasers near row 561 and column 795 have something to clear.
    for (int x = 80; x < 120; ++x)
      for (int y = 80; y < 120; ++y) w.TerrainLayer.Write(x, y) = c.under;
    if (c.under)
      for (int x = 280; x < 320; ++x)
        for (int y = 540; y < 566; ++y) w.TerrainLayer.Write(x, y) = c.under;
    if (c.under)
      for (int x = 780; x < 800; ++x)
        for (int y = 80; y < 120; ++y) w.TerrainLayer.Write(x, y) = c.under;
    // Snapshot taken after all setup writes, so only the frame's own writes count as changed.
    const Layer before = w.TerrainLayer;
    ASSERT_TRUE(run.Frames(1)) << c.what;
    EXPECT_EQ(Changed(before, w.TerrainLayer), c.painted) << c.what;
  }
}

// With the right button held on the wall-line tool, each of three frames erases at the current
// pointer, so the cleared cells are the union of three eraser footprints.
TEST(EditorTerrainTools, HoldingAnEraserWhileMovingClearsATrail) {
  EditorRun run("pointer 100 100\ndown right\nwait 1\npointer 101 100\nwait 1\npointer 102 100\nwait 5\n");
  World& w = run.w();
  w.EditorTab = kTabTerrain;
  w.EditorItem = kToolWallLine;
  for (int x = 90; x < 120; ++x)
    for (int y = 90; y < 120; ++y) w.TerrainLayer.Write(x, y) = 301;
  const Layer before = w.TerrainLayer;
  ASSERT_TRUE(run.Frames(3));
  // Pointer x 100, 101 and 102 each clear their own cell and the block x..x+3 by 101..104 below,
  // so together the block spans x 100 to 105.
  EXPECT_EQ(Changed(before, w.TerrainLayer), Block(100, 102, 100, 100, 0) + Block(100, 105, 101, 104, 0));
}

// A line tool paints only when its second point is clicked. Each click takes a frame, and a
// pointer move over the control bar takes one more.
TEST(EditorLines, TwoClicksPaintTheLineOnceComplete) {
  struct Case {
    const char* what;
    int tool;
    std::string script;
    int frames;
    Cells painted;
  };
  // Worked example: a line from x 100 to 104 steps five points, each painting x+1..x+2 by y..y+1,
  // so the cells cover x 101 to 106 and y 100 to 101. Codes 301, 361 and 401 are the wall, barrier
  // and sight-block lines.
  const Case cases[] = {
      {"wall of five points", 7, Click("left", 100, 100) + Click("left", 104, 100), 2, Block(101, 106, 100, 101, 301)},
      {"barrier", 6, Click("left", 100, 100) + Click("left", 104, 100), 2, Block(101, 106, 100, 101, 361)},
      {"sight-block line", 9, Click("left", 104, 100) + Click("left", 100, 100), 2, Block(101, 106, 100, 101, 401)},
      {"a second click on the start leaves it open", 7,
       Click("left", 100, 100) + Click("left", 100, 100) + Click("left", 104, 100), 3,
       Block(101, 106, 100, 101, 301)},
      {"over the control bar the line is abandoned", 7,
       Click("left", 100, 100) + "pointer 300 570\nwait 1\n" + Click("left", 200, 200) + Click("left", 204, 200), 4,
       Block(201, 206, 200, 201, 301)},
      {"abandoned: a line from the old start is never drawn", 7,
       Click("left", 100, 100) + "pointer 300 570\nwait 1\n" + Click("left", 200, 200), 3, {}},
  };
  for (const Case& c : cases) {
    EditorRun run(c.script + "wait 5\n");
    World& w = run.w();
    w.EditorTab = kTabTerrain;
    w.EditorItem = c.tool;
    const Layer before = w.TerrainLayer;
    ASSERT_TRUE(run.Frames(c.frames)) << c.what;
    EXPECT_EQ(Changed(before, w.TerrainLayer), c.painted) << c.what;
  }
}

TEST(EditorLines, StartingAnotherLineResetsTheOthers) {
  // Wall started, then the barrier tool picked from the palette and its line drawn, then
  // back to the wall tool: the wall's start was dropped, so its next click starts afresh.
  const std::string script = Click("left", 100, 100) + Click("left", 305 + 26 * 6 + 12, 583) +
                             Click("left", 300, 300) + Click("left", 310, 300) +
                             Click("left", 305 + 26 * 7 + 12, 583) + Click("left", 104, 100) + "wait 5\n";
  // The palette clicks at y 583 change the tool, so the six clicks take six frames.
  EditorRun run(script);
  World& w = run.w();
  w.EditorTab = kTabTerrain;
  w.EditorItem = kToolWallLine;
  const Layer before = w.TerrainLayer;
  ASSERT_TRUE(run.Frames(6));
  // Only the barrier from 300 to 310 is painted. The click at 104, 100 after returning to the wall
  // tool became a new start instead of finishing a line from 100, 100, and the completed barrier
  // went back to idle.
  EXPECT_EQ(Changed(before, w.TerrainLayer), Block(301, 312, 300, 301, 361));
  EXPECT_EQ(w.EditorItem, kToolWallLine);
  EXPECT_EQ(run.lines.wall.state, LineTool::kStartSet);
  EXPECT_EQ(std::make_pair(run.lines.wall.startX, run.lines.wall.startY), std::make_pair(104, 100));
  EXPECT_EQ(run.lines.barrier.state, LineTool::kIdle);
}

// Draws straight from a completed LineTool without input. Each expected point grows into its 2 by
// 2 patch one column to the right, dropping any cell past lastX.
TEST(DrawTerrainLine, StepsTheLongerAxisTruncatingAndStopsAtColumn795) {
  struct Case {
    const char* what;
    int sx, sy, ex, ey;
    std::vector<std::pair<int, int>> points;  // each paints (x+1..x+2, y..y+1)
    int lastX;                                // cells at this x or beyond are skipped
  };
  // Worked: in the shallow case x 104 gives 103 - 12/10 = 102 and x 107 gives 103 - 21/10 = 101.
  // Steep to the left, y 104 gives 110 - 1 = 109. At the 795 limit, point 793 keeps only column
  // 794 and point 794 paints nothing.
  const Case cases[] = {
      {"five points", 100, 100, 104, 100, {{100, 100}, {101, 100}, {102, 100}, {103, 100}, {104, 100}}, 799},
      {"x 795 limit", 790, 100, 794, 100, {{790, 100}, {791, 100}, {792, 100}, {793, 100}, {794, 100}}, 794},
      // Drawn from left to right; y = 103 - 3(x-100)/10 truncated toward zero, not floored.
      {"shallow, rising, swapped",
       110, 100, 100, 103,
       {{100, 103}, {101, 103}, {102, 103}, {103, 103}, {104, 102}, {105, 102}, {106, 102}, {107, 101},
        {108, 101}, {109, 101}, {110, 100}},
       799},
      {"steep",
       100, 100, 103, 110,
       {{100, 100}, {100, 101}, {100, 102}, {100, 103}, {101, 104}, {101, 105}, {101, 106}, {102, 107},
        {102, 108}, {102, 109}, {103, 110}},
       799},
      {"steep, leaning left, swapped",
       103, 110, 100, 100,
       {{100, 100}, {100, 101}, {100, 102}, {100, 103}, {101, 104}, {101, 105}, {101, 106}, {102, 107},
        {102, 108}, {102, 109}, {103, 110}},
       799},
      {"steep to the left", 110, 100, 107, 110,
       {{110, 100}, {110, 101}, {110, 102}, {110, 103}, {109, 104}, {109, 105}, {109, 106}, {108, 107},
        {108, 108}, {108, 109}, {107, 110}},
       799},
  };
  for (const Case& c : cases) {
    auto w = std::make_unique<World>();
    // Aggregate order is startX, startY, endX, endY, state; kComplete marks the line ready to
    // draw.
    LineTool tool{c.sx, c.sy, c.ex, c.ey, LineTool::kComplete};
    DrawTerrainLine(w->TerrainLayer, tool, 301);
    Cells expected;
    for (auto [x, y] : c.points)
      for (int dx = 1; dx <= 2; ++dx)
        if (x + dx <= c.lastX) expected = expected + Block(x + dx, x + dx, y, y + 1, 301);
    EXPECT_EQ(Changed(Layer(), w->TerrainLayer), expected) << c.what;
    // Drawing also resets the tool to kIdle with all four coordinates zero, so no old point
    // carries into the next line.
    EXPECT_EQ(tool.state, LineTool::kIdle) << c.what;
    EXPECT_EQ(std::tie(tool.startX, tool.startY, tool.endX, tool.endY), std::make_tuple(0, 0, 0, 0)) << c.what;
  }
}

// One left click per case on the control bar around y 583, checking the tab and item that result;
// points on the edge of an area change neither.
TEST(EditorPalette, TabAndItemAreasAreStrict) {
  struct Case {
    int tab, item, x, y;
    int tabAfter, itemAfter;
  };
  // Worked from the rows: x 235 and 260, and y 571 and 596, miss the first tab's button, while 236
  // at y 572 and 247 hit it. On tab 2, x 343 picks item 1 and 358 picks item 2, while 356 and 357
  // pick nothing. x 700 is item 15 on tab 3 but nothing on tab 1, where 550 is item 9 and 565 is
  // nothing.
  const Case cases[] = {
      {2, 1, 247, 583, 1, 1},   {2, 1, 235, 583, 2, 1},   {2, 1, 260, 583, 2, 1},   {2, 1, 236, 572, 1, 1},
      {2, 1, 247, 571, 2, 1},   {2, 1, 247, 596, 2, 1},   {1, 1, 277, 583, 2, 1},   {2, 1, 307, 583, 3, 1},
      {2, 1, 262, 583, 2, 1},   {2, 5, 343, 583, 2, 1},   {2, 5, 356, 583, 2, 5},   {2, 5, 357, 583, 2, 5},
      {2, 5, 358, 583, 2, 2},   {3, 1, 700, 583, 3, 15},  {1, 1, 700, 583, 1, 1},   {1, 1, 550, 583, 1, 9},
      {1, 3, 565, 583, 1, 3},
  };
  for (const Case& c : cases) {
    EditorRun run(Click("left", c.x, c.y) + "wait 5\n");
    run.w().EditorTab = c.tab;
    run.w().EditorItem = c.item;
    ASSERT_TRUE(run.Frames(1));
    EXPECT_EQ(run.w().EditorTab, c.tabAfter) << c.x << "," << c.y;
    EXPECT_EQ(run.w().EditorItem, c.itemAfter) << c.x << "," << c.y;
  }
}

// A board click opens the unit dials only for a unit item on tab 2 or 3 inside the placement area.
// The opened screen waits for input, so Frames returns false.
TEST(EditorPlacement, OpensTheDialsOnlyInsideItsAreaAndKeepsTheComputerCode) {
  struct Case {
    int tab, item, x, y;
    bool opens;
  };
  // Worked bounds: x 3 to 773 and y 1 to 538 open the dials; x 2, x 774 and y 539 do not. Item 104
  // on tab 3, item 4 on tab 1 and item 16 on tab 2 open nothing.
  const Case cases[] = {
      {2, 4, 100, 100, true}, {2, 4, 3, 1, true},     {2, 4, 773, 538, true},  {2, 4, 2, 100, false},
      {2, 4, 774, 100, false}, {2, 4, 100, 539, false}, {3, 15, 100, 100, true}, {3, 104, 100, 100, false},
      {1, 4, 100, 100, false}, {2, 16, 100, 100, false},
  };
  for (const Case& c : cases) {
    EditorRun run(Click("left", c.x, c.y) + "wait 5\n");
    run.w().EditorTab = c.tab;
    run.w().EditorItem = c.item;
    // The dial screen would wait for input the script never gives.
    EXPECT_EQ(run.Frames(1), !c.opens) << c.tab << " " << c.item << " " << c.x << "," << c.y;
    if (c.opens) {
      // The clicked point is stored as the placement anchor before the dials wait.
      EXPECT_EQ(std::make_pair(run.w().PlaceX, run.w().PlaceY), std::make_pair(c.x, c.y));
    }
  }

  // A computer unit placed: the item holds its code, so the next click places nothing;
  // on the friendly tab the item stays for the next unit.
  for (const int tab : {kTabComputer, kTabFriendly}) {
    // Opens the dials at 200, 150, adds one to strength at 180, 170 and accepts at 550, 525. The
    // two editor frames handle the two clicks on the board.
    const std::string place = Click("left", 200, 150) + Click("left", 180, 170) + Click("left", 550, 525);
    EditorRun run(place + Click("left", 200, 150) + "wait 5\n");
    run.w().EditorTab = tab;
    run.w().EditorItem = 7;
    const bool scriptLasted = run.Frames(2);
    // On the computer tab the stored code is the item plus 100, so 7 becomes 107, and the item
    // keeps that code; strength 1 comes from the single strength click.
    const int32_t code = tab == kTabComputer ? 107 : 7;
    EXPECT_EQ(run.w().UnitCodeLayer.at(200, 150), code);
    EXPECT_EQ(run.w().StrengthLayer.at(200, 150), 1);
    EXPECT_EQ(run.w().EditorItem, code);
    // The second click: on the computer's tab it opens nothing; on the friendly tab it
    // opens the dials again, which wait past the end of the script.
    EXPECT_EQ(scriptLasted, tab == kTabComputer);
  }
}

// Left and Right step the selection forward and back through the unit anchors of both sides, one
// key per frame after a first empty frame.
TEST(EditorKeys, ArrowsSelectUnitsOfBothSides) {
  struct Unit {
    int x, y;
    int32_t code;
  };
  struct Case {
    const char* what;
    std::vector<Unit> units;
    std::string keys;  // one key a frame
    int selX, selY;
    int32_t selCode;
  };
  // With units at 100, 100 and 200, 50, two Lefts reach the second and a Right returns to the
  // first. Stepping back passes over an anchor on row 545 but stops on one on row 540, and code
  // 250 is not taken as a unit.
  const Case cases[] = {
      {"single unit: Left selects it", {{300, 300, 105}}, "Left", 300, 300, 105},
      {"single unit: Left again keeps it", {{300, 300, 105}}, "Left Left", 300, 300, 105},
      {"forward over both sides", {{100, 100, 3}, {200, 50, 107}}, "Left Left", 200, 50, 107},
      {"backward", {{100, 100, 3}, {200, 50, 107}}, "Left Left Right", 100, 100, 3},
      {"backward skips rows below 540", {{150, 545, 2}, {200, 100, 4}}, "Left Left Left Right", 200, 100, 4},
      {"backward meets row 540", {{150, 540, 2}, {200, 100, 4}}, "Left Left Right", 150, 540, 2},
      {"codes above 199 are not units", {{100, 100, 250}, {200, 100, 4}}, "Left", 200, 100, 4},
  };
  for (const Case& c : cases) {
    std::string script = "wait 1\n";
    std::istringstream keys(c.keys);
    std::string key;
    while (keys >> key) script += "key " + key + "\nwait 1\n";
    EditorRun run(script + "wait 5\n");
    for (const Unit& u : c.units) run.w().UnitCodeLayer.Write(u.x, u.y) = u.code;
    run.w().SelTerrainKnown = 1;
    // One frame for the leading wait plus one per key, the key count being the spaces plus one.
    ASSERT_TRUE(run.Frames(1 + static_cast<int>(std::count(c.keys.begin(), c.keys.end(), ' ')) + 1)) << c.what;
    EXPECT_EQ(std::tie(run.w().SelX, run.w().SelY, run.w().SelCode), std::tie(c.selX, c.selY, c.selCode))
        << c.what;
    EXPECT_EQ(run.w().SelTerrainKnown, 1) << c.what << ": looked at again by the editor's board";
  }
}

// Space clears the selected unit from seven layers only when SelCode is nonzero; the status, fired
// and terrain cells stay.
TEST(EditorKeys, SpaceDeletesOnlyAUnitSelectedInTheEditorButNotItsStatusOrFiredCells) {
  struct Case {
    const char* what;
    int x, y, selCode;
    bool deleted;
  };
  const Case cases[] = {
      {"a unit selected in the editor", 50, 60, 2, true},
      // E after a click on a unit: the battle's selection stays in SelX, SelY, SelCode is 0.
      {"the battle's last selection, nothing selected in the editor", 50, 60, 0, false},
      {"nothing selected, a unit anchored at 0,0", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    EditorRun run("wait 1\nkey Space\nwait 5\n");
    World& w = run.w();
    // Every layer at the cell starts at 2, so a cleared layer reads 0 and a kept one reads 2.
    for (Layer* layer : {&w.UnitCodeLayer, &w.StrengthLayer, &w.StatusLayer, &w.FiredLayer, &w.ArmorLayer,
                         &w.AntiArmorLayer, &w.TerrainLayer, &w.ShakenLayer, &w.MoveLeftLayer, &w.MoveFullLayer})
      layer->Write(c.x, c.y) = 2;
    w.SelX = c.x, w.SelY = c.y, w.SelCode = c.selCode;
    ASSERT_TRUE(run.Frames(2)) << c.what;
    for (const Layer* layer : {&w.UnitCodeLayer, &w.StrengthLayer, &w.ArmorLayer, &w.AntiArmorLayer,
                               &w.ShakenLayer, &w.MoveLeftLayer, &w.MoveFullLayer})
      EXPECT_EQ(layer->at(c.x, c.y), c.deleted ? 0 : 2) << c.what;
    EXPECT_EQ((std::array{w.StatusLayer.at(c.x, c.y), w.FiredLayer.at(c.x, c.y), w.TerrainLayer.at(c.x, c.y)}),
              (std::array{2, 2, 2}))
        << c.what;
    if (c.deleted) {
      // A deletion also resets the selection to 0, 0 with code 0.
      EXPECT_EQ((std::array{w.SelX, w.SelY, w.SelCode}), (std::array{0, 0, 0})) << c.what;
    }
  }
}

// The whole editor run once: it starts on tab 2 with item 1, clears SelCode and MoveMode, and
// after leaving leaves no Z press counted, with one frame shown.
TEST(ScenarioEditor, EntersOnTheFriendlyTabAndLeavesByEOrExitWithNoKeysPending) {
  // Both ways out press Z together with the leaving input: with E in the same frame, or just
  // before the exit click at 760, 580.
  for (const std::string& leave : std::vector<std::string>{"key E\nkey Z\nwait 1\n", "key Z\n" + Click("left", 760, 580)}) {
    EditorRun run("wait 1\n" + leave + "wait 5\n");
    World& w = run.w();
    w.EditorTab = 1;
    w.EditorItem = 9;
    w.SelCode = 4;
    w.MoveMode = 1;
    ASSERT_TRUE(run.Run([&] { ScenarioEditor(w, run.frames()); }));
    EXPECT_EQ((std::array{w.EditorTab, w.EditorItem, w.SelCode}), (std::array{2, 1, 0}));
    EXPECT_EQ(w.MoveMode, 0);
    EXPECT_EQ(run.platform().KeyPresses(KeyLetter('Z')), 0);
    EXPECT_EQ(run.platform().FramesShown(), 1);
  }
}

// EditBattle runs the editor and then the HQ dials. Accepting them untouched sets the bonus to 35
// and the radius to 100 whatever they were, and clears SelCode.
TEST(ScenarioEditor, FromTheBattleEndsWithTheCommandDials) {
  EditorRun run("wait 1\nkey E\nwait 1\n" + Click("left", 550, 525) + "wait 5\n");
  World& w = run.w();
  w.HqBonus = 70;
  w.HqRadius = 20;
  w.SelCode = 3;
  ASSERT_TRUE(run.Run([&] { EditBattle(w, run.frames()); }));
  EXPECT_EQ(std::tie(w.HqBonus, w.HqRadius, w.SelCode), std::make_tuple(35, 100, 0));
}

// Fixture that draws the editor board with every picture a solid colour, so one pixel tells which
// picture covers it.
class EditorBoardTest : public ::testing::Test {
 protected:
  EditorBoardTest() : run_("wait 1\n") {
    Pictures& p = run_.game().pictures;
    p.board = Solid(800, 566, kBoard);
    // Counters for codes 3, 103 and 104 are 25 by 25, each with a colour built from its code; code
    // 3 gives 0xFF000340.
    for (int code : {3, 103, 104}) p.counters[code] = Solid(25, 25, CounterColour(code));
    const Pic markers[] = {Pic::Tem1, Pic::Tem2, Pic::Tem3, Pic::Tem4, Pic::Tem5, Pic::Tem2b, Pic::Tem3b, Pic::Tem5b};
    // The eight markers are 41 by 41, each coloured 0xFF100000 plus its index, in the order of the
    // marker codes 201 to 207 and 209 used below.
    for (int i = 0; i < 8; ++i) p.Set(markers[i], Solid(41, 41, 0xFF100000u + i));
    // Wall, barrier and sight-block cells use 1 by 1 pictures, so each terrain cell covers just
    // its own pixel.
    p.Set(Pic::Tem8, Solid(1, 1, kWall));
    p.Set(Pic::Tem82, Solid(1, 1, kBarrier));
    p.Set(Pic::Tem9, Solid(1, 1, kSight));
    p.Set(Pic::FrameAcross, Solid(25, 1, kFrame));
    p.Set(Pic::FrameDown, Solid(1, 25, kFrame));
  }
  static constexpr uint32_t kBoard = 0xFF204020u, kWall = 0xFFAA0000u, kBarrier = 0xFFAA00AAu,
                            kSight = 0xFFAAAA00u, kFrame = 0xFFFF00FFu;
  static uint32_t CounterColour(int code) { return 0xFF000040u | (code << 8); }
  World& w() { return run_.w(); }
  uint32_t Pixel(int x, int y) { return run_.screen().Pixel(x, y); }
  void Draw() { DrawEditorBoard(w(), run_.frames(), nullptr); }

  ScriptedGame run_;
};

// Markers are drawn centred on their cell and 41 by 41, so a pixel 20 off is inside and 21 off is
// outside; line codes draw one pixel each.
TEST_F(EditorBoardTest, ShowsEveryTerrainCodeTheRulesRead) {
  const int32_t markerCodes[] = {201, 202, 203, 204, 205, 206, 207, 209};
  for (int i = 0; i < 8; ++i) w().TerrainLayer.Write(60 + 60 * i, 100) = markerCodes[i];
  struct Pixelled {
    int32_t code;
    uint32_t colour;
  };
  // Worked ranges from the rows: 300 to 358 draw wall, 359 to 398 barrier and 400 upward
  // sight-block, while 200, 208, 210, 299, 399 and -1 leave the board showing.
  const Pixelled pixelled[] = {{300, kWall},    {358, kWall},  {359, kBarrier}, {398, kBarrier}, {400, kSight},
                               {5000, kSight},  {208, kBoard}, {299, kBoard},   {399, kBoard},   {210, kBoard},
                               {-1, kBoard},    {200, kBoard}};
  for (int i = 0; i < 12; ++i) w().TerrainLayer.Write(60 + 20 * i, 300) = pixelled[i].code;
  // A line cell on row 564 is drawn, while one on row 565 is not.
  w().TerrainLayer.Write(50, 564) = 300;
  w().TerrainLayer.Write(60, 565) = 300;
  Draw();
  for (int i = 0; i < 8; ++i) {
    const int x = 60 + 60 * i, y = 100;
    EXPECT_EQ(Pixel(x - 20, y - 20), 0xFF100000u + i) << markerCodes[i];
    EXPECT_EQ(Pixel(x + 20, y + 20), 0xFF100000u + i) << markerCodes[i];
    EXPECT_EQ(Pixel(x - 21, y), kBoard) << markerCodes[i];
    EXPECT_EQ(Pixel(x, y - 21), kBoard) << markerCodes[i];
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Pixel(60 + 20 * i, 300), pixelled[i].colour) << pixelled[i].code;
    EXPECT_EQ(Pixel(61 + 20 * i, 300), kBoard) << pixelled[i].code;
  }
  EXPECT_EQ(Pixel(50, 564), kWall);
  EXPECT_EQ(Pixel(60, 565), kBoard);
}

// Counters of both sides, clipping at the board's edges, and the selected unit's panel and frame.
TEST_F(EditorBoardTest, CountersOfBothSidesAndTheSelectedUnitsLines) {
  auto unit = [&](int x, int y, int code) {
    w().UnitCodeLayer.Write(x, y) = code;
    w().StrengthLayer.Write(x, y) = 5;
    w().ArmorLayer.Write(x, y) = 2;
    w().AntiArmorLayer.Write(x, y) = 1;
    w().MoveLeftLayer.Write(x, y) = 70;
  };
  unit(400, 400, 103);
  unit(400, 400, 3);  // same anchor: the friendly pass comes last
  unit(774, 100, 104);
  unit(775, 200, 104);
  // Anchors at x 774 and y 541 are drawn, while x 775 and y 542 are not. The counter from row 541
  // reaches row 565, and row 566 below it stays black.
  unit(300, 541, 104);
  unit(300, 542, 104);
  w().TerrainLayer.Write(420, 420) = 202;
  w().FriendlyNames[2] = "Rifles Strength = ";
  w().SelX = 400, w().SelY = 400, w().SelCode = 3;
  w().SelTerrainKnown = 0;
  w().MoveMode = 1;
  Draw();
  EXPECT_EQ(Pixel(410, 410), CounterColour(3));
  EXPECT_EQ(Pixel(780, 110), CounterColour(104));
  EXPECT_EQ(Pixel(780, 210), kBoard);
  EXPECT_EQ(Pixel(310, 545), CounterColour(104));
  EXPECT_EQ(Pixel(310, 542), CounterColour(104));  // the one at 541; none drawn from 542
  EXPECT_EQ(Pixel(310, 566), 0xFF000000u);
  EXPECT_EQ(Pixel(10, 575), CounterColour(3));
  // The panel prints the name for code 3 from FriendlyNames[2], then armour, anti-armour, the TEM
  // value of the terrain under the counter, and the movement left.
  EXPECT_EQ(test::TextAt(run_.screen(), 35, 570, 18), "Rifles Strength =");
  EXPECT_EQ(test::TextAt(run_.screen(), 35, 582, 24), "Arm+2 AP=1 TEM=1 Rg70");
  EXPECT_EQ(test::TextAt(run_.screen(), 200, 570, 4), "= 5");
  // Frame pieces on rows 400 and 424 and columns 400 and 424 outline the 25-pixel selected
  // counter.
  EXPECT_EQ(Pixel(412, 400), kFrame);
  EXPECT_EQ(Pixel(412, 424), kFrame);
  EXPECT_EQ(Pixel(400, 412), kFrame);
  EXPECT_EQ(Pixel(424, 412), kFrame);
  EXPECT_EQ(w().SelTem, 1);
  // Drawing stores the TEM value in SelTem, sets SelTerrainKnown and clears MoveMode.
  EXPECT_EQ(w().SelTerrainKnown, 1);
  EXPECT_EQ(w().MoveMode, 0);
}

}  // namespace
}  // namespace pf
