/*
 * Checks the combat shot rules on a hand-built World: the terrain modifier lookup, the battle
 * modifier table, the dice roll, attack resolution for all four shot kinds, and the computer's and
 * player's fire orders. RecordingFrames stands in for the display. On each board frame it runs the
 * board upkeep, and it turns every drawing call into a text line so tests can compare what each
 * frame drew. Place and Shot put units and a selected attacker and target on the board.
 * StateThrowing searches for a generator state that makes the dice land on chosen faces, so each
 * outcome is fixed without touching the dice code.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/shots.h"

namespace pf {
namespace {

// Frames that record what each frame draws, as text, and run the board's upkeep like the
// frames nobody sees.
class RecordingFrames : public Frames {
 public:
  // One recorded frame: which board it drew, how it ended, and the text of each item drawn in it,
  // in drawing order.
  struct Frame {
    std::string kind;  // the board variant, "over" or "plain"
    FrameEnd end;
    std::vector<std::string> items;
  };
  explicit RecordingFrames(World& w) : world_(w) {}

  // Runs the same board upkeep a shown board would, with the pointer taken from the still input,
  // so the World changes as it would on screen. The variant's name is looked up in kNames by its
  // enum value, so the array must follow the enum's order.
  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end, const HqAnchors* hqs) override {
    const BoardFacts facts = BoardUpkeep(world_, variant, BoardPointer{input_.PointerX(), input_.PointerY(), 0}, hqs);
    static const char* kNames[] = {"battle", "computer-attack", "friendly-dice", "computer-dice"};
    Record(kNames[static_cast<int>(variant)], extras, end);
    return facts;
  }
  // Over and Blank skip the upkeep and only record.
  void Over(const SketchFn& extras, FrameEnd end) override { Record("over", extras, end); }
  void Blank(const SketchFn& extras, FrameEnd end) override { Record("plain", extras, end); }
  void Pause() override {}
  Input& Keys() override { return input_; }
  // Counts every frame not ended as hidden, so a hidden board is kept in frames but left out of
  // this count.
  int64_t Shown() const override {
    int64_t n = 0;
    for (const Frame& f : frames) n += f.end != FrameEnd::kHidden;
    return n;
  }

  std::vector<Frame> frames;

 private:
  // Writes each drawing call as "what x,y"; a segment reads "segment x1,y1 to x2,y2", start first.
  struct TextSketch : Sketch {
    std::vector<std::string>* out;
    void Picture(Pic pic, int x, int y) override { Add("pic " + PicFileName(pic), x, y); }
    void Counter(int32_t code, int x, int y) override { Add("counter " + std::to_string(code), x, y); }
    void Label(std::string_view text, int x, int y) override { Add("label " + std::string(text), x, y); }
    void Segment(int x1, int y1, int x2, int y2) override {
      Add("segment " + std::to_string(x1) + "," + std::to_string(y1) + " to", x2, y2);
    }
    void Add(const std::string& what, int x, int y) {
      out->push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
    }
  };
  // The frame is pushed before the sketch is pointed at its items, so the extras' items land in
  // this frame; with no extras the frame keeps an empty list.
  void Record(const char* kind, const SketchFn& extras, FrameEnd end) {
    frames.push_back({kind, end, {}});
    TextSketch sketch;
    sketch.out = &frames.back().items;
    if (extras) extras(sketch);
  }
  World& world_;
  // The pointer rests at 700,20 for the whole test.
  StillInput input_{700, 20};
};

// Field order matches the brace lists in the tests: anchor, code, strength, then armour,
// anti-armour, shaken and move left, which default to 0.
struct Unit {
  int x, y, code, strength;
  int armor = 0, antiArmor = 0, shaken = 0, moveLeft = 0;
};

// Writes every per-unit layer, so placing a unit on an anchor used before replaces all its values.
// Full allowance is set 7 above what is left so a test can tell the two apart (60 left gives 67
// full), and status is 1.
void Place(World& w, const Unit& u) {
  w.UnitCodeLayer.Write(u.x, u.y) = u.code;
  w.StrengthLayer.Write(u.x, u.y) = u.strength;
  w.ArmorLayer.Write(u.x, u.y) = u.armor;
  w.AntiArmorLayer.Write(u.x, u.y) = u.antiArmor;
  w.ShakenLayer.Write(u.x, u.y) = u.shaken;
  w.MoveLeftLayer.Write(u.x, u.y) = u.moveLeft;
  w.MoveFullLayer.Write(u.x, u.y) = u.moveLeft + 7;
  w.StatusLayer.Write(u.x, u.y) = 1;
}

// A generator state from which, after an optional gate roll that passes or fails as
// asked, the last rolling frame of the dice throws these faces.
int32_t StateThrowing(int white1, int red1, int white2, int red2, int gateRolls = 0, bool gatePasses = true) {
  // The probe moves one generator step per try and each candidate is tried on a copy, so the
  // search goes on from the last state tried until one gives the wanted faces.
  Rng probe;
  for (;;) {
    probe.Step();
    Rng r = probe;
    // With a gate roll asked for, the first draw is the 1..12 gate, passing at 11 or 12; a state
    // whose gate goes the other way is skipped. Without one, no draw is taken here.
    if (gateRolls && (r.RollRange(1, 12) >= 11) != gatePasses) continue;
    // 80 throwaway draws for the rolling frames, two generator steps each, then the four that
    // count, in the order white 1, red 1, white 2, red 2.
    r.Skip(2 * 80);
    if (r.RollRange(1, 6) == white1 && r.RollRange(1, 6) == red1 && r.RollRange(1, 6) == white2 &&
        r.RollRange(1, 6) == red2)
      return probe.State();
  }
}

// A plain version of the terrain lookup: the whole board in scan order, the last modifier
// pixel in the box deciding.
int32_t TerrainModifierWholeBoard(const Layer& terrain, int x, int y) {
  int32_t result = 0;
  // The box is centred 13 past the anchor and open at 20 either side, so it covers x-6..x+32 and
  // y-6..y+32; for anchor 100,100 that is pixels 94 to 132.
  const int64_t cx = int64_t{x} + 13, cy = int64_t{y} + 13;
  // Columns outer, rows inner, and rows stop at 565, so a marker lower on the layer never counts;
  // a later modifier overwrites an earlier one.
  for (int px = 0; px <= 799; ++px)
    for (int py = 0; py <= 565; ++py)
      if (cx - 20 < px && px < cx + 20 && cy - 20 < py && py < cy + 20) {
        int32_t tem;
        // A code TemOfCode rejects leaves the result as it is.
        if (TemOfCode(terrain.at(px, py), &tem)) result = tem;
      }
  return result;
}

TEST(TerrainModifierAt, BoxLookupMatchesTheWholeBoardScan) {
  Rng rng;
  // 201, 202, 203, 206 and 207 give 0, +1, +2, -1 and -2, as the BattleModifier table shows; the
  // other codes are mixed in with them.
  const int32_t codes[] = {201, 202, 203, 206, 207, 204, 205, 209, 300, 400};
  for (int board = 0; board < 4; ++board) {
    auto w = std::make_unique<World>();
    const int markers = rng.RollRange(50, 3000);
    for (int i = 0; i < markers; ++i)
      w->TerrainLayer.Write(rng.RollRange(0, 799), rng.RollRange(0, 599)) = codes[rng.RollRange(0, 9)];
    // Dense clusters near the corners and the bottom edge of the board.
    for (int i = 0; i < 400; ++i) {
      const int corner = rng.RollRange(0, 3);
      const int x = corner & 1 ? rng.RollRange(760, 799) : rng.RollRange(0, 40);
      const int y = corner & 2 ? rng.RollRange(530, 599) : rng.RollRange(0, 40);
      w->TerrainLayer.Write(x, y) = codes[rng.RollRange(0, 4)];
    }
    // Probes: 20 around the top-left corner, negative anchors included; 20 past the right and
    // bottom edges; 20 with rows 540..570, where the box crosses row 565; and 40 anywhere on the
    // layer.
    for (int probe = 0; probe < 100; ++probe) {
      const int x = probe < 20 ? rng.RollRange(-40, 20) : probe < 40 ? rng.RollRange(770, 830)
                    : probe < 60 ? rng.RollRange(0, 799) : rng.RollRange(0, 799);
      const int y = probe < 20 ? rng.RollRange(-40, 20) : probe < 40 ? rng.RollRange(520, 600)
                    : probe < 60 ? rng.RollRange(540, 570) : rng.RollRange(0, 599);
      // ASSERT stops at the first mismatch, naming the board and anchor.
      ASSERT_EQ(TerrainModifierAt(w->TerrainLayer, x, y), TerrainModifierWholeBoard(w->TerrainLayer, x, y))
          << "board " << board << " at " << x << "," << y;
    }
  }
}

TEST(TerrainModifierAt, LastModifierInScanOrderDecides) {
  Layer t;
  t.Write(100, 120) = 202;  // +1, met first
  t.Write(101, 95) = 206;   // -1, a later column: met last
  // For anchor 100,100 both markers are inside the box; column 100 is scanned before column 101,
  // so the -1 wins over the +1.
  EXPECT_EQ(TerrainModifierAt(t, 100, 100), -1);
  t.Write(101, 125) = 203;  // the same column, further down
  // The box runs from x-6 to x+32 and from y-6 to y+32 of the anchor.
  struct Case { int x, y; int32_t tem; };
  // Each pair sits on either side of a box edge: at x 68 the box reaches column 100 and finds the
  // +1, at 67 it ends at 99; at x 107 it starts on column 101, where 203 below 206 gives +2; rows
  // 63 and 62, 131 and 132 do the same for the top and bottom.
  const Case cases[] = {{100, 100, 2}, {68, 100, 1}, {67, 100, 0}, {107, 101, 2}, {108, 101, 0},
                        {100, 63, -1}, {100, 62, 0}, {100, 131, 2}, {100, 132, 0}};
  for (const Case& c : cases) EXPECT_EQ(TerrainModifierAt(t, c.x, c.y), c.tem) << c.x << "," << c.y;
}

TEST(BattleModifier, TableOfUnitValuesAndTerrain) {
  // Units are {x, y, code, strength, armour, anti-armour, shaken}; the codes put attacker and
  // defender on opposite sides, below and above 100.
  struct Case {
    const char* what;
    Unit a, d;
    int32_t terrain;  // painted beside the defender
    int32_t modifier, tem;
  };
  // Reading the rows: anti-armour matters only against armour, as its excess over it (5 against 1
  // gives +4, 2 against 3 gives -1, 0 against 3 gives -3); attacker shaken subtracts, defender
  // shaken adds; defender terrain enters with its sign flipped. The last two rows sum with no
  // limit: -10 armour, -2 shaken, -2 strength, -2 terrain give -16.
  const Case cases[] = {
      {"equal units", {100, 100, 3, 4}, {300, 300, 104, 4}, 0, 0, 0},
      {"anti-armour against no armour", {100, 100, 3, 4, 0, 3}, {300, 300, 104, 4}, 0, 0, 0},
      {"armour against no anti-armour", {100, 100, 3, 4}, {300, 300, 104, 4, 3}, 0, -3, 0},
      {"anti-armour short of armour", {100, 100, 3, 4, 0, 2}, {300, 300, 104, 4, 3}, 0, -1, 0},
      {"anti-armour beyond armour", {100, 100, 3, 4, 0, 5}, {300, 300, 104, 4, 1}, 0, 4, 0},
      {"attacker's own armour counts for nothing", {100, 100, 3, 4, 5, 0}, {300, 300, 104, 4, 0, 4}, 0, 0, 0},
      {"shaken attacker", {100, 100, 3, 4, 0, 0, 2}, {300, 300, 104, 4}, 0, -2, 0},
      {"shaken defender", {100, 100, 3, 4}, {300, 300, 104, 4, 0, 0, 2}, 0, 2, 0},
      {"both shaken", {100, 100, 3, 4, 0, 0, 1}, {300, 300, 104, 4, 0, 0, 2}, 0, 1, 0},
      {"strength 6 against 2", {100, 100, 3, 6}, {300, 300, 104, 2}, 0, 2, 0},
      {"strength 5 against 2", {100, 100, 3, 5}, {300, 300, 104, 2}, 0, 1, 0},
      {"strength 4 against 2", {100, 100, 3, 4}, {300, 300, 104, 2}, 0, 1, 0},
      {"strength 4 against 3", {100, 100, 3, 4}, {300, 300, 104, 3}, 0, 0, 0},
      {"strength 2 against 4", {100, 100, 3, 2}, {300, 300, 104, 4}, 0, -1, 0},
      {"strength 2 against 6", {100, 100, 3, 2}, {300, 300, 104, 6}, 0, -2, 0},
      {"strength 0 against 3", {100, 100, 3, 0}, {300, 300, 104, 3}, 0, -2, 0},
      {"defender on +1", {100, 100, 3, 4}, {300, 300, 104, 4}, 202, -1, 1},
      {"defender on +2", {100, 100, 3, 4}, {300, 300, 104, 4}, 203, -2, 2},
      {"defender on -1", {100, 100, 3, 4}, {300, 300, 104, 4}, 206, 1, -1},
      {"defender on -2", {100, 100, 3, 4}, {300, 300, 104, 4}, 207, 2, -2},
      {"defender on 0", {100, 100, 3, 4}, {300, 300, 104, 4}, 201, 0, 0},
      {"never clamped", {100, 100, 3, 1, 0, 0, 2}, {300, 300, 104, 9, 10}, 203, -16, 2},
      {"never clamped upwards", {100, 100, 104, 9, 0, 12}, {300, 300, 3, 1, 2, 0, 2}, 207, 16, -2},
  };
  // One World serves every case: all cases use the same two anchors and Place rewrites all their
  // layers, and the terrain pixel at 320,305 is rewritten each time, 0 clearing the previous
  // case's marker.
  auto w = std::make_unique<World>();
  for (const Case& c : cases) {
    Place(*w, c.a);
    Place(*w, c.d);
    w->TerrainLayer.Write(c.d.x + 20, c.d.y + 5) = c.terrain;
    // Starts at 99 so a call that never writes the terrain value cannot pass the cases that expect
    // 0.
    int32_t tem = 99;
    EXPECT_EQ(BattleModifier(*w, c.a.x, c.a.y, c.d.x, c.d.y, &tem), c.modifier) << c.what;
    EXPECT_EQ(tem, c.tem) << c.what;
  }
}

// One shot set up for resolution: attacker selected and copied, defender as target.
struct Shot {
  std::unique_ptr<World> w = std::make_unique<World>();
  Unit attacker, defender;
  Shot(Unit a, Unit d) : attacker(a), defender(d) {
    Place(*w, a);
    Place(*w, d);
    // The selection and the attacker copy start on the same unit; tests read the selection
    // afterwards to see where resolution left it.
    w->SelX = w->AttackerX = a.x;
    w->SelY = w->AttackerY = a.y;
    w->SelCode = w->AttackerCode = a.code;
    w->TargetX = d.x, w->TargetY = d.y, w->TargetCode = d.code;
  }
};

TEST(RollDice, EightyFourDrawsOverEightyTwoFramesTheLastFourCount) {
  for (const bool friendly : {true, false}) {
    // The defender has strength 3 and armour 2, printed in the dice frames as Str=3 and Arm+2.
    Shot s({200, 200, friendly ? 3 : 104, 4}, {260, 210, friendly ? 105 : 6, 3, 2});
    s.w->rng.SetState(123456);
    Rng expected;
    expected.SetState(123456);
    expected.Skip(2 * 80);
    const int w1 = expected.RollRange(1, 6), r1 = expected.RollRange(1, 6), w2 = expected.RollRange(1, 6),
              r2 = expected.RollRange(1, 6);
    RecordingFrames frames(*s.w);
    RollDice(*s.w, frames, friendly);
    EXPECT_EQ(s.w->rng.State(), expected.State());
    EXPECT_EQ((std::array{s.w->DieWhite1, s.w->DieRed1, s.w->DieWhite2, s.w->DieRed2}), (std::array{w1, r1, w2, r2}));
    // The 82 frames hold 84 draws; only the last frame's faces are compared, since only they
    // count.
    ASSERT_EQ(frames.frames.size(), 82u);
    const std::string board = friendly ? "friendly-dice" : "computer-dice";
    const std::string defender = friendly ? "counter 105 240,570" : "counter 6 240,570";
    for (size_t i = 0; i < frames.frames.size(); ++i) {
      const auto& f = frames.frames[i];
      EXPECT_EQ(f.kind, board);
      EXPECT_EQ(f.end, FrameEnd::kShowAndPause);
      std::vector<std::string> want;
      if (!friendly) want.push_back("pic ai.png 10,540");
      // The selection is still the attacker here: ResolveAttack moves it first.
      want.insert(want.end(), {"pic attack.png 200,200", "pic swords.png 260,210", defender,
                               "label Arm+2 267,570", "label Str=3 267,585", "segment 273,223 to 213,213"});
      // For the first 21 frames blank faces are drawn before the rolling ones.
      if (i < 21)
        want.insert(want.end(), {"pic blank.png 520,570", "pic blank.png 550,570", "pic redblank.png 580,570",
                                 "pic redblank.png 610,570"});
      // The last frame draws both white dice at 520 and 550, then both red at 580 and 610, though
      // the roll order was white, red, white, red.
      if (i == 81) {
        want.push_back("pic " + PicFileName(DiePic(w1, false)) + " 520,570");
        want.push_back("pic " + PicFileName(DiePic(w2, false)) + " 550,570");
        want.push_back("pic " + PicFileName(DiePic(r1, true)) + " 580,570");
        want.push_back("pic " + PicFileName(DiePic(r2, true)) + " 610,570");
        EXPECT_EQ(f.items, want);
      } else {
        // Earlier frames are checked for their fixed prefix and for exactly four more items, the
        // rolling faces.
        EXPECT_EQ(std::vector<std::string>(f.items.begin(), f.items.begin() + want.size()), want) << i;
        EXPECT_EQ(f.items.size(), want.size() + 4) << i;
      }
    }
  }
}

TEST(ResolveAttack, EqualTotalsMiss) {
  // Modifier 0, white 3 + 4 against red 5 + 2.
  Shot s({200, 200, 3, 4}, {260, 200, 104, 4});
  s.w->rng.SetState(StateThrowing(3, 5, 4, 2));
  // Both start non-zero to show which of them a miss resets.
  s.w->LastHitX = 77, s.w->LastHitY = 88;
  UnseenFrames frames(*s.w);
  ResolveAttack(*s.w, frames, ShotKind::kPlayerDirect);
  EXPECT_EQ(s.w->HitFlag, 0);
  EXPECT_EQ(s.w->StrengthLayer.at(260, 200), 4);
  EXPECT_EQ(s.w->ShakenLayer.at(260, 200), 0);
  EXPECT_EQ((std::array{s.w->SelX, s.w->SelY, s.w->SelCode}), (std::array{200, 200, 3}));
  // A miss clears LastHitX but leaves LastHitY.
  EXPECT_EQ(s.w->LastHitX, 0);
  EXPECT_EQ(s.w->LastHitY, 88);
  EXPECT_EQ(frames.Shown(), 82);
  // One pip more is a hit.
  Shot t({200, 200, 3, 4}, {260, 200, 104, 4});
  t.w->rng.SetState(StateThrowing(3, 5, 5, 2));
  ResolveAttack(*t.w, frames, ShotKind::kPlayerDirect);
  EXPECT_EQ(t.w->HitFlag, 1);
}

TEST(ResolveAttack, HitAtStrengthOneRemovesTheUnitButKeepsStrengthAndFullAllowance) {
  // Attacker: strength 4, anti-armour 2, shaken 1. Defender: strength 1, armour 1, anti-armour 3,
  // shaken 1, 60 move left and so 67 full.
  Shot s({200, 200, 3, 4, 0, 2, 1}, {260, 200, 104, 1, 1, 3, 1, 60});
  World& w = *s.w;
  w.FiredLayer.Write(260, 200) = 1;
  w.TerrainLayer.Write(265, 205) = 202;
  w.AttackLogRow = 4;
  // White 6+6 against red 1+1 makes this a hit.
  w.rng.SetState(StateThrowing(6, 1, 6, 1));
  UnseenFrames frames(w);
  ResolveAttack(w, frames, ShotKind::kPlayerDirect);
  // Every listed layer, strength among them, reads 0 after the hit; only the full allowance is
  // left.
  for (const Layer* layer : {&w.UnitCodeLayer, &w.StatusLayer, &w.FiredLayer, &w.ArmorLayer, &w.ShakenLayer,
                             &w.MoveLeftLayer, &w.AntiArmorLayer, &w.StrengthLayer})
    EXPECT_EQ(layer->at(260, 200), 0);
  EXPECT_EQ(w.MoveFullLayer.at(260, 200), 67);
  // After a hit the selection moves to the defender, and LastHitX/Y record its anchor.
  EXPECT_EQ((std::array{w.SelX, w.SelY, w.SelCode}), (std::array{260, 200, 104}));
  EXPECT_EQ((std::array{w.LastHitX, w.LastHitY}), (std::array{260, 200}));
  // The row holds the values before the hit: anti-armour 2 against armour 1, shaken 1
  // each, strength 4 against 1 (+2), terrain +1.
  const auto& row = w.AttackLog[15];
  const std::vector<int32_t> written(row.begin() + 1, row.begin() + 17);
  EXPECT_EQ(written, (std::vector<int32_t>{3, 104, 4, 1, 0, 1, 2, 3, 1, 1, 1, 1, 1, 6, 6, 2}));
  EXPECT_EQ(w.DefenderTem, 1);
  // A player's direct shot writes row 15 whatever the cursor held (4 here) and leaves the cursor
  // on 15.
  EXPECT_EQ(w.AttackLogRow, 15);
  // A defender of strength 2 stays, shaken and weaker.
  Shot t({200, 200, 3, 4}, {260, 200, 104, 2, 0, 0, 0, 60});
  t.w->rng.SetState(StateThrowing(6, 1, 6, 1));
  ResolveAttack(*t.w, frames, ShotKind::kPlayerDirect);
  // The strength-2 defender drops to strength 1, its shaken value goes from 0 to 2, and its move
  // left is untouched.
  EXPECT_EQ((std::array{t.w->UnitCodeLayer.at(260, 200), t.w->StrengthLayer.at(260, 200),
                        t.w->ShakenLayer.at(260, 200), t.w->MoveLeftLayer.at(260, 200)}),
            (std::array{104, 1, 2, 60}));
}

TEST(ResolveAttack, FourKindsDifferOnlyInTheirBookkeeping) {
  constexpr int32_t kUntouched = -99;  // what the log held before: "not written"
  struct Case {
    ShotKind kind;
    bool hit;
    // row is where the shot writes and cursorAfter the cursor it leaves; hitColumn is what kLogHit
    // holds afterwards; centres says whether columns 30..33 get the two centres; hiddenBoards
    // counts hidden computer-attack frames.
    int row, cursorAfter;
    int32_t hitColumn;
    bool centres;
    int32_t playerAttackResult, hitsSoFar, cpuHits, lastOutcome, lastMissed;
    int hiddenBoards;
  };
  const Case cases[] = {
      {ShotKind::kPlayerDirect, true, 15, 15, kUntouched, false, 1, 1, 0, 1, 0, 0},
      {ShotKind::kPlayerDirect, false, 15, 15, kUntouched, false, 2, 0, 0, 2, 1, 0},
      {ShotKind::kPlayerOpportunity, true, 7, 8, 1, true, 2, 0, 0, 0, 0, 0},
      {ShotKind::kPlayerOpportunity, false, 7, 8, kUntouched, true, 2, 0, 0, 0, 0, 0},
      {ShotKind::kComputerDirect, true, 7, 8, 1, true, 1, 0, 1, 9, 0, 1},
      {ShotKind::kComputerDirect, false, 7, 8, 0, true, 2, 0, 0, 9, 0, 0},
      {ShotKind::kComputerOpportunity, true, 7, 8, 1, true, 1, 0, 1, 9, 0, 1},
      {ShotKind::kComputerOpportunity, false, 7, 8, 0, true, 2, 0, 0, 9, 0, 0},
  };
  for (const Case& c : cases) {
    const bool friendly = c.kind == ShotKind::kPlayerDirect || c.kind == ShotKind::kPlayerOpportunity;
    // The attacker sits at 200,210 so its centre, 213,223, differs from the defender's 273,213 and
    // the order of the centre columns shows.
    Shot s({200, 210, friendly ? 3 : 104, 4}, {260, 200, friendly ? 104 : 3, 4});
    World& w = *s.w;
    // Every cell starts at kUntouched so any write shows.
    for (auto& row : w.AttackLog) row.fill(kUntouched);
    w.AttackLogRow = 7;
    // Starts at 9 to show which kinds overwrite it: player direct sets 1 or 2, player opportunity
    // 0, the computer's shots leave it.
    w.LastAttackOutcome = 9;
    // Hits throw 6s for the shooter's side, misses 1s; friendly shooters throw white.
    const int own = c.hit ? 6 : 1, theirs = c.hit ? 1 : 6;
    // A computer shooter's faces go on the red dice.
    w.rng.SetState(friendly ? StateThrowing(own, theirs, own, theirs) : StateThrowing(theirs, own, theirs, own));
    RecordingFrames frames(w);
    ResolveAttack(w, frames, c.kind);
    const std::string label = std::to_string(static_cast<int>(c.kind)) + (c.hit ? " hit" : " miss");
    EXPECT_EQ(w.HitFlag, c.hit ? 1 : 0) << label;
    EXPECT_EQ(w.AttackLogRow, c.cursorAfter) << label;
    const auto& row = w.AttackLog[c.row];
    EXPECT_EQ(row[kLogAttackerCode], s.attacker.code) << label;
    EXPECT_EQ(row[kLogModifier], 0) << label;
    EXPECT_EQ(row[kLogHit], c.hitColumn) << label;
    const std::array<int32_t, 4> centres{row[30], row[31], row[32], row[33]};
    const std::array<int32_t, 4> wantCentres =
        c.centres ? std::array<int32_t, 4>{273, 213, 213, 223}
                  : std::array<int32_t, 4>{kUntouched, kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(centres, wantCentres) << label;
    // Column 1 of every other row of the 350 stays untouched.
    for (int other = 0; other < 350; ++other)
      ASSERT_TRUE(other == c.row || w.AttackLog[other][1] == kUntouched) << label << " row " << other;
    EXPECT_EQ((std::array{w.PlayerAttackResult, w.HitsSoFar, w.CpuHits, w.LastAttackOutcome, w.LastAttackMissed}),
              (std::array{c.playerAttackResult, c.hitsSoFar, c.cpuHits, c.lastOutcome, c.lastMissed}))
        << label;
    // Every kind shows the 82 dice frames; a computer hit adds one hidden computer-attack board,
    // which Shown leaves out.
    EXPECT_EQ(frames.Shown(), 82) << label;
    int hidden = 0;
    for (const auto& f : frames.frames) hidden += f.end == FrameEnd::kHidden && f.kind == "computer-attack";
    EXPECT_EQ(hidden, c.hiddenBoards) << label;
    // After a hit the defender is selected, after a miss the attacker.
    const Unit& sel = c.hit ? s.defender : s.attacker;
    EXPECT_EQ((std::array{w.SelX, w.SelY, w.SelCode}), (std::array{sel.x, sel.y, sel.code})) << label;
    // A hit raises the defender's shaken value from 0 to 2.
    EXPECT_EQ(w.ShakenLayer.at(260, 200), c.hit ? 2 : 0) << label;
  }
}

TEST(ResolveAttack, FullLogResolvesTheShotButWritesNoRow) {
  // 349 is the last row of the log; 350 and 420 are past its end.
  for (const int start : {349, 350, 420}) {
    Shot s({200, 200, 104, 4}, {260, 200, 3, 4});
    World& w = *s.w;
    w.AttackLogRow = start;
    w.rng.SetState(StateThrowing(1, 6, 1, 6));
    // A copy of the whole log, to show nothing was written.
    const auto before = w.AttackLog;
    UnseenFrames frames(w);
    ResolveAttack(w, frames, ShotKind::kComputerDirect);
    EXPECT_EQ(w.HitFlag, 1);
    // The hit still costs the defender a strength point and counts in CpuHits.
    EXPECT_EQ(w.StrengthLayer.at(260, 200), 3);
    EXPECT_EQ(w.CpuHits, 1);
    if (start == 349) {
      EXPECT_EQ(w.AttackLogRow, 350);
      EXPECT_EQ(w.AttackLog[349][kLogHit], 1);
    } else {
      EXPECT_EQ(w.AttackLogRow, start);
      EXPECT_TRUE(w.AttackLog == before);
    }
  }
}

TEST(ComputerAttack, NoTargetOrAlreadyFiredEndsWithoutAFrame) {
  Shot s({200, 200, 104, 4}, {260, 200, 3, 4});
  World& w = *s.w;
  // FireMode starts at 2 to show that giving up resets it to 0.
  w.FireMode = 2;
  w.TargetX = w.TargetY = 0;
  RecordingFrames frames(w);
  const int32_t rng = w.rng.State();
  ComputerAttack(w, frames);
  EXPECT_EQ(w.FiredLayer.at(200, 200), 1);  // gives up its fire for the turn
  EXPECT_EQ(w.FireMode, 0);
  // Now with a target: it has fired, so nothing happens.
  w.TargetX = 260, w.TargetY = 200;
  // The first call marked the shooter fired, so this one returns before any frame or draw.
  ComputerAttack(w, frames);
  EXPECT_TRUE(frames.frames.empty());
  EXPECT_EQ(w.rng.State(), rng);
  EXPECT_EQ(w.StrengthLayer.at(260, 200), 4);
}

TEST(ComputerAttack, AnnouncementThenTheLineDrawnOverItThenTheDice) {
  Shot s({200, 210, 104, 4}, {260, 200, 3, 4, 1});
  World& w = *s.w;
  // Red 6+6 against white 1+1: the computer's shot hits.
  w.rng.SetState(StateThrowing(1, 6, 1, 6));
  RecordingFrames frames(w);
  ComputerAttack(w, frames);
  // The announcement board, the line drawn over it, 82 dice frames, and one hidden board after the
  // hit.
  ASSERT_EQ(frames.frames.size(), 1u + 1u + 82u + 1u);
  EXPECT_EQ(frames.frames[0].kind, "computer-attack");
  EXPECT_EQ(frames.frames[0].items, (std::vector<std::string>{"pic ai.png 10,540", "pic attack.png 200,210",
                                                              "counter 3 240,570", "label Arm+1 267,570",
                                                              "label Str=4 267,585"}));
  EXPECT_EQ(frames.frames[1].kind, "over");
  // The over frame draws the line from the attacker's centre to the defender's, the reverse of the
  // dice frames' direction, then the swords on the defender.
  EXPECT_EQ(frames.frames[1].items, (std::vector<std::string>{"segment 273,213 to 213,223", "pic swords.png 260,200"}));
  EXPECT_EQ(frames.frames[2].kind, "computer-dice");
  EXPECT_EQ(frames.frames[2].items[1], "pic attack.png 260,200");  // the selection is on the defender now
  EXPECT_EQ(frames.frames.back().end, FrameEnd::kHidden);
  EXPECT_EQ(w.FiredLayer.at(200, 210), 1);
  EXPECT_EQ(w.FireMode, 0);
  EXPECT_EQ(w.CpuHits, 1);
  EXPECT_EQ(w.StrengthLayer.at(260, 200), 3);
}

TEST(ComputerAttack, BlockedLineOfSightGivesTheFireBack) {
  Shot s({200, 210, 104, 4}, {260, 200, 3, 4});
  World& w = *s.w;
  w.TerrainLayer.Write(213, 223) = 400;  // on the attacker's centre
  RecordingFrames frames(w);
  const int32_t rng = w.rng.State();
  ComputerAttack(w, frames);
  // A blocked line ends the order after the announcement: no fire spent, selection kept, no dice
  // thrown.
  EXPECT_EQ(w.LosBlocked, 1);
  EXPECT_EQ(w.FiredLayer.at(200, 210), 0);
  EXPECT_EQ((std::array{w.SelX, w.SelY, w.SelCode}), (std::array{200, 210, 104}));
  EXPECT_EQ(frames.Shown(), 1);  // the announcement only
  EXPECT_EQ(w.rng.State(), rng);
}

TEST(OpportunityShots, GateRollOfTenOrLessLeavesTheShooterFree) {
  for (const bool computer : {true, false}) {
    for (const bool passes : {false, true}) {
      Shot s({200, 210, computer ? 104 : 3, 4}, {260, 200, computer ? 3 : 104, 4});
      World& w = *s.w;
      // FireMode is 1 for the computer's shot and 2 for the player's, and neither shot changes it.
      w.FireMode = computer ? 1 : 2;
      w.TurnJustEnded = 1;
      // All faces are 1, so the throw misses; the loop varies only whether the gate passes.
      w.rng.SetState(StateThrowing(1, 1, 1, 1, 1, passes));
      UnseenFrames frames(w);
      if (computer)
        ComputerOpportunityShot(w, frames);
      else
        PlayerOpportunityShot(w, frames);
      const std::string label = std::string(computer ? "computer" : "player") + (passes ? " passes" : " fails");
      EXPECT_EQ(w.OpportunityRoll >= 11, passes) << label;
      EXPECT_EQ(w.FiredLayer.at(200, 210), passes ? 1 : 0) << label;
      // A passed gate shows the 82 dice frames, plus two more for the computer's shot, as in the
      // announcement test; a failed gate shows nothing and spends no fire.
      EXPECT_EQ(frames.Shown(), passes ? (computer ? 84 : 82) : 0) << label;
      EXPECT_EQ(w.FireMode, computer ? 1 : 2) << label;
      // The player's shot takes its snapshot before the gate: take-back returns to it.
      EXPECT_EQ(w.TurnJustEnded, computer ? 1 : 0) << label;
      EXPECT_EQ(w.StrengthBackup.at(260, 200), computer ? 0 : 4) << label;
    }
  }
}

TEST(OpportunityShots, PlayerShotRefusedWithoutTargetWhenFiredOrOutOfSight) {
  {
    Shot s({200, 210, 3, 4}, {260, 200, 104, 4});
    s.w->TargetX = s.w->TargetY = 0;
    // Set to show that a refusal without a target clears them.
    s.w->LosWasBad = 1, s.w->LastAttackMissed = 1;
    UnseenFrames frames(*s.w);
    PlayerOpportunityShot(*s.w, frames);
    EXPECT_EQ((std::array{s.w->SelX, s.w->SelY, s.w->SelCode, s.w->LosWasBad, s.w->LastAttackMissed}),
              (std::array{0, 0, 0, 0, 0}));
  }
  {
    Shot s({200, 210, 3, 4}, {260, 200, 104, 4});
    s.w->FiredLayer.Write(200, 210) = 1;
    // Set to show that a shooter that has fired leaves it alone.
    s.w->LastHitX = 5;
    UnseenFrames frames(*s.w);
    const int32_t rng = s.w->rng.State();
    PlayerOpportunityShot(*s.w, frames);
    EXPECT_EQ((std::array{s.w->SelX, s.w->SelCode, s.w->LastHitX}), (std::array{0, 0, 5}));
    // No draw is taken either.
    EXPECT_EQ(s.w->rng.State(), rng);
  }
  {
    Shot s({200, 210, 3, 4}, {260, 200, 104, 4});
    World& w = *s.w;
    w.TerrainLayer.Write(213, 223) = 450;  // on the shooter's own centre
    // Pick and last-hit values start at 9 to show that this refusal clears them.
    w.PickX = w.PickY = w.PickCode = 9;
    w.LastHitX = w.LastHitY = 9;
    // The gate is made to pass, so a failed gate cannot be why nothing is shown.
    w.rng.SetState(StateThrowing(1, 1, 1, 1, 1, true));
    UnseenFrames frames(w);
    PlayerOpportunityShot(w, frames);
    // The blocked sight line sets LosWasBad, clears LastAttackMissed and spends no fire, and the
    // shooter stays selected.
    EXPECT_EQ((std::array{w.LosWasBad, w.LastAttackMissed, w.FiredLayer.at(200, 210)}), (std::array{1, 0, 0}));
    EXPECT_EQ((std::array{w.SelX, w.SelY, w.SelCode}), (std::array{200, 210, 3}));
    EXPECT_EQ((std::array{w.PickX, w.PickY, w.PickCode, w.LastHitX, w.LastHitY}), (std::array{0, 0, 0, 0, 0}));
    EXPECT_EQ(frames.Shown(), 0);
    EXPECT_EQ(w.StrengthLayer.at(260, 200), 4);
  }
}

}  // namespace
}  // namespace pf
