#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/opportunity_fire.h"
#include "crowded_board.h"

namespace pf {
namespace {

// How many draws took the generator from `before` to `after` (up to 8).
int DrawsBetween(Rng before, const Rng& after) {
  for (int n = 0; n <= 8; ++n) {
    if (before.State() == after.State()) return n;
    before.Skip(2);
  }
  return -1;
}

TEST(OpportunityReach, PassTableByAllowanceWithItsDraws) {
  struct Case {
    int32_t r;
    int pass;
    int32_t lo, hi;  // the reach, or the range of a random reach
    int draws;
  };
  const Case cases[] = {
      {10, 1, 100, 100, 0},  {10, 6, 100, 100, 0},  {10, 7, 10, 10, 0},     {-5, 7, -5, -5, 0},
      {19, 1, 100, 100, 0},  {20, 1, 20, 20, 0},    {20, 2, 100, 100, 0},   {50, 2, 100, 100, 0},
      {50, 6, 100, 100, 0},  {50, 7, 50, 50, 0},
      // A middle allowance draws in every pass, also where the first two passes then cap it.
      {51, 1, 20, 20, 1},    {51, 2, 50, 50, 1},    {51, 3, 11, 51, 1},     {51, 4, 2, 51, 1},
      {100, 1, 20, 20, 1},   {100, 2, 50, 50, 1},   {100, 3, 60, 100, 1},   {100, 4, 51, 100, 1},
      {100, 5, 51, 100, 1},  {100, 6, 51, 100, 1},  {100, 7, 51, 100, 1},
      {140, 3, 100, 140, 1}, {140, 5, 91, 140, 1},
      // High allowances.
      {141, 1, 20, 20, 0},   {141, 2, 50, 50, 0},   {141, 3, 120, 120, 0},  {141, 4, 100, 100, 0},
      {141, 5, 100, 100, 0}, {141, 6, 92, 141, 1},  {141, 7, 92, 141, 1},
      {200, 4, 100, 100, 0}, {201, 4, 160, 160, 0}, {201, 3, 120, 120, 0},  {201, 7, 152, 201, 1},
      {300, 5, 100, 100, 0}, {301, 5, 210, 249, 1}, {301, 4, 160, 160, 0},  {301, 6, 252, 301, 1},
      {5000, 1, 20, 20, 0},  {5000, 2, 50, 50, 0},  {5000, 5, 210, 249, 1}, {5000, 7, 4951, 5000, 1},
  };
  for (const Case& c : cases) {
    const std::string label = "R " + std::to_string(c.r) + " pass " + std::to_string(c.pass);
    Rng rng;
    int32_t lowest = INT32_MAX, highest = INT32_MIN;
    for (int i = 0; i < 3000; ++i) {
      const Rng before = rng;
      const int32_t reach = OpportunityReach(c.pass, c.r, rng);
      lowest = std::min(lowest, reach), highest = std::max(highest, reach);
      ASSERT_EQ(DrawsBetween(before, rng), c.draws) << label;
      rng.Step();  // a fresh start for the next try
    }
    EXPECT_EQ(lowest, c.lo) << label;
    EXPECT_EQ(highest, c.hi) << label;
  }
}

struct Unit {
  int x, y, code, strength, moveLeft;
  int fired = 0;
};

void Place(World& w, const Unit& u) {
  w.UnitCodeLayer.Write(u.x, u.y) = u.code;
  w.StrengthLayer.Write(u.x, u.y) = u.strength;
  w.MoveLeftLayer.Write(u.x, u.y) = u.moveLeft;
  w.FiredLayer.Write(u.x, u.y) = u.fired;
}

// A friendly mover at (400, 300) and the computer's units around it.
std::unique_ptr<World> MoverAmong(std::initializer_list<Unit> others) {
  auto w = std::make_unique<World>();
  Place(*w, {400, 300, 5, 9, 0});
  for (const Unit& u : others) Place(*w, u);
  w->MoverX = 400, w->MoverY = 300, w->MoverCode = 5;
  return w;
}

TEST(OpportunityFireScan, ReachDrawsWhateverStandsOnThePixel) {
  // No computer unit within 150 pixels: no shot, but every pixel of the shooter window
  // whose allowance falls in a random band draws, friendly or empty.
  auto w = MoverAmong({
      {420, 300, 6, 3, 100},      // friendly, R 100: one draw in each of the seven passes
      {450, 350, 7, 3, 301},      // friendly, R 301: passes 5, 6 and 7
      {551, 300, 104, 3, 100},    // a computer unit 151 pixels away: outside the window
      {400, 449, 104, 3, 100, 1}, // a fired computer unit 149 pixels away: in reach in no pass
  });
  w->MoveLeftLayer.Write(300, 200) = 120;  // an allowance on an empty pixel: seven draws
  w->ShowPickedAttack = 1, w->ResultsPickRow = 5, w->ResultsPage = 3;
  UnseenFrames frames(*w);
  const Rng before = w->rng;
  OpportunityFireScan(*w, frames, Shooters::kComputer);
  Rng expected = before;
  expected.Skip(2 * (7 + 3 + 7 + 7));
  EXPECT_EQ(w->rng.State(), expected.State());
  EXPECT_EQ(frames.Shown(), 0);
  EXPECT_EQ(w->FireMode, 1);
  EXPECT_EQ((std::array{w->ResultsPickPage, w->ResultsPage, w->ResultsPickRow, w->ShowPickedAttack}),
            (std::array{1, 0, 5, 1}));
  // The last target cell is empty, so the working values end cleared; the reach is the
  // last one found: pass 7 at the window's last pixel (550, 450), its allowance 0.
  EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode, w->TargetX, w->TargetY, w->TargetCode}),
            (std::array{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(w->FireRange, 0);
  // A unit on the last target cell leaves the values of the window's last pixel.
  Place(*w, {408, 308, 6, 1, 0});
  w->MoveLeftLayer.Write(550, 450) = 44;
  OpportunityFireScan(*w, frames, Shooters::kComputer);
  EXPECT_EQ((std::array{w->SelX, w->SelY, w->SelCode, w->TargetX, w->TargetY, w->TargetCode, w->FireRange}),
            (std::array{550, 450, 0, 408, 308, 6, 44}));
}

TEST(OpportunityFireScan, FiredShooterDrawsButNeverShoots) {
  // 15 pixels away with R 100: in reach in all seven passes. 60 pixels away: never in
  // passes 1 and 2, in a later pass only when its random reach exceeds 60.
  for (int seed = 0; seed < 12; ++seed) {
    for (const int away : {15, 60}) {
      auto w = MoverAmong({{400 + away, 300 + away, 104, 3, 100, 1}});
      for (int i = 0; i < seed; ++i) w->rng.Step();
      Rng predicted = w->rng;
      for (int pass = 1; pass <= 7; ++pass) {
        const int32_t reach = OpportunityReach(pass, 100, predicted);
        if (away < reach) predicted.RollRange(1, 5);
        if (away == 15) {
          EXPECT_LT(away, reach);
        }
        if (away == 60 && pass <= 2) {
          EXPECT_GE(away, reach);
        }
      }
      UnseenFrames frames(*w);
      OpportunityFireScan(*w, frames, Shooters::kComputer);
      EXPECT_EQ(w->rng.State(), predicted.State()) << away << " seed " << seed;
      EXPECT_EQ(frames.Shown(), 0);
      EXPECT_EQ(w->StrengthLayer.at(400, 300), 9);
    }
  }
}

TEST(OpportunityFireScan, OnlyTheMoverIsShot) {
  // Another friendly unit 5 pixels from the mover is a target cell of the scan but never
  // shot, whatever the draws.
  int shots = 0;
  for (int seed = 0; seed < 30; ++seed) {
    auto w = MoverAmong({{415, 315, 104, 3, 100}, {380, 290, 103, 3, 140}, {405, 300, 6, 9, 0}});
    w->rng.Skip(1000 * seed);
    UnseenFrames frames(*w);
    OpportunityFireScan(*w, frames, Shooters::kComputer);
    EXPECT_EQ((std::array{w->StrengthLayer.at(405, 300), w->ShakenLayer.at(405, 300)}), (std::array{9, 0}));
    for (int row = 0; row < w->AttackLogRow; ++row) {
      EXPECT_EQ((std::array{w->AttackLog[row][kLogDefenderCentreX], w->AttackLog[row][kLogDefenderCentreY]}),
                (std::array{413, 313}));
      EXPECT_EQ(w->AttackLog[row][kLogDefenderCode], 5);
    }
    shots += w->AttackLogRow;
    EXPECT_EQ(w->FireMode, 1);
    // A shooter that has fired shoots at most once.
    EXPECT_LE(w->AttackLogRow, 2);
  }
  EXPECT_GT(shots, 5);
}

// Random battles around a mover for both sides: allowances across every band of the pass
// table, codes at and beyond the bands' ends, movers near edges and corners, units inside
// the target window, shooters already fired, weak movers that shots remove, sight blocks,
// a full attack log.
void RandomScanBattle(Rng& rng, Shooters side, World* w) {
  const int32_t allowances[] = {0, 5, 19, 20, 50, 51, 75, 100, 140, 141, 200, 201, 300, 301, 450, -7};
  const int32_t oddCodes[] = {16, 99, 100, 116, 200, -3, 1};
  auto friendlyCode = [&] { return rng.RollRange(1, 15); };
  auto enemyCode = [&] { return rng.RollRange(100, 115); };
  int mx = rng.RollRange(0, 799), my = rng.RollRange(0, 565);
  switch (rng.RollRange(0, 6)) {
    case 0: mx = rng.RollRange(0, 12); break;
    case 1: mx = rng.RollRange(787, 799); break;
    case 2: my = rng.RollRange(0, 12); break;
    case 3: my = rng.RollRange(553, 599); break;
    case 4: mx = rng.RollRange(0, 1) * 799, my = rng.RollRange(0, 1) * 599; break;
    default: break;
  }
  auto unit = [&](int x, int y, int32_t code) {
    if (!Layer::Inside(x, y)) return;
    w->UnitCodeLayer.Write(x, y) = code;
    w->StrengthLayer.Write(x, y) = rng.RollRange(1, 4);
    w->ArmorLayer.Write(x, y) = rng.RollRange(0, 2);
    w->AntiArmorLayer.Write(x, y) = rng.RollRange(0, 2);
    w->ShakenLayer.Write(x, y) = rng.RollRange(0, 2);
    w->StatusLayer.Write(x, y) = rng.RollRange(0, 3);
    w->MoveLeftLayer.Write(x, y) = allowances[rng.RollRange(0, 15)];
    w->MoveFullLayer.Write(x, y) = rng.RollRange(0, 200);
    w->FiredLayer.Write(x, y) = rng.RollRange(0, 3) == 0;
  };
  const bool computerShooters = side == Shooters::kComputer;
  const int32_t moverCode = rng.RollRange(0, 9) == 0 ? oddCodes[rng.RollRange(0, 6)]
                            : computerShooters        ? friendlyCode()
                                                      : enemyCode();
  unit(mx, my, moverCode);
  w->StrengthLayer.Write(mx, my) = rng.RollRange(1, 2);
  if (rng.RollRange(0, 9) == 0) w->UnitCodeLayer.Write(mx, my) = 0;  // the mover's cell empty
  w->MoverX = mx, w->MoverY = my, w->MoverCode = moverCode;
  // The shooters' side sparser for friendly shooters, whose every try takes a snapshot.
  const int shooters = computerShooters ? rng.RollRange(0, 16) : rng.RollRange(0, 6);
  for (int i = 0; i < shooters; ++i)
    unit(mx + rng.RollRange(-160, 160), my + rng.RollRange(-160, 160), computerShooters ? enemyCode() : friendlyCode());
  const int others = rng.RollRange(0, 20);
  for (int i = 0; i < others; ++i) {
    const int kind = rng.RollRange(0, 2);
    unit(mx + rng.RollRange(-160, 160), my + rng.RollRange(-160, 160),
         kind == 0 ? friendlyCode() : kind == 1 ? enemyCode() : oddCodes[rng.RollRange(0, 6)]);
  }
  // Units within the target window.
  const int near = rng.RollRange(0, 3);
  for (int i = 0; i < near; ++i) {
    const int kind = rng.RollRange(0, 1);
    unit(mx + rng.RollRange(-8, 8), my + rng.RollRange(-8, 8), kind ? friendlyCode() : enemyCode());
  }
  // Now and then a block of both sides packed closer than their counters, over the target
  // window: shooters of the band around target cells other than the mover's.
  if (rng.RollRange(0, 3) == 0) {
    const int bx = mx + rng.RollRange(-30, 0), by = my + rng.RollRange(-30, 0);
    for (int dx = 0; dx < 24; dx += 4)
      for (int dy = 0; dy < 24; dy += 4)
        if (Layer::Inside(bx + dx, by + dy) && !(bx + dx == mx && by + dy == my))
          unit(bx + dx, by + dy, rng.RollRange(0, 1) ? friendlyCode() : enemyCode());
  }
  // Allowances on empty pixels (from a hand-made file).
  const int clutter = rng.RollRange(0, 6);
  for (int i = 0; i < clutter; ++i) {
    const int x = mx + rng.RollRange(-150, 150), y = my + rng.RollRange(-150, 150);
    if (Layer::Inside(x, y) && w->UnitCodeLayer.at(x, y) == 0) w->MoveLeftLayer.Write(x, y) = allowances[rng.RollRange(0, 15)];
  }
  // Terrain: sight blocks, modifiers, bonus and penalty ground.
  const int32_t terrain[] = {400, 450, 201, 202, 203, 206, 207, 205, 209, 300};
  const int marks = rng.RollRange(0, 300);
  for (int i = 0; i < marks; ++i) {
    const int x = mx + rng.RollRange(-150, 150), y = my + rng.RollRange(-150, 150);
    if (Layer::Inside(x, y)) w->TerrainLayer.Write(x, y) = terrain[rng.RollRange(0, 9)];
  }
  const int32_t logRows[] = {0, 0, 3, 12, 346, 349, 350};
  w->AttackLogRow = logRows[rng.RollRange(0, 6)];
  w->ShowPickedAttack = rng.RollRange(0, 1);
  w->ResultsPickRow = rng.RollRange(0, 16);
  w->SelTerrainKnown = rng.RollRange(0, 1);
  w->HqBonus = rng.RollRange(0, 40);
  w->ActiveHqRadius = rng.RollRange(0, 150);
  w->SelX = mx, w->SelY = my, w->SelCode = moverCode;
  w->rng.SetState(rng.RollRange(1, 2000000000));
}

TEST(OpportunityFireScan, FastScanLeavesExactlyWhatTheLiteralScanLeaves) {
  Rng rng;
  int boardsWithShots = 0, moversRemoved = 0, fullLogs = 0;
  const auto blank = std::make_unique<World>();
  auto start = std::make_unique<World>(), literal = std::make_unique<World>(), fast = std::make_unique<World>();
  for (int board = 0; board < 80; ++board) {
    const Shooters side = board % 2 ? Shooters::kFriendly : Shooters::kComputer;
    *start = *blank;
    RandomScanBattle(rng, side, start.get());
    *literal = *start;
    *fast = *start;
    UnseenFrames literalFrames(*literal, StillInput(literal->MoverX, literal->MoverY));
    UnseenFrames fastFrames(*fast, StillInput(fast->MoverX, fast->MoverY));
    OpportunityFireScanReference(*literal, literalFrames, side);
    OpportunityFireScan(*fast, fastFrames, side);
    const std::string label = "board " + std::to_string(board);
    ASSERT_EQ(fast->rng.State(), literal->rng.State()) << label;
    ASSERT_EQ(fast->AttackLogRow, literal->AttackLogRow) << label;
    ASSERT_TRUE(fast->AttackLog == literal->AttackLog) << label;
    ASSERT_EQ(fastFrames.Shown(), literalFrames.Shown()) << label;
    ASSERT_EQ(StateHash(*fast), StateHash(*literal)) << label;
    boardsWithShots += literalFrames.Shown() > 0;
    moversRemoved += start->UnitCodeLayer.get(start->MoverX, start->MoverY) != 0 &&
                     literal->UnitCodeLayer.get(start->MoverX, start->MoverY) == 0;
    fullLogs += literal->AttackLogRow == 350 && literalFrames.Shown() > 0;
  }
  // The battles must have exercised the shots, not only the draws.
  EXPECT_GE(boardsWithShots, 15);
  EXPECT_GE(moversRemoved, 3);
  EXPECT_GE(fullLogs, 1);
}


// A unit carried to another cell, as a move carries it.
void CarryUnit(World& w, int x, int y, int nx, int ny) {
  for (Layer* layer : {&w.UnitCodeLayer, &w.StrengthLayer, &w.ArmorLayer, &w.StatusLayer, &w.FiredLayer,
                       &w.ShakenLayer, &w.MoveLeftLayer, &w.MoveFullLayer, &w.AntiArmorLayer}) {
    layer->Write(nx, ny) = layer->at(x, y);
    layer->Write(x, y) = 0;
  }
}

// The scans of a computer's turn on crowded boards, one after each move end: the literal
// scan, the fast scan searching its window, and the fast scan with the turn's index and
// its kept plans (stalled units scanned again where they stand, units gone from cells the
// index still lists, shots that change the board between scans) must leave the same.
TEST(OpportunityFireScan, CrowdedTurnScansLeaveExactlyWhatTheLiteralScanLeaves) {
  struct Case {
    uint32_t seed;
    int strays;
    bool someFired;
  };
  const Case cases[] = {{1, 250, false}, {2, 400, true}, {3, 0, true}};
  int shots = 0, removed = 0, quietStalls = 0;
  for (const Case& c : cases) {
    auto literal = std::make_unique<World>();
    MakeCrowdedBoard(*literal, {.blocksPerSide = 2, .blockSide = 4, .spacing = 6, .strays = c.strays, .seed = c.seed});
    // The computer's front rank, nearest the friendly blocks, and friendly units by the
    // top-left corner of the board for a mover at the edge.
    std::vector<std::pair<int, int>> front;
    for (int x = 0; x < kLayerWidth && front.empty(); ++x)
      for (int y = 0; y < kLayerHeight; ++y)
        if (IsEnemyCode(literal->UnitCodeLayer.at(x, y))) front.push_back({x, y});
    ASSERT_GE(front.size(), 3u);
    const auto [fx, fy] = front[front.size() / 2];
    const auto [gx, gy] = front[0];
    literal->StrengthLayer.Write(fx, fy) = 1000;  // a mover that outlasts its shots
    for (int k = 0; k < 4; ++k) {
      const int x = 5 + 9 * k, y = 3 + 7 * k;
      literal->UnitCodeLayer.Write(x, y) = 1 + k;
      literal->StrengthLayer.Write(x, y) = 3;
      literal->MoveLeftLayer.Write(x, y) = std::array{60, 100, 141, 301}[k];
    }
    if (c.someFired) {
      int n = 0;
      for (int x = 0; x < kLayerWidth; ++x)
        for (int y = 0; y < kLayerHeight; ++y)
          if (IsFriendlyCode(literal->UnitCodeLayer.at(x, y)) && n++ % 3 == 0) literal->FiredLayer.Write(x, y) = 1;
    }
    literal->rng.SetState(static_cast<int32_t>(123457 * c.seed));
    auto plain = std::make_unique<World>(*literal), indexed = std::make_unique<World>(*literal);
    UnseenFrames literalFrames(*literal), plainFrames(*plain), indexedFrames(*indexed);
    OpportunityIndex index;

    // Move ends: (from, to); a move that stalls ends where it started. Before some, the
    // fired marks of the friendly units are turned over, as no kept plan may assume.
    struct End {
      std::pair<int, int> from, to;
      bool turnFired = false;
    };
    const std::pair<int, int> f0{fx, fy}, f1{fx - 3, fy}, f2{fx - 7, fy}, g0{gx, gy}, g1{gx - 2, gy + 1}, corner{0, 0};
    const End ends[] = {
        {f0, f1}, {f1, f1}, {f1, f1}, {f1, f1}, {f1, f1, true}, {f1, f1}, {g0, g1}, {g1, g1},
        {f1, f2}, {f2, f2}, {f2, corner}, {corner, corner, true}, {corner, corner},
    };
    int step = 0;
    for (const auto& [from, to, turnFired] : ends) {
      const std::string label = "seed " + std::to_string(c.seed) + " move end " + std::to_string(step++);
      if (literal->UnitCodeLayer.at(from.first, from.second) == 0) continue;  // shot away before
      for (World* w : {literal.get(), plain.get(), indexed.get()}) {
        if (from != to) CarryUnit(*w, from.first, from.second, to.first, to.second);
        w->SelX = w->MoverX = to.first;
        w->SelY = w->MoverY = to.second;
        w->SelCode = w->MoverCode = w->UnitCodeLayer.at(to.first, to.second);
        if (turnFired)
          for (int x = 0; x < kLayerWidth; ++x)
            for (int y = 0; y < kLayerHeight; ++y)
              if (IsFriendlyCode(w->UnitCodeLayer.at(x, y))) w->FiredLayer.Write(x, y) = !w->FiredLayer.at(x, y);
      }
      const int64_t shownBefore = literalFrames.Shown();
      OpportunityFireScanReference(*literal, literalFrames, Shooters::kFriendly);
      OpportunityFireScan(*plain, plainFrames, Shooters::kFriendly);
      OpportunityFireScan(*indexed, indexedFrames, Shooters::kFriendly, &index);
      for (const auto& [fast, frames] :
           {std::pair{plain.get(), &plainFrames}, std::pair{indexed.get(), &indexedFrames}}) {
        ASSERT_EQ(fast->rng.State(), literal->rng.State()) << label;
        ASSERT_EQ(fast->AttackLogRow, literal->AttackLogRow) << label;
        ASSERT_TRUE(fast->AttackLog == literal->AttackLog) << label;
        ASSERT_EQ(frames->Shown(), literalFrames.Shown()) << label;
        ASSERT_EQ(StateHash(*fast), StateHash(*literal)) << label;
      }
      shots += literalFrames.Shown() > shownBefore;
      quietStalls += from == to && literalFrames.Shown() == shownBefore;
      removed += literal->UnitCodeLayer.at(to.first, to.second) == 0;
    }
  }
  // The scans must have met shots, movers shot away, and stalled units scanned again
  // without a shot (where kept plans serve), not only draws.
  EXPECT_GE(shots, 3);
  EXPECT_GE(removed, 1);
  EXPECT_GE(quietStalls, 2);
}

}  // namespace
}  // namespace pf
