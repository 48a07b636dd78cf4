#pragma once
#include <cstdint>

#include "board/frames.h"
#include "world/world.h"

namespace pf {

// One of the editor's three line tools (sight-block line, wall line, barrier line).
struct LineTool {
  enum State : int32_t { kIdle = 0, kStartSet = 1, kComplete = 2 };
  int32_t startX = 0, startY = 0, endX = 0, endY = 0;
  int32_t state = kIdle;
};
// They start idle every time the editor opens and live only while it is open.
struct LineTools {
  LineTool sightBlock, wall, barrier;
};

// The editor's palette tools on the terrain tab.
enum EditorTool : int32_t {
  kToolTemZero = 1,   // 201
  kToolTemOne = 2,    // 202, right button 206
  kToolTemTwo = 3,    // 203, right button 207
  kToolObjective = 4, // 204
  kToolBonus = 5,     // 205, right button 209
  kToolBarrierLine = 6,
  kToolWallLine = 7,
  kToolSightBrush = 8,
  kToolSightLine = 9,
};
enum EditorTab : int32_t { kTabTerrain = 1, kTabFriendly = 2, kTabComputer = 3 };

// The codes the line tools paint.
constexpr int32_t kEditorWall = 301;
constexpr int32_t kEditorBarrier = 361;
constexpr int32_t kEditorSightBlock = 401;

// Key E in a battle: the editor, then the command dials; nothing is selected afterwards.
void EditBattle(World& w, Frames& frames);

// The scenario editor on the live battle, until E or the exit button. Returns with no
// keys pending.
void ScenarioEditor(World& w, Frames& frames);

// One frame of the editor; false when the user has left it.
bool EditorFrame(World& w, Frames& frames, LineTools& lines);

// The editor's board for this frame (not yet shown), `extras` over it: looks at the
// selected unit's terrain once after each change; no reach, so MoveMode is 0.
void DrawEditorBoard(World& w, Frames& frames, const SketchFn& extras);

// Paints a completed line as 2 by 2 blocks to the right of its points, stepping along
// its longer axis, nothing at x 795 or beyond; the tool goes back to idle.
void DrawTerrainLine(Layer& terrain, LineTool& tool, int32_t code);

// The terrain tools of the palette for this frame: clicks and held buttons on the board.
void ApplyTerrainTools(World& w, Input& in, LineTools& lines);
// After the tools, on every tab: lines abandoned over the control bar, completed lines
// painted into the terrain.
void FinishLines(World& w, int pointerY, LineTools& lines);

// Space: the unit selected in the editor has its cells emptied (its status and fired
// cells stay), and nothing is selected. With nothing selected nothing is deleted.
void DeleteSelectedUnit(World& w);

}  // namespace pf
