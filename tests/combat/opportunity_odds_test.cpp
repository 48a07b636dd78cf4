#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "combat/opportunity_fire.h"
#include "combat/opportunity_odds.h"
#include "combat/opportunity_rule.h"

namespace pf {
namespace {

// A unit's values, all of them written again before each run of the scan.
struct Piece {
  int x, y, code, strength, moveLeft;
  int fired = 0, armor = 0, antiArmor = 0, shaken = 0;
};

void Place(World& w, const Piece& p) {
  w.UnitCodeLayer.Write(p.x, p.y) = p.code;
  w.StrengthLayer.Write(p.x, p.y) = p.strength;
  w.MoveLeftLayer.Write(p.x, p.y) = p.moveLeft;
  w.MoveFullLayer.Write(p.x, p.y) = p.moveLeft;
  w.FiredLayer.Write(p.x, p.y) = p.fired;
  w.ArmorLayer.Write(p.x, p.y) = p.armor;
  w.AntiArmorLayer.Write(p.x, p.y) = p.antiArmor;
  w.ShakenLayer.Write(p.x, p.y) = p.shaken;
  w.StatusLayer.Write(p.x, p.y) = kStatusFresh;
}

void Lift(World& w, int x, int y) {
  for (Layer* layer : {&w.UnitCodeLayer, &w.StrengthLayer, &w.MoveLeftLayer, &w.MoveFullLayer, &w.FiredLayer,
                       &w.ArmorLayer, &w.AntiArmorLayer, &w.ShakenLayer, &w.StatusLayer})
    layer->Write(x, y) = 0;
}

// Paints a terrain code over the box from (x0, y0) to (x1, y1).
void Paint(World& w, int x0, int y0, int x1, int y1, int32_t code) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) w.TerrainLayer.Write(x, y) = code;
}

constexpr int kMoverX = 400, kMoverY = 300;

struct OddsCase {
  std::string what;
  Piece mover;
  std::vector<Piece> enemies;
  std::vector<std::array<int32_t, 2>> shooters;  // the anchors expected in the list
  int32_t cover = 0;                              // painted all round the mover
  bool sightBlocked = false;                      // a sight-blocking column between them
};

std::vector<OddsCase> OddsCases() {
  const Piece mover{kMoverX, kMoverY, 5, 4, 0};
  std::vector<OddsCase> cases;
  // One shooter at a distance (the larger of its two offsets) with an allowance.
  struct Single {
    int dx, dy, r;
    bool listed;
  };
  const Single singles[] = {
      {15, 15, 100, true},   // in reach in all seven passes
      {15, -5, 10, true},    // reach 100 in passes 1..6, 10 in pass 7
      {45, -20, 60, true},   // pass 2 only for sure, a share of passes 3..7
      {-60, 60, 100, true},  // a share of passes 3..7
      {90, 30, 160, true},   // passes 3..7
      {-130, 0, 320, true},  // passes 4..7
      {-130, 0, 100, false}, // never in reach
      {0, 145, 10, false},   // reach 100 and 10
      {100, -40, 10, false},  // exactly at its reach of 100: the box is strict
  };
  for (const Single& s : singles)
    cases.push_back({"one shooter " + std::to_string(s.dx) + "," + std::to_string(s.dy) + " R " +
                         std::to_string(s.r),
                     mover,
                     {{kMoverX + s.dx, kMoverY + s.dy, 104, 4, s.r}},
                     s.listed ? std::vector<std::array<int32_t, 2>>{{kMoverX + s.dx, kMoverY + s.dy}}
                              : std::vector<std::array<int32_t, 2>>{}});
  // Code 100 shoots only in the first five passes.
  cases.push_back({"code 100", mover, {{kMoverX - 45, kMoverY, 100, 4, 10}}, {{kMoverX - 45, kMoverY}}});
  cases.push_back({"two shooters",
                   mover,
                   {{kMoverX + 15, kMoverY + 15, 104, 4, 100}, {kMoverX - 60, kMoverY + 40, 107, 9, 100}},
                   {{kMoverX - 60, kMoverY + 40}, {kMoverX + 15, kMoverY + 15}}});
  cases.push_back({"a shooter that has fired", mover, {{kMoverX + 15, kMoverY + 15, 104, 4, 100, 1}}, {}});
  cases.push_back({"an armoured, shaken mover on cover",
                   {kMoverX, kMoverY, 5, 4, 0, 0, 2, 0, 1},
                   {{kMoverX + 15, kMoverY + 15, 104, 9, 100, 0, 0, 3, 0}},
                   {{kMoverX + 15, kMoverY + 15}},
                   kTemPlusTwo});
  cases.push_back({"a sight block between them",
                   mover,
                   {{kMoverX + 60, kMoverY, 104, 4, 10}},
                   {{kMoverX + 60, kMoverY}},
                   0,
                   true});
  return cases;
}

std::unique_ptr<World> BoardOf(const OddsCase& c) {
  auto w = std::make_unique<World>();
  // No HQ stands on these boards: the dice frames need not search a command range for one.
  w->ActiveHqRadius = 0;
  if (c.cover) Paint(*w, kMoverX - 6, kMoverY - 6, kMoverX + 32, kMoverY + 32, c.cover);
  if (c.sightBlocked) Paint(*w, kMoverX + 40, kMoverY, kMoverX + 40, kMoverY + 26, kFirstSightBlock);
  return w;
}

// The real scan, from many generator states, each time on the board as it was set up:
// the share of runs that hit the mover must agree with the odds.
TEST(OpportunityOdds, AgreeWithTheScanPlayedFromManyGeneratorStates) {
  constexpr int kRuns = 20000;
  for (const OddsCase& c : OddsCases()) {
    SCOPED_TRACE(c.what);
    auto w = BoardOf(c);
    auto setUp = [&] {
      Place(*w, c.mover);
      for (const Piece& e : c.enemies) Place(*w, e);
      w->MoverX = kMoverX, w->MoverY = kMoverY, w->MoverCode = c.mover.code;
      w->CpuHits = 0;
      w->AttackLogRow = 0;
    };
    setUp();
    const OpportunityOdds odds = OpportunityOddsAt(*w, kMoverX, kMoverY, kMoverX, kMoverY);
    EXPECT_EQ(odds.shooters, c.shooters);

    std::mt19937 states(1 + static_cast<unsigned>(c.what.size()));
    UnseenFrames frames(*w);
    int hits = 0;
    for (int run = 0; run < kRuns; ++run) {
      setUp();
      w->rng.SetState(static_cast<int32_t>(1 + states() % (Rng::kModulus - 1)));
      OpportunityFireScan(*w, frames, Shooters::kComputer);
      if (w->CpuHits > 0) ++hits;
    }
    const double p = odds.hit, observed = static_cast<double>(hits) / kRuns;
    if (c.shooters.empty() || c.sightBlocked) {
      EXPECT_EQ(p, 0.0);
      EXPECT_EQ(hits, 0);
    } else {
      EXPECT_GT(p, 0.0);
      EXPECT_NEAR(observed, p, 4 * std::sqrt(p * (1 - p) / kRuns)) << hits << " hits in " << kRuns;
    }
  }
}

// The odds of a unit that has not moved yet are those of the unit standing at its stop:
// its own values, the cover and the sight lines of the stop, its old anchor empty.
TEST(OpportunityOdds, AUnitIsWeighedAsIfItStoodAtItsStop) {
  auto w = std::make_unique<World>();
  const Piece unit{300, 300, 6, 3, 80, 0, 1, 2, 1};
  Place(*w, unit);
  Place(*w, {330, 250, 104, 6, 100, 0, 0, 2, 0});
  Place(*w, {420, 320, 102, 2, 60, 0, 0, 0, 2});
  Place(*w, {360, 400, 110, 4, 320});
  Paint(*w, 350, 290, 352, 330, kTemPlusOne);   // cover around some stops only
  Paint(*w, 355, 290, 375, 290, kFirstSightBlock);  // hides some stops from (330, 250)
  const std::array<int32_t, 2> stops[] = {{300, 300}, {340, 300}, {370, 310}, {300, 380}, {250, 250}, {380, 300}};
  for (const auto& [sx, sy] : stops) {
    SCOPED_TRACE(std::to_string(sx) + "," + std::to_string(sy));
    const OpportunityOdds before = OpportunityOddsAt(*w, unit.x, unit.y, sx, sy);
    auto moved = std::make_unique<World>(*w);
    Lift(*moved, unit.x, unit.y);
    Place(*moved, {sx, sy, unit.code, unit.strength, unit.moveLeft, unit.fired, unit.armor, unit.antiArmor,
                   unit.shaken});
    const OpportunityOdds there = OpportunityOddsAt(*moved, sx, sy, sx, sy);
    EXPECT_EQ(before.shooters, there.shooters);
    EXPECT_EQ(before.hit, there.hit);
  }
}

TEST(OpportunityOdds, LargestReachIsTheLargestAnyDrawGives) {
  for (const int32_t code : {0, 5, 15, 99, 100, 101, 115, 116}) {
    for (int32_t r = -5; r <= 400; ++r) {
      int32_t largest = 0;
      for (int pass = 1; pass <= kOpportunityPasses; ++pass) {
        using opportunity::InShooterBand;
        if (!InShooterBand(Shooters::kComputer, pass, code) && !InShooterBand(Shooters::kFriendly, pass, code))
          continue;
        int lo = 0, hi = -1;
        largest = std::max(largest, opportunity::ReachBy(pass, r, [&](int a, int b) {
                                      lo = std::min(a, b), hi = std::max(a, b);
                                      return a;
                                    }));
        for (int v = lo; v <= hi; ++v)
          largest = std::max(largest, opportunity::ReachBy(pass, r, [v](int, int) { return v; }));
      }
      ASSERT_EQ(LargestOpportunityReach(r, code), largest) << "code " << code << " R " << r;
    }
  }
}

}  // namespace
}  // namespace pf
