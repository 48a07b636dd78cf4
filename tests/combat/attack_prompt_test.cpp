#include <gtest/gtest.h>

#include <memory>

#include "board/results_pages.h"
#include "board/selection.h"
#include "combat/attack_prompt.h"
#include "platform/headless_platform.h"
#include "shell/game.h"

namespace pf {
namespace {

// A game on the headless platform, driven by a script, with a friendly unit at 200,200
// selected and enemy counters around it. The prompt opens where the script's first
// pointer command puts the pointer.
class PromptTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    platform_ = std::make_unique<HeadlessPlatform>(ParseScript(script + "\nwait 400\n", "test"), "", 2000);
    game_ = std::make_unique<Game>(*platform_, "");
    World& w = game_->world;
    Unit(200, 200, 2, 4);
    w.SelX = 200, w.SelY = 200, w.SelCode = 2;
  }
  void Unit(int x, int y, int code, int strength) {
    World& w = game_->world;
    w.UnitCodeLayer.Write(x, y) = code;
    w.StrengthLayer.Write(x, y) = strength;
    w.MoveLeftLayer.Write(x, y) = 100;
    w.MoveFullLayer.Write(x, y) = 100;
  }
  // The right click at the pointer: the target under it, then the attack.
  void Attack() {
    World& w = game_->world;
    PickTargetAtPointer(w, platform_->PointerX(), platform_->PointerY());
    try {
      PlayerAttack(w, game_->frames);
    } catch (const ScriptFinished&) {
      FAIL() << "the prompt was still open when the script ended";
    }
  }
  World& w() { return game_->world; }
  // The generator as it stands after n draws from the start.
  static int32_t AfterDraws(int n) {
    Rng r;
    for (int i = 0; i < n; ++i) r.RollRange(1, 6);
    return r.State();
  }

  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<Game> game_;
};

// The prompt opens at 250,215: the cross takes clicks at 251..274 x 216..240, the tick at
// 251..274 x 243..266.
TEST_F(PromptTest, TheCrossCancelsWithoutASnapshotOrAFiredMark) {
  Start("pointer 250 215\nwait 2\nclick left 260 225");
  Unit(240, 205, 103, 4);
  w().AttackLog[20][5] = 3;
  w().ShowPickedAttack = w().ResultsPickPage = 1;
  w().LastHitX = w().LastHitY = 77;
  w().LosWasBad = 1;
  Attack();
  EXPECT_EQ(w().PromptChoice, 2);
  EXPECT_EQ(w().FiredLayer.at(200, 200), 0);
  EXPECT_EQ(w().UnitCodeBackup.at(200, 200), 0) << "no snapshot";
  EXPECT_EQ((std::array{w().SelX, w().SelY, w().SelCode}), (std::array{200, 200, 2}));
  EXPECT_EQ((std::array{w().TargetX, w().TargetY, w().TargetCode}), (std::array{240, 205, 103}));
  // Cleared before the prompt opened.
  EXPECT_EQ(w().AttackLog[20][5], 0);
  EXPECT_EQ((std::array{w().ShowPickedAttack, w().ResultsPickPage, w().LastHitX, w().LosWasBad}),
            (std::array{0, 0, 0, 0}));
  // One draw when the prompt opened, none after; the frame of the click is not shown.
  EXPECT_EQ(w().rng.State(), AfterDraws(1));
  EXPECT_EQ(platform_->FramesShown(), 2);
  EXPECT_EQ(platform_->ButtonHeld(kButtonLeft), 0) << "the click is used up by the prompt";
}

TEST_F(PromptTest, ABlockedLineOfSightRefusesTheConfirmedAttack) {
  Start("pointer 250 215\nwait 3\nclick left 260 250");
  Unit(240, 205, 103, 4);
  for (int y = 0; y <= kBoardBottom; ++y) w().TerrainLayer.Write(233, y) = 400;
  w().TurnJustEnded = 1;
  Attack();
  EXPECT_EQ(w().PromptChoice, 1);
  EXPECT_EQ(w().LosBlocked, 1);
  EXPECT_EQ(w().LosWasBad, 1);
  EXPECT_EQ(w().LastAttackMissed, 0);
  EXPECT_EQ(w().FiredLayer.at(200, 200), 0) << "the unit keeps its shot";
  EXPECT_EQ(w().UnitCodeBackup.at(200, 200), 2) << "the snapshot of the confirmation stays";
  EXPECT_EQ(w().UnitCodeBackup.at(240, 205), 103);
  EXPECT_EQ(w().TurnJustEnded, 0);
  EXPECT_EQ((std::array{w().SelX, w().SelY, w().SelCode}), (std::array{200, 200, 2}));
  EXPECT_EQ(w().StrengthLayer.at(240, 205), 4);
  EXPECT_EQ(w().rng.State(), AfterDraws(1)) << "no dice are thrown";
  EXPECT_EQ(platform_->FramesShown(), 3);
}

TEST_F(PromptTest, NoPromptWithoutATargetOrForAUnitThatHasFired) {
  for (bool fired : {false, true}) {
    Start("pointer 250 215\nwait 3\nclick left 260 225");
    if (fired) {
      Unit(240, 205, 103, 4);
      w().FiredLayer.Write(200, 200) = 1;
    }
    Attack();
    EXPECT_EQ((std::array{w().SelX, w().SelY, w().SelCode}), (std::array{0, 0, 0}));
    EXPECT_EQ(w().rng.State(), Rng().State());
    EXPECT_EQ(platform_->FramesShown(), 0);
  }
}

TEST_F(PromptTest, ThePointerLeavesTheControlBarAfterTheChoice) {
  Start("pointer 250 545\nwait 1\nclick left 260 555\nwait 1\npointer 262 590");
  Unit(240, 535, 103, 4);
  Attack();
  EXPECT_EQ(w().PromptChoice, 2);
  EXPECT_EQ(platform_->PointerY(), 564);
  EXPECT_EQ(w().PromptY, 564);
}

// Left and Right in one frame: Left first, then Right from where Left went.
TEST_F(PromptTest, KeysActOncePerFrameLeftFirst) {
  Start("pointer 250 215\nwait 1\nkey Right\nkey Left\nwait 1\nclick left 260 225");
  Unit(240, 205, 103, 4);
  Unit(245, 230, 104, 4);  // next after the target in scan order, nothing before it
  Attack();
  EXPECT_EQ((std::array{w().TargetX, w().TargetY, w().TargetCode}), (std::array{240, 205, 103}));
  Start("pointer 250 215\nwait 1\nkey Right\nwait 1\nkey Left\nwait 1\nclick left 260 225");
  Unit(240, 205, 103, 4);
  Unit(245, 230, 104, 4);
  Attack();
  EXPECT_EQ((std::array{w().TargetX, w().TargetY, w().TargetCode}), (std::array{245, 230, 104}));
  // Two presses of Left in one frame step once.
  Start("pointer 250 215\nwait 1\nkey Left 2\nwait 1\nclick left 260 225");
  Unit(240, 205, 103, 4);
  Unit(245, 230, 104, 4);
  Unit(260, 200, 105, 4);
  Attack();
  EXPECT_EQ((std::array{w().TargetX, w().TargetY, w().TargetCode}), (std::array{245, 230, 104}));
}

TEST(CycleTarget, StaysNearTheOldTargetAndThePromptWithoutWrapping) {
  struct Case {
    const char* what;
    bool forward;
    int promptX, promptY, fromX, fromY;
    int pickX, pickY, pickCode;
    int beforePrev;
  };
  const Case cases[] = {
      {"next in scan order", true, 250, 215, 240, 205, 245, 230, 104, 0},
      {"then the next", true, 250, 215, 245, 230, 260, 200, 105, 0},
      {"none after the last near one: no wrap", true, 250, 215, 260, 200, 0, 0, 0, 0},
      {"backwards", false, 250, 215, 240, 205, 230, 210, 107, 0},
      {"backwards, the first near one", false, 250, 215, 230, 210, 0, 0, 0, 0},
      // Near the old target but 35 pixels from the prompt: out.
      {"35 pixels from the prompt is too far", true, 210, 215, 240, 205, 0, 0, 0, 0},
      // The backward scan starts at row 540, so it never passes a target anchored lower.
      {"backwards from below row 540", false, 300, 545, 310, 545, 0, 0, 0, 1},
      {"forwards from below row 540", true, 300, 545, 300, 530, 310, 545, 109, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_unique<World>();
    w->UnitCodeLayer.Write(240, 205) = 103;
    w->UnitCodeLayer.Write(245, 230) = 104;
    w->UnitCodeLayer.Write(260, 200) = 105;
    w->UnitCodeLayer.Write(230, 210) = 107;
    w->UnitCodeLayer.Write(300, 205) = 106;  // 50 pixels from the prompt
    w->UnitCodeLayer.Write(255, 240) = 3;    // ours
    w->UnitCodeLayer.Write(300, 300) = 108;
    w->UnitCodeLayer.Write(300, 530) = 110;
    w->UnitCodeLayer.Write(310, 545) = 109;
    w->PromptX = c.promptX, w->PromptY = c.promptY;
    w->PickX = c.fromX, w->PickY = c.fromY;
    c.forward ? CycleTargetForward(*w) : CycleTargetBackward(*w);
    EXPECT_EQ((std::array{w->PickX, w->PickY, w->PickCode}), (std::array{c.pickX, c.pickY, c.pickCode}));
    EXPECT_EQ((std::array{w->PrevPickX, w->PrevPickY}), (std::array{c.fromX, c.fromY}));
    EXPECT_EQ(w->PickBeforePrev, c.beforePrev);
  }
}

TEST(HitChance, CountsTheThrowsThatHit) {
  struct Case {
    int32_t m;
    int percent;
  };
  // Of the 1296 throws, 146 tie at modifier 0; the rest split evenly.
  const Case cases[] = {
      {0, 44},   {1, 56},   {-1, 34}, {2, 66}, {-3, 16},
      {-9, 1},   // one throw in 1296 hits: shown as a chance, not as none
      {9, 99},   // five throws miss: 99.6 is not a sure hit
      {10, 99},  // one throw misses
      {11, 100}, {-10, 0},  {-2147483647 - 1, 0}, {2147483647, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(HitChancePercent(c.m), c.percent) << c.m;
  EXPECT_EQ(HitChanceText(0, false), "44%");
  EXPECT_EQ(HitChanceText(11, true), "0%");
}

}  // namespace
}  // namespace pf
