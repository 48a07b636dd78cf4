#include "shell/battle.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/results_pages.h"
#include "board/score.h"
#include "board/selection.h"
#include "combat/attack_prompt.h"
#include "combat/player_move.h"
#include "combat/random_battle.h"
#include "editor/editor.h"
#include "opponent/computer_turn.h"
#include "shell/answers.h"
#include "shell/battle_aids.h"
#include "shell/battle_goal.h"
#include "shell/battle_preview.h"
#include "shell/battle_report.h"
#include "shell/control_bar.h"
#include "shell/game.h"
#include "shell/saved_game.h"
#include "shell/settings.h"
#include "shell/stats_page.h"
#include "shell/turn_record_keys.h"
#include "shell/unit_marks.h"
#include "world/catalogue.h"

namespace pf {

namespace {

bool Inside(const Platform& p, int x0, int y0, int x1, int y1) {
  return p.PointerX() >= x0 && p.PointerX() <= x1 && p.PointerY() >= y0 && p.PointerY() <= y1;
}

// A control-bar button acts once it has been pressed inside its area and let go.
bool ButtonClicked(Platform& p, int button, const Area& a) {
  if (!p.ButtonHeld(button) || !a.Contains(p.PointerX(), p.PointerY())) return false;
  p.WaitForRelease(button);
  return true;
}

// The line of the attack picked on the results pages, and a square around its defender.
void DrawPickedAttack(const World& w, Sketch& p) {
  const int64_t row = int64_t{w.ResultsPickRow} + 17 * (int64_t{w.ResultsPickPage} - 1);
  if (row < 0 || row >= static_cast<int64_t>(w.AttackLog.size())) return;
  const auto& log = w.AttackLog[row];
  const int x1 = log[kLogDefenderCentreX], y1 = log[kLogDefenderCentreY];
  const int x2 = log[kLogAttackerCentreX], y2 = log[kLogAttackerCentreY];
  p.Segment(x1, y1, x2, y2);
  p.Segment(x1 - 13, y1 - 13, x1 + 11, y1 - 13);
  p.Segment(x1 + 11, y1 - 13, x1 + 11, y1 + 11);
  p.Segment(x1 - 13, y1 - 13, x1 - 13, y1 + 11);
  p.Segment(x1 - 13, y1 + 11, x1 + 11, y1 + 11);
}

}  // namespace

// Reach is counted from the counter's centre to the pointer, so the outline runs along the
// last pixels that still count.
void DrawReachOutline(const BoardFacts& f, Sketch& s) {
  if (!IsCounterCode(f.selCode) || f.moveLeft < 1) return;
  const int64_t r = f.moveLeft, cx = int64_t{f.selX} + 13, cy = int64_t{f.selY} + 13;
  const int64_t x0 = cx - r + 1, x1 = cx + r - 1, y0 = cy - r + 1, y1 = cy + r - 1;
  const int64_t left = std::max<int64_t>(x0, 0), right = std::min<int64_t>(x1, kLayerWidth - 1);
  const int64_t top = std::max<int64_t>(y0, 0), bottom = std::min<int64_t>(y1, kBoardBottom);
  if (left > right || top > bottom) return;
  const auto seg = [&s](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    s.Segment(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx), static_cast<int>(by));
  };
  if (y0 >= 0) seg(left, y0, right, y0);
  if (y1 <= kBoardBottom) seg(left, y1, right, y1);
  if (x0 >= 0) seg(x0, top, x0, bottom);
  if (x1 < kLayerWidth) seg(x1, top, x1, bottom);
}

void DrawControlButtons(const World& w, Sketch& s) {
  for (const ControlButton& b : kControlButtons) {
    const bool lit = b.lit && w.*b.lit == 1;
    s.Picture(lit ? b.litPicture : b.picture, b.x, b.y);
  }
}

namespace {

// A die shows its face; a value no die has (from a hand-made file) shows nothing.
void DrawDie(Sketch& s, int32_t value, bool red, int x) {
  if (value >= 1 && value <= 6) s.Picture(DiePic(value, red), x, 570);
}

void DrawDice(const World& w, Sketch& s) {
  DrawDie(s, w.DieWhite1, false, 520);
  DrawDie(s, w.DieWhite2, false, 550);
  DrawDie(s, w.DieRed1, true, 580);
  DrawDie(s, w.DieRed2, true, 610);
}

// Arrow keys: a candidate from a scan becomes the selection only when it is of the side asked for.
void ArrowKey(World& w, void (*scan)(World&), bool friendlySide) {
  w.PickX = w.SelX;
  w.PickY = w.SelY;
  w.PickCode = w.SelCode;
  scan(w);
  if (friendlySide ? IsFriendlyCode(w.PickCode) : IsEnemyCode(w.PickCode)) SelectAnchor(w, {w.PickX, w.PickY, w.PickCode});
  w.SelTerrainKnown = 0;
}

}  // namespace

void DrawResultsAndDice(const World& w, Sketch& s) {
  for (const ResultLine& line : ResultMessages(w)) s.Label(line.text, 240, line.y);
  DrawDice(w, s);
}

std::vector<ResultLine> ResultMessages(const World& w) {
  std::vector<ResultLine> lines;
  const std::string hits = "HITs SoFar=" + std::to_string(w.HitsSoFar);
  const int32_t result = w.PlayerAttackResult, cpu = w.CpuHits, los = w.LosWasBad;
  if (result == 1 && cpu == 0) {
    lines.push_back({570, hits});
    lines.push_back({582, "....HIT....."});
  }
  if (result == 0 && cpu == 0 && w.HitsSoFar == 0 && los == 0) lines.push_back({570, "NoResultYet#"});
  if (result == 0 && cpu == 0 && los == 1) lines.push_back({570, "LOS Was Bad#"});
  if (cpu >= 1) lines.push_back({570, "CPU HITs=" + std::to_string(cpu)});
  if (w.HitsSoFar >= 1 && result == 0 && cpu == 0 && los == 0) {
    lines.push_back({570, hits});
    lines.push_back({582, w.LastAttackMissed == 0 ? "....HIT....." : "....MISS...."});
  }
  if (result == 2 && cpu == 0 && los == 0) {
    lines.push_back({570, hits});
    if (w.LastAttackMissed == 1) lines.push_back({582, "....MISS...."});
  }
  return lines;
}

void TakeBack(World& w) {
  RestoreSnapshot(w);
  if (w.TurnJustEnded == 1) {
    w.TurnNumber = Wrap32(int64_t{w.TurnNumber} - 1);
    CountForces(w);
    ComputeScore(w);
    // The turn taken back gives back the turn at 100 it counted, whatever the restored
    // board now scores.
    if (w.TopTurnAdded == -1) w.EnemyTopTurns = Wrap32(int64_t{w.EnemyTopTurns} - 1);
    if (w.TopTurnAdded == 1) w.FriendlyTopTurns = Wrap32(int64_t{w.FriendlyTopTurns} - 1);
    w.TopTurnAdded = 0;
    SetTotals(w, Side::kFriendly, When::kLastTurn, ForceTotals{});
    SetTotals(w, Side::kEnemy, When::kLastTurn, ForceTotals{});
    w.ScoreLastTurn = 0;
  }
  w.TurnJustEnded = 0;
  w.Aim::ClearSelection();
  w.TargetX = w.TargetY = w.TargetCode = 0;
  w.LastHitX = w.LastHitY = 0;
}

void EndTurn(Game& g) {
  const TurnBeingRecorded recording(g.recorder);
  g.hint = Hint{};  // words about a click before the turn would be stale after it
  g.platform.ComputerTurn(true);
  g.stats.TurnEnding();
  EndOfTurn(g.world, g.frames);
  g.stats.TurnEnded();
  WatchGoalTurn(g);
  g.platform.ComputerTurn(false);
  g.turnTakeBackPoint = g.world.SnapshotsTaken;
  // The wheel turned while the computer played changes nothing: where it stands now is
  // where the player's turn resumes.
  g.world.LastWheel = g.platform.PointerWheel();
  // A game that ends unexpectedly from here on loses at most the turn being played.
  AutoSave(g);
}

std::string BattleTitle(const Game& g) {
  const World& w = g.world;
  return std::string(kProgramTitle) + " - " + ScenarioName(g, w.ScenarioIndex) + " - turn " +
         std::to_string(w.TurnNumber) + " - score " + std::to_string(w.Score);
}

bool AskLeaveGame(Game& g) {
  Input& p = g.frames.Keys();
  g.frames.Blank([](Sketch& s) { s.Label("Leave Game Y/N?", 100, 100); }, FrameEnd::kShow);
  for (;;) {
    p.PumpInput();
    if (p.KeyPresses(KeyLetter('Y'))) return true;
    if (p.KeyPresses(KeyLetter('N'))) return false;
  }
}

namespace {

// Key P: the move preview on or off, kept in the settings file for the next game.
void TogglePreview(Game& g) {
  g.showPreview = !g.showPreview;
  std::string error;
  if (!KeepGameSetting(g.Path("gfx/values.txt"), GameSetting::kPreview, g.showPreview, &error))
    ShowNotice(g, error);
  ShowHint(g, g.showPreview ? "move preview on" : "move preview off");
}

}  // namespace

void BattleFrame(Game& g) {
  World& w = g.world;
  Platform& p = g.platform;

  if (w.AttackLogRow > 200) w.AttackLogRow = 200;
  while (w.ResultsPage >= 1 && w.ResultsPage <= kResultsPages)
    ShowResultsPage(w, g.frames, w.ResultsPage, &g.recorder.RowKinds());
  if (p.KeyPresses(kKeySpace)) w.ResultsPage = w.ResultsPickPage;
  if (p.KeyPresses(KeyLetter('K'))) {
    w.ShowPickedAttack = w.ResultsPickRow = w.ResultsPickPage = w.ResultsPage = 0;
    ClearAttackLog(w);
  }
  w.ActiveHqRadius = w.HqRadius;
  if (p.KeyPresses(KeyLetter('E'))) EditBattle(w, g.frames);
  if (p.KeyPresses(KeyLetter(kStatisticsKey))) ShowStatisticsPage(g, GoalLineOfRecord(g));
  if (p.KeyPresses(KeyLetter('Z'))) {
    w.WindowedMode ^= 1;
    p.SwitchScreenMode(w.WindowedMode == 1);
  }
  if (p.KeyPresses(KeyLetter('R'))) w.ShowHqSquare ^= 1;
  if (p.KeyPresses(KeyLetter('U'))) w.ShowUnitMarks ^= 1;
  if (p.KeyPresses(KeyLetter('J'))) ToggleShapedMarks(g);
  if (p.KeyPresses(KeyLetter('O'))) g.showReachOutline = !g.showReachOutline;
  TurnRecordKeys(g);
  if (p.KeyPresses(KeyLetter('W'))) g.frames.WatchFast(!g.frames.WatchingFast());
  if (p.KeyPresses(KeyLetter('P'))) TogglePreview(g);
  if (p.KeyPresses(KeyLetter('V'))) g.showFireZone = !g.showFireZone;
  if (p.KeyPresses(KeyLetter('Y'))) w.ShowSteps = 1;
  if (p.KeyPresses(KeyLetter('N'))) w.ShowSteps = 0;

  // Every frame uses up one draw, so the dice depend on the player's timing.
  w.rng.RollRange(p.PointerX() + 17, p.PointerY() + 25);
  if (w.SelCode == 0) w.PlayerAttackResult = 0;

  const BoardFacts facts = g.frames.Board(
      BoardVariant::kBattle,
      [&](Sketch& s) {
        if (w.ShowPickedAttack == 1) DrawPickedAttack(w, s);
        DrawControlButtons(w, s);
      },
      FrameEnd::kHidden);

  if (ButtonClicked(p, kButtonLeft, ControlArea(ControlButtonId::kSave))) SaveGame(g);
  if (ButtonClicked(p, kButtonLeft, ControlArea(ControlButtonId::kLoad))) LoadGame(g);
  if (ButtonClicked(p, kButtonLeft, ControlArea(ControlButtonId::kTakeBack))) TakeBackAnswered(g);
  if (ButtonClicked(p, kButtonRight, ControlArea(ControlButtonId::kLoad))) GenerateRandomBattle(w);
  if (ButtonClicked(p, kButtonLeft, ControlArea(ControlButtonId::kEndTurn))) EndTurn(g);
  // The control bar's keys do what a click on their button does.
  if (p.KeyPresses(KeyLetter(kSaveKey))) SaveGame(g);
  if (p.KeyPresses(KeyLetter(kLoadKey))) LoadGame(g);
  if (p.KeyPresses(KeyLetter(kTakeBackKey))) TakeBackAnswered(g);
  if (p.KeyPresses(KeyLetter(kEndTurnKey))) EndTurn(g);
  AutosaveKey(g);

  if (w.MoveMode == 1 && p.ButtonHeld(kButtonLeft) && Inside(p, 1, 1, 783, 549)) {
    p.WaitForRelease(kButtonLeft);
    const ClickStart before = ClickStartOf(w);
    w.TargetX = p.PointerX();
    w.TargetY = p.PointerY();
    MoveSelectedUnit(w, g.frames);
    w.SelTerrainKnown = 0;
    g.resultsHeld = kHintFrames;
    SayWhyMoveDidNothing(g, before);
  }
  const bool rightPressed = p.ButtonHeld(kButtonRight) && !g.rightButtonWasHeld;
  if (w.MoveMode == 1 && p.ButtonHeld(kButtonRight) && Inside(p, 1, 1, 799, 564)) {
    p.WaitForRelease(kButtonRight);
    const ClickStart before = ClickStartOf(w);
    PickTargetAtPointer(w, p.PointerX(), p.PointerY());
    const bool noTarget = w.TargetX == 0 && w.TargetY == 0;
    PlayerAttack(w, g.frames);
    w.SelTerrainKnown = 0;
    g.resultsHeld = kHintFrames;
    SayWhyAttackDidNothing(g, before, noTarget);
  } else if (rightPressed && Inside(p, 1, 1, 799, 564)) {
    SayWhyRightClickDidNothing(g);
  }
  g.rightButtonWasHeld = p.ButtonHeld(kButtonRight) != 0;
  if (p.ButtonHeld(kButtonLeft) && Inside(p, 1, 1, 799, 564)) {
    p.WaitForRelease(kButtonLeft);
    const ClickStart before = ClickStartOf(w);
    w.PlayerAttackResult = 0;
    PickUnitAtPointer(w, p.PointerX(), p.PointerY());
    w.SelTerrainKnown = 0;
    SayWhySelectionDidNothing(g, before);
  }

  if (p.KeyPresses(kKeyLeft)) ArrowKey(w, PickNextFriendly, true);
  if (p.KeyPresses(kKeyRight)) ArrowKey(w, PickPreviousFriendly, true);
  if (p.KeyPresses(kKeyUp)) ArrowKey(w, PickNextEnemy, false);
  if (p.KeyPresses(kKeyDown)) ArrowKey(w, PickPreviousEnemy, false);
  const bool enter = p.KeyPresses(kKeyEnter) > 0;
  const bool middle = p.ButtonHeld(kButtonMiddle) != 0;
  if (enter || middle) {
    if (middle) p.WaitForRelease(kButtonMiddle);
    w.PlayerAttackResult = 0;
    SelectNextUnit(w);
    w.SelTerrainKnown = 0;
  }
  w.LastWheel = p.PointerWheel();

  // The battle report works out its totals before it is drawn over everything.
  const bool report = Inside(p, 1, 566, 474, 799);
  if (report) UpdateBattleReport(w);
  g.frames.Over(
      [&](Sketch& s) {
        if (g.showFireZone) DrawFireZone(w, g.fireZone, s);
        if (g.recorder.shown) DrawTurnRecord(g.recorder.LastTurn(), s);
        if (g.showReachOutline) DrawReachOutline(facts, s);
        DrawEnemyHqSquares(w, s);
        DrawResultsAndDice(w, s);
        const MovePreviewCache* preview = g.showPreview ? PreviewFor(w, facts, g.movePreview) : nullptr;
        // The result of a move or a shot stays readable for a while before the preview's
        // words take its place.
        if (preview) DrawMovePreview(w, *preview, s, g.hint.framesLeft <= 0 && g.resultsHeld <= 0);
        if (g.resultsHeld > 0) --g.resultsHeld;
        DrawHint(g, s);
        if (g.frames.WatchingFast()) DrawFastWatchMark(s);
        DrawMarks(w, g.shapedMarks, s);
        DrawGoalBanner(g, s);
        if (report) DrawBattleReport(w, s);
        DrawAutosaveQuestion(g, s);
      },
      FrameEnd::kShow);
  p.SetTitle(BattleTitle(g));
  AnswerAutosaveQuestion(g);
}

NextScreen RunBattle(Game& g) {
  Platform& p = g.platform;
  for (;;) {
    // A "no" sends the game back to the Escape test once more before the next frame.
    while (p.KeyPresses(kKeyEscape))
      if (AskLeaveGame(g)) return NextScreen::kTitle;
    BattleFrame(g);
  }
}

}  // namespace pf
